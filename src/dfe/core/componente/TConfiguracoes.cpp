/*
 * Creates the five groups of settings, copies them from another configuration and gives them
 * access to the owner's SSL facade.
 */
#include "dfe/core/componente/TConfiguracoes.h"

#include "dfe/core/componente/TZORoDFe.h"

namespace dfe {

std::unique_ptr<TConfiguracoes> TConfiguracoes::CriarNomearSessao(TZORoDFe* owner, const std::string& sessao) {
  auto c = Criar(owner);
  c->SessaoIni = sessao;
  return c;
}

void TConfiguracoes::CriarPartes() {
  FGeral = CriarGeralConf();
  FWebServices = CriarWebServicesConf();
  FCertificados = CriarCertificadosConf();
  FArquivos = CriarArquivosConf();
  FRespTec = CriarRespTecConf();
}

// Null without an owner or while its facade does not exist, so callers test the result before use.
TDFeSSL* TConfiguracoes::SSL() const { return FOwner ? FOwner->SSLSeExistir() : nullptr; }

// The parts of both objects must exist already, since each group copies itself into the existing
// one; the owner is not copied.
void TConfiguracoes::Assign(TConfiguracoes& o) {
  FGeral->Assign(o.Geral());
  FWebServices->Assign(o.WebServices());
  FCertificados->Assign(o.Certificados());
  FArquivos->Assign(o.Arquivos());
  FRespTec->Assign(o.RespTec());
  SessaoIni = o.SessaoIni;
}

}  // namespace dfe
