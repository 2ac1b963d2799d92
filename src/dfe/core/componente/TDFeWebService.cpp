/*
 * Runs one SOAP call from preparation to saved reply. Executar drives virtual steps that pass
 * their results through the object's own fields: DadosMsg is wrapped into EnvelopeSoap, which
 * EnviarDados posts, leaving the raw answer in RetornoWS for TratarResposta to read. The address,
 * action, request and reply steps raise here, so a concrete service has to override them. Errors
 * raised through GerarErro go to the owner's GerarException, and the owner also supplies the
 * settings, the transport, the log and the file writing.
 */
#include "dfe/core/componente/TDFeWebService.h"

#include <algorithm>
#include <cctype>

#include "dfe/core/AssinaturaDocumento.h"
#include "dfe/base/EZORoDFeException.h"
#include "dfe/base/EZORoDFeExceptionTimeOut.h"
#include "dfe/core/componente/TZORoDFe.h"
#include "dfe/security/http/ErrosHttp.h"
#include "dfe/util/Datas.h"
#include "dfe/util/TTimeZoneConf.h"
#include "dfe/util/Texto.h"
#include "dfe/xml/TGeradorOpcoes.h"
#include "dfe/xml/TZORoXmlWriterOptions.h"
#include "dfe/xml/XmlHtml.h"

