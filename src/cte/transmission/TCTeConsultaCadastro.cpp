/*
 * Queries a state's taxpayer register by one IE, CNPJ or CPF. The setters keep a single one of the
 * three, and MontarPedido turns it into the request. DefinirURL has to run before
 * DefinirServicoEAction, which fills in what is still empty, and the envelope needs both the
 * service name and the finished message. TratarResposta extracts the result element, has
 * FRetConsCad parse it and copies the main fields out.
 */
#include "cte/transmission/TCTeConsultaCadastro.h"

#include "cte/model/ConversaoCTeServicos.h"
#include "cte/transmission/LeituraResposta.h"
#include "cte/transmission/TZORoCTe.h"
#include "cte/transmission/XmlCTe.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"
#include "dfe/util/Valores.h"
#include "dfe/xml/TZORoXmlDocument.h"
#include "dfe/xml/TZORoXmlNode.h"

namespace cte {

using namespace dfe;

namespace {
// The register service belongs to the NF-e, so the request and the default service names use its
// namespace instead of the CT-e one.
const char* const kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";
}

void TCTeConsultaCadastro::SetIE(const std::string& v) {
  // A non-empty value clears the other two, so the last one set is the one queried. An empty value
  // clears only its own field and leaves the others alone.
  if (!v.empty()) FCNPJ.clear(), FCPF.clear();
  FIE = v;
}
void TCTeConsultaCadastro::SetCNPJ(const std::string& v) {
  if (!v.empty()) FIE.clear(), FCPF.clear();
  FCNPJ = v;
}
void TCTeConsultaCadastro::SetCPF(const std::string& v) {
  if (!v.empty()) FIE.clear(), FCNPJ.clear();
  FCPF = v;
}

// UF and the chosen IE, CNPJ or CPF are inputs and survive, so the same query can be repeated.
void TCTeConsultaCadastro::Clear() {
  TCTeWebService::Clear();
  Status = stCTeCadastro;
  Layout = LayCTeCadastro;
  ArqEnv = "ped-cad";
  ArqResp = "cad";
  verAplic.clear();
  xMotivo.clear();
  versao.clear();
  FRetConsCad = TRetConsCad();
  cStat = 0;
  DhCons = vx::TDateTime();
  cUF = ConfiguracoesCTe().WebServices().UFCodigo();
}

void TCTeConsultaCadastro::DefinirURL() {
  VersaoServico.clear();
  URL.clear();
  // The configured state is stored in UF and not just used once: later queries keep it even if the
  // configuration changes.
  if (UF.empty()) UF = ConfiguracoesCTe().WebServices().UF();
  double versao = VersaoCTeParaNumero(ConfiguracoesCTe().Geral().VersaoDF);
  FPCTe.dfe::TZORoDFe::LerServicoDeParams(FPCTe.GetNomeModeloDFe(), UF, ConfiguracoesCTe().WebServices().Ambiente,
                                          LayOutCTeParaServico(LayCTeCadastro), versao, URL, Servico, SoapAction);
  VersaoServico = NumeroParaTexto(versao, '.', "0.00");
}

void TCTeConsultaCadastro::DefinirServicoEAction() {
  if (ConfiguracoesCTe().Geral().VersaoDF != ve200) {
    // A service or action already present is kept. The default action is derived from the service,
    // so the service must be settled first. In the 2.00 branch both values are overwritten
    // instead.
    if (Servico.empty()) Servico = std::string(kNamespaceNFe) + "/wsdl/CadConsultaCadastro4";
    if (SoapAction.empty()) SoapAction = Servico + "/consultaCadastro";
  } else {
    Servico = std::string(kNamespaceNFe) + "/wsdl/CadConsultaCadastro2";
    SoapAction = Servico;
  }
}

std::string TCTeConsultaCadastro::MontarPedido() const {
  // Letters and digits only: nothing in the request needs escaping.
  std::string s = "<ConsCad xmlns=\"" + std::string(kNamespaceNFe) + "\" versao=\"" + VersaoServico +
                  "\"><infCons><xServ>CONS-CAD</xServ><UF>" + FiltrarLetrasDigitosMaiusculas(UF) + "</UF>";
  // IE goes before CNPJ, and CPF is the fallback: with none of them set, the request carries an
  // empty CPF element. Punctuation is dropped, so "12.345.678/0001-95" is sent as
  // "12345678000195".
  if (!FIE.empty())
    s += "<IE>" + FiltrarLetrasDigitosMaiusculas(FIE) + "</IE>";
  else if (!FCNPJ.empty())
    s += "<CNPJ>" + FiltrarLetrasDigitosMaiusculas(FCNPJ) + "</CNPJ>";
  else
    s += "<CPF>" + FiltrarLetrasDigitosMaiusculas(FCPF) + "</CPF>";
  return s + "</infCons></ConsCad>";
}

void TCTeConsultaCadastro::DefinirDadosMsg() {
  DadosMsg = MontarPedido();
  // Mato Grosso expects the message wrapped once more.
  if (ConfiguracoesCTe().Geral().VersaoDF != ve200 && FiltrarLetrasDigitosMaiusculas(UF) == "MT")
    DadosMsg = "<nfeDadosMsg>" + DadosMsg + "</nfeDadosMsg>";
}

void TCTeConsultaCadastro::DefinirEnvelopeSoap() {
  // The wrapper's namespace is the service name itself, so Servico must already be final here.
  EnvelopeSoap = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
                 "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                 "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                 "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><nfeDadosMsg xmlns=\"" +
                 Servico + "\">" + DadosMsg + "</nfeDadosMsg></soap12:Body></soap12:Envelope>";
}

bool TCTeConsultaCadastro::TratarResposta() {
  RetWS.clear();
  try {
    auto doc = xmlcte::LerDocumento(RetornoWS, "Resposta do webservice");
    // The result element's name varies between services. The names are tried in this order, and
    // the first one found with a child element supplies the reply.
    for (const char* nome : {"consultaCadastro2Result", "nfeResultMsg", "consultaCadastro4Result"}) {
      const TZORoXmlNode* r = xmlcte::Procurar(doc->Root(), nome);
      const TZORoXmlNode* ret = r != nullptr ? xmlcte::PrimeiroElemento(r) : nullptr;
      if (ret != nullptr) {
        RetWS = ret->OuterXmlAutonomo();
        break;
      }
    }
  } catch (const std::exception&) {
    // A reply that is not readable XML is handled like one without a result element: the error
    // below quotes its first 300 bytes.
    RetWS.clear();
  }
  if (RetWS.empty()) {
    const std::string bruto = RetornoWS.size() > 300 ? RetornoWS.substr(0, 300) + "..." : RetornoWS;
    RaiseErro("Erro ao obter resposta do webservice." + (bruto.empty() ? std::string() : "\r\n" + bruto));
  }
  FRetConsCad.XmlRetorno = RetWS;
  if (!FRetConsCad.LerXml())
    RaiseErro("Retorno da consulta cadastro não reconhecido: " + resposta::Trecho(RetWS));
  versao = FRetConsCad.versao;
  verAplic = FRetConsCad.verAplic;
  cStat = FRetConsCad.cStat;
  xMotivo = FRetConsCad.xMotivo;
  DhCons = FRetConsCad.dhCons;
  cUF = FRetConsCad.cUF;
  Msg = xMotivo;
  // These two statuses count as success. For any other the method returns false, with the fields
  // and Msg already filled from the reply.
  return cStat == 111 || cStat == 112;
}

std::string TCTeConsultaCadastro::GerarMensagemLog() {
  // A zero state code is logged as blank instead of being looked up.
  return "Versão Layout: " + versao + " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " +
         std::to_string(cStat) + " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " +
         (cUF ? CodigoUFParaSigla(cUF) : "") + " \r\nConsulta: " + resposta::DataHoraLog(DhCons) + " \r\n";
}

}  // namespace cte
