#include "cte/transmission/TCTeWebService.h"

#include "cte/model/ConversaoCTeServicos.h"
#include "dfe/base/EZORoDFeException.h"
#include "cte/transmission/TZORoCTe.h"
#include "cte/transmission/XmlCTe.h"
#include "dfe/util/Numeros.h"

namespace cte {

TCTeWebService::TCTeWebService(TZORoCTe& owner) : dfe::TDFeWebService(owner), FPCTe(owner) {
  HeaderElement = "cteCabecMsg";
  BodyElement = "cteDadosMsg";
  Layout = LayCTeStatusServico;
}

TConfiguracoesCTe& TCTeWebService::ConfiguracoesCTe() { return FPCTe.Configuracoes(); }

void TCTeWebService::Clear() {
  dfe::TDFeWebService::Clear();
  Status = stCTeIdle;
  if (dfe::TDFeSSL* ssl = FPCTe.SSLSeExistir()) ssl->UseCertificateHTTP = true;
}

void TCTeWebService::RaiseErro(const std::string& msg) {
  GerarErro(msg);
  throw dfe::EZORoDFeException(msg);  // not reached
}

void TCTeWebService::PrepararServico() {
  Clear();
  dfe::TDFeWebService::PrepararServico();
  FPCTe.SetStatus(Status);
}

void TCTeWebService::DefinirURL() {
  VersaoServico.clear();
  URL.clear();
  double versao = 0;
  FPCTe.LerServicoDeParams(Layout, versao, URL);
  VersaoServico = dfe::NumeroParaTexto(versao, '.', "0.00");
}

std::string TCTeWebService::GerarVersaoDadosSoap() {
  if (VersaoServico.empty()) VersaoServico = FPCTe.LerVersaoDeParams(Layout);
  return "<versaoDados>" + VersaoServico + "</versaoDados>";
}

void TCTeWebService::ConcluirServico() { FPCTe.SetStatus(stCTeIdle); }

std::string TCTeWebService::MensagemResposta(const std::string& soap) {
  if (soap.empty()) return "";
  std::unique_ptr<dfe::TZORoXmlDocument> doc;
  try {
    doc = xmlcte::LerDocumento(soap, "Resposta do webservice");
  } catch (const std::exception&) {
    return "";
  }
  dfe::TZORoXmlNode* corpo = xmlcte::Filho(doc->Root(), "Body");
  dfe::TZORoXmlNode* resultado = xmlcte::PrimeiroElemento(corpo);
  if (!resultado || resultado->LocalName() == "Fault") return "";
  if (resultado->LocalName().rfind("ret", 0) == 0) return resultado->OuterXmlAutonomo();
  dfe::TZORoXmlNode* mensagem = xmlcte::PrimeiroElemento(resultado);
  return mensagem ? mensagem->OuterXmlAutonomo() : "";
}

}  // namespace cte