namespace dfe {

// Only pointers to the owner and its settings tree are kept, so the owner has to outlive this
// object.
TDFeWebService::TDFeWebService(TZORoDFe& owner) : FPConfiguracoes(&owner.Configuracoes()), FPDFeOwner(&owner) {
  // The prefix must be the one declared in SoapEnvelopeAtributtes: DefinirEnvelopeSoap writes
  // "soap12:" before Envelope, Header and Body, and that is valid XML only while xmlns:soap12 is
  // among the attributes. Change both together.
  SoapVersion = "soap12";
  HeaderElement = "nfeCabecMsg";
  BodyElement = "nfeDadosMsg";
  SoapEnvelopeAtributtes =
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"";
  ValidateReturnCode = true;
  Clear();
}

// Empties what one call produces. The URL, Servico, SoapAction and EnvelopeSoap stay as they are
// until their own steps assign them again.
void TDFeWebService::Clear() {
  DadosMsg.clear();
  RetornoWS.clear();
  RetWS.clear();
  Msg.clear();
  CorpoEnviado = false;
}

// The owner's log hook comes first and can mark the message as handled, which keeps it off the
// screen. An empty message does nothing, which is the default outcome of GerarMensagemLog.
void TDFeWebService::RegistrarLog(const std::string& msg, bool exibir) {
  if (msg.empty()) return;
  bool tratado = false;
  FPDFeOwner->FazerLog(msg, tratado);
  if (!tratado && exibir && FPConfiguracoes->WebServices().Visualizar && ExibirMensagem) ExibirMensagem(msg);
}

void TDFeWebService::GerarErro(const std::string& msg, const std::exception* e) {
  FPDFeOwner->GerarException(msg, e);
  throw EZORoDFeException(TextoSemConversao(msg));  // not reached: GerarException always raises
}

// Clear runs first so that nothing from an earlier call on the same object is taken for this one.
// Each value is checked right after the step that sets it, so the error names what is undefined.
void TDFeWebService::PrepararServico() {
  Clear();
  DefinirURL();
  if (URL.empty()) GerarErro("URL não definida para: " + NomeClasse());
  DefinirServicoEAction();
  if (Servico.empty()) GerarErro("Servico não definido para: " + NomeClasse());
  if (SoapAction.empty()) GerarErro("SoapAction não definido para: " + NomeClasse());
  // A service declares with "*" that it has no SOAP action.
  if (SoapAction == "*") SoapAction.clear();
}

// A service without its own override stops here, during PrepararServico, before a request is built
// or sent.
void TDFeWebService::DefinirServicoEAction() {
  Servico.clear();
  SoapAction.clear();
  GerarErro("DefinirServicoEAction não implementado para: " + NomeClasse());
}

void TDFeWebService::DefinirURL() { GerarErro("DefinirURL não implementado para: " + NomeClasse()); }

void TDFeWebService::DefinirDadosMsg() {
  DadosMsg.clear();
  GerarErro("DefinirDadosMsg não implementado para: " + NomeClasse());
}

bool TDFeWebService::TratarResposta() {
  GerarErro("TratarResposta não implementado para: " + NomeClasse());
  // Not reached while GerarErro keeps its rule of always raising; the return only satisfies the
  // signature.
  return false;
}

std::string TDFeWebService::GerarVersaoDadosSoap() {
  GerarErro("GerarVersaoDadosSoap não implementado para: " + NomeClasse());
  return "";
}

// Tests RetWS, the extracted reply, and adds the raw RetornoWS to the message when there is one,
// so the user sees what the server did answer. It throws directly, without passing through
// GerarErro.
void TDFeWebService::VerificarRespostaVazia() {
  if (!RetWS.empty()) return;
  std::string msg = "Erro ao obter resposta do webservice.";
  if (!RetornoWS.empty()) msg += "\r\n" + RetornoWS;
  throw EZORoDFeException(TextoSemConversao(msg));
}

std::string TDFeWebService::GerarPrefixoServico() { return FPDFeOwner->GetNameSpaceURI() + "/wsdl/"; }

std::string TDFeWebService::MontarCabecalho() { return MontarElementoCUF() + GerarVersaoDadosSoap(); }

// The state's numeric code comes from the settings: for SP the element holds 35.
std::string TDFeWebService::MontarElementoCUF() {
  return "<cUF>" + std::to_string(FPConfiguracoes->WebServices().UFCodigo()) + "</cUF>";
}

std::string TDFeWebService::PrefixoNomeArquivo() {
  return DataHoraParaTextoCompacto(vx::TDateTime(vx::TDayCount::Now()));
}

// Builds the envelope by plain joining, with no escaping: DadosMsg must already be well-formed XML
// without a declaration of its own. Servico becomes the default namespace of both the header and
// the body element. An empty HeaderElement leaves the whole SOAP header out, and then
// MontarCabecalho is not called.
void TDFeWebService::DefinirEnvelopeSoap() {
  const auto inicio = [this](const std::string& e) { return "<" + e + " xmlns=\"" + Servico + "\">"; };
  const auto fim = [](const std::string& e) { return "</" + e + ">"; };
  std::string env = "<" + SoapVersion + ":Envelope " + SoapEnvelopeAtributtes + ">";
  if (!HeaderElement.empty())
    env += "<" + SoapVersion + ":Header>" + inicio(HeaderElement) + MontarCabecalho() + fim(HeaderElement) + "</" +
           SoapVersion + ":Header>";
  env += "<" + SoapVersion + ":Body>" + inicio(BodyElement) + DadosMsg + fim(BodyElement) + "</" + SoapVersion +
         ":Body></" + SoapVersion + ":Envelope>";
  EnvelopeSoap = std::move(env);
}

void TDFeWebService::SalvarEnvio() {
  if (ArqEnv.empty()) return;
  // Taken once so that both files of a call share the same time stamp. With ArqEnv "env" they end
  // in "-env.xml" for the bare request and "-env-soap.xml" for the envelope, each under its own
  // setting.
  const std::string prefixo = PrefixoNomeArquivo();
  if (FPConfiguracoes->Geral().Salvar)
    FPDFeOwner->Gravar(prefixo + "-" + ArqEnv + ".xml", DadosMsg, "", XmlAssinado(DadosMsg));
  if (FPConfiguracoes->WebServices().Salvar)
    FPDFeOwner->Gravar(prefixo + "-" + ArqEnv + "-soap.xml", EnvelopeSoap, "", XmlAssinado(EnvelopeSoap));
}

// RetWS is empty after EnviarDados, so the file without "-soap" has content only if TratarResposta
// filled it. That is why Executar calls this after the reply was handled.
void TDFeWebService::SalvarResposta() {
  if (ArqResp.empty()) return;
  const std::string prefixo = PrefixoNomeArquivo();
  if (FPConfiguracoes->Geral().Salvar) FPDFeOwner->Gravar(prefixo + "-" + ArqResp + ".xml", RetWS, "", true);
  if (FPConfiguracoes->WebServices().Salvar)
    FPDFeOwner->Gravar(prefixo + "-" + ArqResp + "-soap.xml", RetornoWS, "", true);
}

void TDFeWebService::EnviarDados() {
  RetWS.clear();
  RetornoWS.clear();
  TDFeSSL& ssl = FPDFeOwner->SSL();
  TCertificadosConf& cert = FPConfiguracoes->Certificados();
  // An expired certificate is refused before anything is sent. The test needs a configured
  // certificate and VerificarValidade; a certificate expiring at this very instant still passes.
  if (cert.CertificadoInformado() && cert.VerificarValidade) {
    const vx::TDateTime venc = ssl.CertDataVenc();
    if (vx::TDayCount::Now() > venc.value)
      throw EZORoDFeException(
          TextoSemConversao("Data de Validade do Certificado já expirou: " + FormatarData(venc, "DD/MM/YYYY")));
  }
  std::string tipo = MimeType;
  // The cast to unsigned char matters: tolower is undefined for negative char values.
  std::transform(tipo.begin(), tipo.end(), tipo.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // An empty MimeType counts as XML. A signed envelope is left untouched, since changing its bytes
  // could invalidate the signature.
  if ((tipo.empty() || tipo.find("xml") != std::string::npos) && !EnvelopeSoap.empty() && !XmlAssinado(EnvelopeSoap))
    EnvelopeSoap = ConverterXmlParaUTF8(EnvelopeSoap);

  bool retentar = false;
  do {
    // Reset on each round, so OnTransmitError has to ask for every retry anew; there is no limit
    // on attempts here.
    retentar = false;
    RetWS.clear();
    RetornoWS.clear();
    int http = 0;
    int interno = 0;
    CorpoEnviado = false;
    try {
      if (!FPDFeOwner->OnTransmit) {
        try {
          RetornoWS = ssl.Enviar(EnvelopeSoap, URL, SoapAction, MimeType, AuthorizationHeader, ValidateReturnCode);
        } catch (...) {
          // The codes are copied before the exception goes on, because the outer handler passes
          // them to OnTransmitError and uses them to recognise a time-out.
          http = ssl.HTTPResultCode();
          interno = ssl.InternalErrorCode();
          CorpoEnviado = ssl.CorpoEnviado();
          throw;
        }
        http = ssl.HTTPResultCode();
        interno = ssl.InternalErrorCode();
        CorpoEnviado = ssl.CorpoEnviado();
      } else {
        // What a handler did with the request is its own business: taken as sent.
        CorpoEnviado = true;
        FPDFeOwner->OnTransmit(EnvelopeSoap, URL, SoapAction, MimeType, RetornoWS, http, interno);
        // A handler reports failure through the internal code; raising here puts it on the same
        // path as a transport error. The HTTP code alone does not count as failure.
        if (interno != 0) throw EZORoDFeException("Erro ao Transmitir");
      }
    } catch (const std::exception&) {
      bool tratado = false;
      if (FPDFeOwner->OnTransmitError)
        FPDFeOwner->OnTransmitError(http, interno, URL, EnvelopeSoap, SoapAction, retentar, tratado);
      // In a do-while loop, continue jumps to the condition, which is true here, so the request is
      // sent again. A retry wins over tratado when the handler sets both.
      if (retentar) continue;
      if (tratado) {
        // A handled failure returns normally with an empty reply, so Executar still goes on to
        // TratarResposta, which must cope with an empty RetornoWS.
        RetornoWS.clear();
        break;
      }
      // The transport's own time-out code counts as well as the socket's.
      if (interno == kErroSocketTimeOut || interno == kErroTimeOut)
        throw EZORoDFeExceptionTimeOut("Connection Time Out");
      throw;
    }
  } while (retentar);
}

// Signs through the facade and stores the result in DadosMsg, which is not assigned if signing
// fails. The prefix goes on a line of its own before the signing error; an empty prefix adds no
// blank line.
void TDFeWebService::AssinarDadosMsg(const std::string& xml, const std::string& docElement,
                                     const std::string& infElement, const std::string& prefixoErro,
                                     const std::string& signatureNode, const std::string& selectionNamespaces,
                                     const std::string& idSignature) {
  try {
    DadosMsg = FPDFeOwner->SSL().Assinar(xml, docElement, infElement, signatureNode, selectionNamespaces,
                                         idSignature, "", "");
  } catch (const std::exception& e) {
    std::string msg = prefixoErro;
    if (!msg.empty()) msg += "\r\n";
    GerarErro(msg + e.what());
  }
}

bool TDFeWebService::Executar() {
  RegistrarLog("Inicio " + NomeClasse(), false);
  PrepararServico();  // its errors leave at once, without ConcluirServico

  bool resultado = false;
  try {
    DefinirDadosMsg();
    DefinirEnvelopeSoap();
    SalvarEnvio();
  } catch (...) {
    // A failure while building or saving the request still closes the service, then goes to the
    // caller unchanged, without the logging or rewording used for the sending phase.
    ConcluirServico();
    throw;
  }

  try {
    EnviarDados();
    // Holds a failure of TratarResposta or OnTransmitted until the log and the saved reply are
    // done; line by line, the rethrow then enters the handlers below like any other error.
    std::exception_ptr falhaResposta;
    try {
      resultado = TratarResposta();
      if (FPDFeOwner->OnTransmitted) FPDFeOwner->OnTransmitted(EnvelopeSoap, FPDFeOwner->SSL().HTTPResultCode());
    } catch (...) {
      falhaResposta = std::current_exception();
    }
    // The received reply is logged and saved even when reading it failed.
    RegistrarLog(GerarMensagemLog(), true);
    SalvarResposta();
    if (falhaResposta) std::rethrow_exception(falhaResposta);
  } catch (const EZORoDFeException& e) {
    bool tratado = false;
    FPDFeOwner->FazerLog(TZORoDFe::ComPrefixoErro(e.what()), tratado);
    // Marked handled or not, the error reaches the caller: a log hook does
    // not turn a failed call into success.
    ConcluirServico();
    throw;
  } catch (const std::exception& e) {
    resultado = false;
    // Other errors get the service's own text and go through GerarErro with the original as cause.
    // Since GerarErro raises, the inner handler is where ConcluirServico runs on this path.
    const std::string texto = GerarMensagemErro(e);
    try {
      GerarErro(texto, &e);
    } catch (...) {
      ConcluirServico();
      throw;
    }
  }
  ConcluirServico();
  return resultado;
}

void TDFeWebService::CopiarConfigParaOpcoes(TZORoXmlWriterOptions& o) {
  o.FormatoAlerta = FPConfiguracoes->Geral().FormatoAlerta();
  o.RetirarAcentos = FPConfiguracoes->Geral().RetirarAcentos;
  o.RetirarEspacos = FPConfiguracoes->Geral().RetirarEspacos;
  o.IdentarXML = FPConfiguracoes->Geral().IdentarXML;
  o.QuebraLinha = FPConfiguracoes->WebServices().QuebradeLinha;
  // The time zone goes to the object given by ConfiguracaoFusoHorario, not into the options, so
  // this call has an effect beyond its argument.
  ConfiguracaoFusoHorario().Assign(FPConfiguracoes->WebServices().TimeZoneConf);
}

// Same copy for the other options type; a setting added to one overload belongs in both.
void TDFeWebService::CopiarConfigParaOpcoes(TGeradorOpcoes& o) {
  o.FormatoAlerta = FPConfiguracoes->Geral().FormatoAlerta();
  o.RetirarAcentos = FPConfiguracoes->Geral().RetirarAcentos;
  o.RetirarEspacos = FPConfiguracoes->Geral().RetirarEspacos;
  o.IdentarXML = FPConfiguracoes->Geral().IdentarXML;
  o.QuebraLinha = FPConfiguracoes->WebServices().QuebradeLinha;
  ConfiguracaoFusoHorario().Assign(FPConfiguracoes->WebServices().TimeZoneConf);
}

}  // namespace dfe
