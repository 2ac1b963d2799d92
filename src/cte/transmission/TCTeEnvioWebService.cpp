#include "cte/transmission/TCTeEnvioWebService.h"

#include "cte/transmission/XmlCTe.h"

namespace cte {

namespace {
dfe::TZORoXmlNode* ComVersao(dfe::TZORoXmlNode* no) {
  if (!no) return nullptr;
  if (!xmlcte::Atributo(no, "versao").empty()) return no;
  for (int i = 0; i < no->Childrens().Count(); ++i)
    if (auto* r = ComVersao(no->Childrens().Items(i))) return r;
  return nullptr;
}
}  // namespace

void TCTeEnvioWebService::Clear() {
  TCTeWebService::Clear();
  Status = stCTeIdle;
  ArqEnv.clear();
  ArqResp.clear();
}

void TCTeEnvioWebService::DefinirDadosMsg() {
  FVersao.clear();
  // The caller's message goes as it is; a text that is not XML simply has no
  // version to announce.
  if (!XMLEnvio.empty()) {
    try {
      auto doc = xmlcte::LerDocumento(XMLEnvio, "XML de envio");
      FVersao = xmlcte::Atributo(ComVersao(doc->Root()), "versao");
    } catch (const std::exception&) {
      FVersao.clear();
    }
  }
  DadosMsg = XMLEnvio;
}

bool TCTeEnvioWebService::TratarResposta() {
  RetWS.clear();
  try {
    auto doc = xmlcte::LerDocumento(RetornoWS, "Resposta do webservice");
    if (const dfe::TZORoXmlNode* corpo = xmlcte::Filho(doc->Root(), "Body")) RetWS = corpo->InnerXml();
  } catch (const std::exception&) {
    RetWS.clear();
  }
  // An empty answer is no answer: the caller must not take it as delivered.
  if (RetWS.empty()) {
    Msg = "Erro ao obter resposta do webservice.";
    return false;
  }
  return true;
}

}  // namespace cte
