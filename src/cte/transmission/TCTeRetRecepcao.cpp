/*
 * Polls the authority for the result of a lot and writes the answer into the documents of the
 * collection. ExecutarConsultaRecibo drives it: each Executar builds the request, and
 * TratarResposta parses the reply into the public fields and ProtDFe, returning true only while
 * the lot is still being processed. Once the lot is done, TratarRespostaFinal matches the
 * protocols to documents by access key, joins signed XML and protocol into the processed form, and
 * decides the result. ProtDFe is the state shared by these steps, and Clear also uses it to undo
 * what an earlier reply left in the documents.
 */
#include "cte/transmission/TCTeRetRecepcao.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "cte/model/ConversaoCTeServicos.h"
#include "cte/model/TCTe.h"
#include "cte/model/TProcCTe.h"
#include "cte/transmission/Conhecimento.h"
#include "cte/model/EZORoCTeException.h"
#include "cte/transmission/LeituraResposta.h"
#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TZORoCTe.h"
#include "cte/transmission/XmlCTe.h"
#include "dfe/codes/ConversaoLegada.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Valores.h"
#include "dfe/xml/TZORoXmlDocument.h"
#include "dfe/xml/TZORoXmlNode.h"
#include "dfe/xml/XmlHtml.h"

namespace cte {

namespace fs = std::filesystem;
using namespace dfe;

// Esperar is set here and not in Clear, so a replacement installed by a caller survives the Clear
// that PrepararServico makes. ProtDFe is still empty at this point, so this first Clear touches no
// document.
TCTeRetRecepcao::TCTeRetRecepcao(TZORoCTe& owner, TConhecimentos& conhecimentos)
    : TCTeWebService(owner), FConhecimentos(conhecimentos) {
  Esperar = [](std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  Clear();
}

// Runs again whenever PrepararServico does, so it resets only results. Recibo is an input and is
// deliberately left alone: clearing it here would send the query without a receipt number.
void TCTeRetRecepcao::Clear() {
  TCTeWebService::Clear();
  Status = stCTeRetRecepcao;
  Layout = LayCTeRetRecepcao;
  ArqEnv = "ped-rec";
  ArqResp = "pro-rec";
  verAplic.clear();
  xMotivo.clear();
  versao.clear();
  xMsg.clear();
  cStat = 0;
  cMsg = 0;
  TpAmb = ConfiguracoesCTe().WebServices().Ambiente;
  cUF = ConfiguracoesCTe().WebServices().UFCodigo();
  // Protocols of the previous reply no longer describe the documents.
  for (const auto& p : ProtDFe)
    for (int32_t i = 0; i < FConhecimentos.Count(); ++i) {
      Conhecimento& c = FConhecimentos.Items(i);
      // Matching is by access key without its prefix, on both sides of the exchange. Unlike
      // TratarRespostaFinal, the loop does not stop at the first match, so duplicates of a key are
      // all reset.
      if (c.NumID() != ChaveAcessoSemPrefixo(p.prot.chDFe)) continue;
      TProcCTe& d = c.CTe().procCTe;
      d.verAplic.clear();
      d.chCTe.clear();
      d.nProt.clear();
      d.digVal.clear();
      d.xMotivo.clear();
      d.dhRecbto = vx::TDateTime();
      // TratarRespostaFinal counts confirmed documents by this status, so an old authorisation
      // left here would be counted as a result of the new query.
      d.cStat = 0;
    }
  ProtDFe.clear();
}

// Must run before DefinirDadosMsg, which writes VersaoServico into the request. The first document
// stands for the whole collection: its state replaces the configured one, and its environment must
// equal the configured one or the call stops with an exception.
void TCTeRetRecepcao::DefinirURL() {
  auto& cfg = ConfiguracoesCTe();
  HeaderElement = cfg.Geral().VersaoDF == ve400 ? "" : "cteCabecMsg";
  Layout = LayCTeRetRecepcao;
  TModeloCTe modelo = cfg.Geral().ModeloDF();
  int uf = cfg.WebServices().UFCodigo();
  if (FConhecimentos.Count() > 0) {
    Conhecimento& c = FConhecimentos.Items(0);
    uf = c.CTe().ide.cUF;
    if (cfg.WebServices().Ambiente != c.CTe().ide.tpAmb)
      throw EZORoCTeException(
          "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)");
  }
  std::string autoridade;
  // In the two SVC contingency modes the address is looked up under the contingency authority, and
  // the state found above is ignored. Any other mode uses the state's abbreviation, so code 35
  // looks up SP.
  switch (cfg.Geral().FormaEmissao) {
    case teSVCRS: autoridade = "SVC-RS"; break;
    case teSVCSP: autoridade = "SVC-SP"; break;
    default: autoridade = CodigoUFParaSigla(uf); break;
  }
  VersaoServico.clear();
  URL.clear();
  double v = VersaoCTeParaNumero(cfg.Geral().VersaoDF);
  FPCTe.dfe::TZORoDFe::LerServicoDeParams(ModeloCTeParaNome(modelo), autoridade, cfg.WebServices().Ambiente,
                                          LayOutCTeParaServico(LayCTeRetRecepcao), v, URL);
  // Two decimals and a point whatever the locale, so 4 becomes "4.00".
  VersaoServico = NumeroParaTexto(v, '.', "0.00");
}

void TCTeRetRecepcao::DefinirServicoEAction() {
  Servico = GerarPrefixoServico() + "CteRetRecepcao";
  SoapAction = Servico + "/cteRetRecepcao";
}

void TCTeRetRecepcao::DefinirDadosMsg() {
  // The receipt comes from the authority: only its digits reach the request.
  std::string digitos;
  // A receipt such as " 35-001 " goes out as 35001; one without digits leaves nRec empty.
  for (char ch : resposta::Aparar(Recibo))
    if (ch >= '0' && ch <= '9') digitos += ch;
  DadosMsg = "<consReciCTe xmlns=\"" + FPCTe.GetNameSpaceURI() + "\" versao=\"" + VersaoServico + "\"><tpAmb>" +
             TpAmbParaTexto(ConfiguracoesCTe().WebServices().Ambiente) + "</tpAmb><nRec>" + digitos +
             "</nRec></consReciCTe>";
}

// The return value means "ask again", not "success": it is true for 105 alone. A finished lot
// (104), a rejection and an unreadable reply all return false, and ExecutarConsultaRecibo tells
// them apart by cStat.
bool TCTeRetRecepcao::TratarResposta() {
  RetWS = MensagemResposta(RetornoWS);
  ProtDFe.clear();
  // Zeroed before parsing so that an empty or unreadable reply cannot pass for the 104 or 105 of
  // the previous request.
  cStat = 0;
  xMotivo.clear();
  if (RetWS.empty()) {
    Msg = "Erro ao obter resposta do webservice.";
    return false;
  }
  try {
    auto doc = xmlcte::LerDocumento(RetWS, "Retorno da consulta do recibo");
    const TZORoXmlNode* raiz = doc->Root();
    versao = xmlcte::Atributo(raiz, "versao");
    bool ok = true;
    TpAmb = TextoParaTpAmb(ok, xmlcte::TextoFilho(raiz, "tpAmb"));
    verAplic = xmlcte::TextoFilho(raiz, "verAplic");
    nRec = xmlcte::TextoFilho(raiz, "nRec");
    cStat = resposta::Inteiro(xmlcte::TextoFilho(raiz, "cStat"));
    xMotivo = xmlcte::TextoFilho(raiz, "xMotivo");
    cUF = resposta::Inteiro(xmlcte::TextoFilho(raiz, "cUF"));
    cMsg = resposta::Inteiro(xmlcte::TextoFilho(raiz, "cMsg"));
    xMsg = xmlcte::TextoFilho(raiz, "xMsg");
    for (const TZORoXmlNode* p : raiz->Childrens().FindAllAnyNs("protCTe")) {
      TProtDFeCollectionItem item;
      // The protocol's XML is kept beside its parsed fields because TratarRespostaFinal embeds it
      // in the processed document.
      item.XMLprotDFe = p->OuterXmlAutonomo();
      const TZORoXmlNode* inf = xmlcte::Filho(p, "infProt");
      item.prot.Id = xmlcte::Atributo(inf, "Id");
      item.prot.tpAmb = TextoParaTpAmb(ok, xmlcte::TextoFilho(inf, "tpAmb"));
      item.prot.verAplic = xmlcte::TextoFilho(inf, "verAplic");
      item.prot.chDFe = xmlcte::TextoFilho(inf, "chCTe");
      item.prot.dhRecbto = resposta::DataHora(xmlcte::TextoFilho(inf, "dhRecbto"));
      item.prot.nProt = xmlcte::TextoFilho(inf, "nProt");
      item.prot.digVal = xmlcte::TextoFilho(inf, "digVal");
      item.prot.cStat = resposta::Inteiro(xmlcte::TextoFilho(inf, "cStat"));
      item.prot.xMotivo = xmlcte::TextoFilho(inf, "xMotivo");
      ProtDFe.push_back(std::move(item));
    }
  } catch (const std::exception&) {
    // Fields read before the failure keep their values.
  }
  Msg = xMotivo;
  return cStat == 105;
}

// ConcluirServico is empty in this class, so the status stays at "querying" between attempts and
// is returned to idle here, on both the normal and the exception path.
bool TCTeRetRecepcao::ExecutarConsultaRecibo() {
  auto& ws = ConfiguracoesCTe().WebServices();
  FPCTe.SetStatus(stCTeRetRecepcao);
  bool processando = false;
  try {
    // This first wait can come from the status service, which may set it from the authority's
    // average time.
    if (ws.AguardarConsultaRet > 0) Esperar(ws.AguardarConsultaRet);
    // Never less than one second between queries, even when the configured interval is smaller:
    // 200 becomes 1000, 3000 stays.
    const std::uint32_t intervalo = ws.IntervaloTentativas() > 1000 ? ws.IntervaloTentativas() : 1000;
    processando = Executar();
    // The first query is not counted as a retry, so Tentativas = 5 allows up to six requests. The
    // loop ends early as soon as the answer is no longer 105.
    for (int n = 0; processando && n < ws.Tentativas(); ++n) {
      Esperar(intervalo);
      processando = Executar();
    }
  } catch (...) {
    FPCTe.SetStatus(stCTeIdle);
    throw;
  }
  FPCTe.SetStatus(stCTeIdle);
  // Covers a lot still at 105 after the last retry as well as rejections and unreadable replies;
  // the documents receive nothing and Msg keeps the reason.
  if (cStat != 104) return false;
  return TratarRespostaFinal();
}

// Expects a finished lot with ProtDFe filled. Protocols are stored first and the whole collection
// is counted afterwards, so one confirmed document is enough for true even if others were refused.
bool TCTeRetRecepcao::TratarRespostaFinal() {
  if (!ProtDFe.empty()) Msg = xMotivo = ProtDFe.front().prot.xMotivo;
  for (const auto& p : ProtDFe) {
    for (int32_t i = 0; i < FConhecimentos.Count(); ++i) {
      Conhecimento& c = FConhecimentos.Items(i);
      if (c.NumID() != ChaveAcessoSemPrefixo(p.prot.chDFe)) continue;
      TProcCTe& d = c.CTe().procCTe;
      d.tpAmb = p.prot.tpAmb;
      d.verAplic = p.prot.verAplic;
      d.chCTe = p.prot.chDFe;
      d.dhRecbto = p.prot.dhRecbto;
      d.nProt = p.prot.nProt;
      d.digVal = p.prot.digVal;
      d.cStat = p.prot.cStat;
      d.xMotivo = p.prot.xMotivo;
      // A digest that differs still leaves the document authorised, its
      // protocol recorded, but no processed form joins it to this XML.
      const bool digestDiverge = ConfiguracoesCTe().Geral().ValidarDigest && !p.prot.digVal.empty() &&
                                 p.prot.digVal != c.CTe().signature.DigestValue;
      // Assigned for each matched document, so a notice from an earlier attempt disappears when
      // the digests agree.
      c.AvisoAutorizacao = digestDiverge ? "DigestValue do documento " + c.NumID() + " não confere." : "";
      if (TZORoCTe::cStatProcessado(p.prot.cStat) && !digestDiverge) {
        try {
          TProcCTe proc;
          proc.XML_CTe = RemoverDeclaracaoXml(c.XMLAssinado());
          proc.XML_prot = p.XMLprotDFe;
          proc.Versao = VersaoServico;
          if (proc.GerarXML() && !proc.Gerador->ArquivoFormatoXML.empty()) {
            c.SetXMLOriginal(proc.Gerador->ArquivoFormatoXML);
            auto& a = ConfiguracoesCTe().Arquivos();
            if (a.Salvar && (!a.SalvarApenasCTeProcessados || c.Processado())) {
              std::string gravado;
              std::error_code ec;
              // A file already on disk is rewritten in place, so the signed XML there becomes the
              // processed form. If the calculated name is different, a second copy goes to that
              // name; if it is the same, the comparison below avoids writing twice. With no
              // existing file, gravado stays empty and GravarXML does the saving.
              if (!c.NomeArq.empty() && fs::exists(c.NomeArq, ec)) {
                (void)FPCTe.Gravar(c.NomeArq, c.XMLOriginal(), "", true);
                gravado = c.NomeArq;
              }
              if (c.CalcularNomeArquivoCompleto() != gravado) (void)c.GravarXML();
            }
          }
        } catch (const std::exception& e) {
          // Authorised whatever happens to the file.
          c.AvisoAutorizacao = std::string("Documento processado (cteProc) não gravado: ") + e.what();
        }
      }
      // One protocol belongs to one document: the search stops at the first with that key.
      break;
    }
  }
  bool algum = false;
  std::string pendentes;
  // Goes through the collection and not ProtDFe, so a document the reply did not mention is also
  // listed as unconfirmed. Document 12 with status 0 and no reason appears as "12->0-".
  for (int32_t i = 0; i < FConhecimentos.Count(); ++i) {
    Conhecimento& c = FConhecimentos.Items(i);
    if (TZORoCTe::cStatProcessado(c.CTe().procCTe.cStat)) {
      algum = true;
    } else {
      pendentes += std::to_string(c.CTe().ide.nCT) + "->" + std::to_string(c.CTe().procCTe.cStat) + "-" +
                   c.CTe().procCTe.xMotivo + "\r\n";
    }
  }
  if (!pendentes.empty()) Msg = "Conhecimento(s) não confirmados:\r\n" + pendentes;
  // Replaces the lot's 104 with the first protocol's status, so it has to come after the test in
  // ExecutarConsultaRecibo. Callers then read a document result in cStat.
  if (!ProtDFe.empty()) {
    ChaveCTe = ProtDFe.front().prot.chDFe;
    Protocolo = ProtDFe.front().prot.nProt;
    cStat = ProtDFe.front().prot.cStat;
  }
  return algum;
}

std::string TCTeRetRecepcao::GerarMensagemLog() {
  return "Versão Layout: " + versao + " \r\nAmbiente: " + TpAmbParaTexto(TpAmb) + " \r\nVersão Aplicativo: " + verAplic +
         " \r\nRecibo: " + nRec + " \r\nStatus Código: " + std::to_string(cStat) + " \r\nStatus Descrição: " +
         xMotivo + " \r\nUF: " + (cUF ? CodigoUFParaSigla(cUF) : "") + " \r\ncMsg: " + std::to_string(cMsg) +
         " \r\nxMsg: " + xMsg + " \r\n";
}

}  // namespace cte
