/*
 * Asks the national service for documents of interest and files what comes back. The address step
 * fixes VersaoServico, which the request text then carries, so it must run before the message is
 * built. The reply is reduced to its retDistDFeInt element and read into FRet, whose entries are
 * then named, given a folder and saved one by one. A problem with one entry is logged and the
 * remaining ones still go through.
 */
#include "cte/transmission/TDistribuicaoDFe.h"

#include <cctype>

#include "cte/model/ConversaoCTeServicos.h"
#include "cte/transmission/LeituraResposta.h"
#include "cte/transmission/TCTeEnvEvento.h"
#include "cte/transmission/TZORoCTe.h"
#include "cte/transmission/XmlCTe.h"
#include "dfe/xml/TZORoXmlDocument.h"
#include "dfe/xml/TZORoXmlNode.h"
#include "dfe/codes/ConversaoLegada.h"
#include "dfe/util/Arquivos.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"

namespace cte {

using namespace dfe;

namespace {

// Gives exactly n characters: a shorter text is padded on the left and a longer one keeps its last
// n, so "123" with n = 5 becomes "00123".
std::string Zeros(const std::string& s, size_t n) {
  if (s.size() >= n) return s.substr(s.size() - n);
  return std::string(n - s.size(), '0') + s;
}

// The integer value of an NSU text, 0 when it is not one, with 15 digits.
std::string NSU15(const std::string& texto) {
  const std::string t = utf8::Aparar(texto);
  // A text over 15 characters becomes all zeros instead of being cut, since a cut number would
  // point at another position.
  if (t.empty() || t.size() > 15) return std::string(15, '0');
  for (char c : t)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::string(15, '0');
  return Zeros(t, 15);
}

bool SoDigitos(const std::string& s) {
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return !s.empty();
}

}  // namespace

// Also run by the constructor, which is what first creates FRet. The query inputs, such as CNPJCPF
// and NSU, are kept. FRet is replaced, so a reference taken earlier from retDistDFeInt() is no
// longer valid.
void TDistribuicaoDFe::Clear() {
  TCTeWebService::Clear();
  Status = stCTeDistDFeInt;
  Layout = LayCTeDistDFeInt;
  ArqEnv = "con-dist-dfe";
  ArqResp = "dist-dfe";
  BodyElement = "cteDistDFeInteresse";
  HeaderElement.clear();
  FRet = std::make_unique<TRetDistDFeInt>();
  ListaArqs.clear();
}

void TDistribuicaoDFe::DefinirURL() {
  HeaderElement = ConfiguracoesCTe().Geral().VersaoDF == ve400 ? "" : "cteCabecMsg";
  VersaoServico.clear();
  URL.clear();
  double versao = VersaoCTeParaNumero(ConfiguracoesCTe().Geral().VersaoDF);
  FPCTe.dfe::TZORoDFe::LerServicoDeParams(FPCTe.GetNomeModeloDFe(), "AN", ConfiguracoesCTe().WebServices().Ambiente,
                                          "CTeDistribuicaoDFe", versao, URL);
  // Two decimals and a point whatever the locale, so 4 is written as "4.00".
  VersaoServico = NumeroParaTexto(versao, '.', "0.00");
}

void TDistribuicaoDFe::DefinirServicoEAction() {
  Servico = GerarPrefixoServico() + "CTeDistribuicaoDFe";
  SoapAction = Servico + "/cteDistDFeInteresse";
}

std::string TDistribuicaoDFe::MontarPedido() {
  std::string s = "<cteDadosMsg><distDFeInt xmlns=\"" + FPCTe.GetNameSpaceURI() + "\" versao=\"" + VersaoServico + "\"><tpAmb>" +
                  TpAmbParaTexto(ConfiguracoesCTe().WebServices().Ambiente) +
                  "</tpAmb>";
  if (cUFAutor > 0) s += "<cUFAutor>" + std::to_string(cUFAutor) + "</cUFAutor>";
  // Only letters and digits reach the request: nothing to escape.
  const std::string doc = FiltrarLetrasDigitosMaiusculas(utf8::Aparar(CNPJCPF));
  // Length decides the element: up to 11 characters are a CPF and longer ones a CNPJ, both padded
  // with zeros. Twelve characters thus become a CNPJ starting with "00", and beyond 14 only the
  // first 14 are kept.
  if (doc.empty())
    s += "<CPF></CPF>";
  else if (doc.size() <= 11)
    s += "<CPF>" + Zeros(doc, 11) + "</CPF>";
  else
    s += "<CNPJ>" + (doc.size() > 14 ? doc.substr(0, 14) : Zeros(doc, 14)) + "</CNPJ>";
  const std::string chave = FiltrarDigitos(utf8::Aparar(chCTe));
  // One query form is sent, in this priority: a single NSU, a single key, then everything after
  // ultNSU. With all three blank the last form goes out with 15 zeros.
  if (!utf8::Aparar(NSU).empty())
    s += "<consNSU><NSU>" + NSU15(NSU) + "</NSU></consNSU>";
  else if (!chave.empty())
    s += "<consChCTe><chCTe>" + chave + "</chCTe></consChCTe>";
  else
    s += "<distNSU><ultNSU>" + NSU15(ultNSU) + "</ultNSU></distNSU>";
  return s + "</distDFeInt></cteDadosMsg>";
}

void TDistribuicaoDFe::DefinirDadosMsg() { DadosMsg = MontarPedido(); }

std::string TDistribuicaoDFe::NomeArquivoEntrada(const TDocZip& d) {
  if (!d.schemaConhecido) return "";
  switch (d.schema) {
    case schprocCTe:
    case schprocCTeOS:
    case schprocGTVe:
    case schprocCTeSimp:
      // The key becomes part of a file name, so only 44 digits are accepted.
      return d.chDFe.size() == 44 && SoDigitos(d.chDFe) ? d.chDFe + "-cte.xml" : "";
    case schprocEventoCTe:
      return TCTeEnvEvento::NomeArquivoProcEvento(d.Id);
    default:
      return "";
  }
}

bool TDistribuicaoDFe::TratarResposta() {
  // The reply sits two elements below the Body (response, then result).
  RetWS.clear();
  try {
    auto doc = xmlcte::LerDocumento(RetornoWS, "Resposta do webservice");
    // Without this element, or when the reply cannot be parsed, RetWS stays empty and FRet is read
    // from an empty text.
    if (const TZORoXmlNode* ret = xmlcte::Procurar(doc->Root(), "retDistDFeInt")) RetWS = ret->OuterXmlAutonomo();
  } catch (const std::exception&) {
    RetWS.clear();
  }
  FRet->XmlRetorno = RetWS;
  (void)FRet->LerXml();
  auto& a = ConfiguracoesCTe().Arquivos();
  for (TDocZip& d : FRet->docZip) {
    NomeArq.clear();
    for (const std::string& alerta : d.Alertas)
      RegistrarLog("Documento NSU " + d.NSU.substr(0, 20) + ": " + alerta, false);
    if (d.XML.empty()) {
      if (!d.Erro.empty()) RegistrarLog("Documento NSU " + d.NSU.substr(0, 20) + " recusado: " + d.Erro, false);
      continue;
    }
    const std::string nome = NomeArquivoEntrada(d);
    if (nome.empty()) {
      if (d.schemaConhecido && (d.schema == schprocEventoCTe || d.schema == schprocCTe || d.schema == schprocCTeOS ||
                                d.schema == schprocGTVe || d.schema == schprocCTeSimp))
        RegistrarLog("Documento NSU " + d.NSU.substr(0, 20) + " com identificador fora do formato, não gravado", false);
      continue;
    }
    // Listed before saving, so the name is present even when Salvar is off or the write fails.
    ListaArqs.push_back(nome);
    // The event date stands in when the entry has no emission date.
    const vx::TDateTime data = !d.dhEmi.IsZero() ? d.dhEmi : d.dhEvento;
    std::string pasta;
    try {
      if (d.schema == schprocEventoCTe)
        pasta = a.GetPathDownloadEvento(TpEventoParaNome(d.tpEvento), "", d.CNPJ, "", data);
      else if (d.schema != schprocCTeSimp)
        pasta = a.GetPathDownload(d.xNome, d.CNPJCPF, d.IE, data);
      if (!pasta.empty()) pasta = IncluirBarraFinal(pasta);
      d.NomeArq = pasta + nome;
      NomeArq = d.NomeArq;
      if (a.Salvar) (void)FPCTe.Gravar(nome, d.XML, pasta, true);
    } catch (const std::exception& e) {
      RegistrarLog("Documento NSU " + d.NSU.substr(0, 20) + " não gravado: " + e.what(), false);
    }
  }
  Msg = FRet->xMotivo;
  // Success depends on the status code alone; entries refused or not saved do not change it.
  return FRet->cStat == 137 || FRet->cStat == 138;
}

std::string TDistribuicaoDFe::GerarMensagemLog() {
  return "Versão Layout: " + FRet->versao + " \r\nAmbiente: " + TpAmbParaTexto(FRet->tpAmb) +
         " \r\nVersão Aplicativo: " + FRet->verAplic + " \r\nStatus Código: " + std::to_string(FRet->cStat) +
         " \r\nStatus Descrição: " + FRet->xMotivo + " \r\nResposta: " + resposta::DataHoraLog(FRet->dhResp) +
         " \r\nÚltimo NSU: " + FRet->ultNSU + " \r\nMáximo NSU: " + FRet->maxNSU + " \r\n";
}

std::string TDistribuicaoDFe::GerarMensagemErro(const std::exception&) {
  return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace cte
