#pragma once
// Configuration of the CT-e component: the fiscal-document tree with the CT-e
// forms of the general and file settings, the INI section "CTe" and the CT-e
// services table. The settings keep no INI form: no path of the program reads
// or writes one.
#include <memory>

#include "cte/transmission/TArquivosConfCTe.h"
#include "cte/transmission/TGeralConfCTe.h"
#include "dfe/core/componente/TConfiguracoes.h"

namespace cte {

class TConfiguracoesCTe : public dfe::TConfiguracoes {
 public:
  // Builds the tree with its CT-e parts and names.
  static std::unique_ptr<TConfiguracoesCTe> Criar(dfe::TZORoDFe* owner);

  [[nodiscard]] TGeralConfCTe& Geral() { return static_cast<TGeralConfCTe&>(dfe::TConfiguracoes::Geral()); }
  [[nodiscard]] TArquivosConfCTe& Arquivos() {
    return static_cast<TArquivosConfCTe&>(dfe::TConfiguracoes::Arquivos());
  }

 protected:
  explicit TConfiguracoesCTe(dfe::TZORoDFe* owner) : dfe::TConfiguracoes(owner) {}
  std::unique_ptr<dfe::TGeralConf> CriarGeralConf() override { return std::make_unique<TGeralConfCTe>(*this); }
  std::unique_ptr<dfe::TArquivosConf> CriarArquivosConf() override {
    return std::make_unique<TArquivosConfCTe>(*this);
  }
  friend class dfe::TConfiguracoes;
};

}  // namespace cte
