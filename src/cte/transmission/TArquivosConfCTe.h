#pragma once
// File settings of the CT-e component: save switches and the folders of CT-e,
// voiding and event files.
#include <string>

#include "dfe/codes/Enumeracoes.h"
#include "dfe/core/componente/TArquivosConf.h"

namespace cte {

class TArquivosConfCTe : public dfe::TArquivosConf {
 public:
  explicit TArquivosConfCTe(dfe::TConfiguracoes& owner) : dfe::TArquivosConf(owner) {}

  bool EmissaoPathCTe = false;
  bool SalvarApenasCTeProcessados = false;
  bool NormatizarMunicipios = false;
  std::string PathCTe;
  std::string PathInu;
  std::string PathEvento;
  std::string PathArquivoMunicipios;
  bool SalvarEvento = false;

  // Folder of the CT-e files; modelo 0 takes the owning component's model.
  std::string GetPathCTe(vx::TDateTime data, const std::string& cnpj, const std::string& ie, int modelo);
  std::string GetPathInu(vx::TDateTime data, const std::string& cnpj, const std::string& ie);
  std::string GetPathEvento(dfe::TZORoTipoEvento tipoEvento, const std::string& cnpj, const std::string& ie,
                            vx::TDateTime data);

  void Assign(const dfe::TArquivosConf& origem) override;
};

}  // namespace cte
