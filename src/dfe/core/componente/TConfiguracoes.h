#pragma once
// The settings tree of a fiscal-document component. The parts are made by
// virtual factories, which a derived tree overrides; since C++ does not
// dispatch virtual calls during construction, trees are made through Criar,
// which builds the parts once the object is complete.
#include <memory>
#include <string>

#include "dfe/core/componente/TArquivosConf.h"
#include "dfe/core/componente/TCertificadosConf.h"
#include "dfe/core/componente/TGeralConf.h"
#include "dfe/core/componente/TRespTecConf.h"
#include "dfe/core/componente/TWebServicesConf.h"

namespace dfe {

class TZORoDFe;
class TDFeSSL;

class TConfiguracoes {
 public:
  virtual ~TConfiguracoes() = default;
  TConfiguracoes(const TConfiguracoes&) = delete;
  TConfiguracoes& operator=(const TConfiguracoes&) = delete;

  template <typename T = TConfiguracoes, typename... A>
  static std::unique_ptr<T> Criar(TZORoDFe* owner, A&&... args) {
    std::unique_ptr<T> c(new T(owner, std::forward<A>(args)...));
    c->CriarPartes();
    return c;
  }
  // The same with the INI section named.
  static std::unique_ptr<TConfiguracoes> CriarNomearSessao(TZORoDFe* owner, const std::string& sessao);

  [[nodiscard]] TGeralConf& Geral() { return *FGeral; }
  [[nodiscard]] TWebServicesConf& WebServices() { return *FWebServices; }
  [[nodiscard]] TCertificadosConf& Certificados() { return *FCertificados; }
  [[nodiscard]] TArquivosConf& Arquivos() { return *FArquivos; }
  [[nodiscard]] TRespTecConf& RespTec() { return *FRespTec; }
  std::string SessaoIni;

  [[nodiscard]] TZORoDFe* Owner() const { return FOwner; }
  // The owner's facade; null without an owner (and while the owner is being
  // built, before its facade exists).
  [[nodiscard]] TDFeSSL* SSL() const;

  virtual void Assign(TConfiguracoes& origem);

 protected:
  explicit TConfiguracoes(TZORoDFe* owner) : FOwner(owner) {}
  virtual std::unique_ptr<TGeralConf> CriarGeralConf() { return std::make_unique<TGeralConf>(*this); }
  virtual std::unique_ptr<TWebServicesConf> CriarWebServicesConf() {
    return std::make_unique<TWebServicesConf>(*this);
  }
  virtual std::unique_ptr<TCertificadosConf> CriarCertificadosConf() {
    return std::make_unique<TCertificadosConf>(*this);
  }
  virtual std::unique_ptr<TArquivosConf> CriarArquivosConf() { return std::make_unique<TArquivosConf>(*this); }
  virtual std::unique_ptr<TRespTecConf> CriarRespTecConf() { return std::make_unique<TRespTecConf>(*this); }

 private:
  void CriarPartes();
  TZORoDFe* FOwner;
  std::unique_ptr<TGeralConf> FGeral;
  std::unique_ptr<TWebServicesConf> FWebServices;
  std::unique_ptr<TCertificadosConf> FCertificados;
  std::unique_ptr<TArquivosConf> FArquivos;
  std::unique_ptr<TRespTecConf> FRespTec;
};

}  // namespace dfe
