/*
 * Asks the authority for the situation of one CT-e and spreads the answer over the query's fields,
 * a loaded document and files on disk. SetCTeChave comes first, since the address, the request and
 * the match with a document all derive from FCTeChave. DefinirURL then settles VersaoServico,
 * which both the request and the reply reader use. TratarResposta weighs cancellation against
 * authorisation, passes a matching document to AtualizarDocumento and may finish with
 * GravarEventos. Events accumulate in procEventoCTe, so Clear has to run between queries.
 */
#include "cte/transmission/TCTeConsulta.h"

#include <filesystem>

#include "cte/model/ConversaoCTeServicos.h"
#include "cte/model/TCTe.h"
#include "cte/model/TProcCTe.h"
#include "cte/transmission/Conhecimento.h"
#include "cte/model/EZORoCTeException.h"
#include "cte/transmission/LeituraResposta.h"
#include "cte/transmission/TCTeEnvEvento.h"
#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TRetConsSitCTe.h"
#include "cte/transmission/TZORoCTe.h"
#include "cte/transmission/XmlCTe.h"
#include "dfe/codes/ConversaoLegada.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/util/Arquivos.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Valores.h"
#include "dfe/xml/TZORoXmlDocument.h"
#include "dfe/xml/TZORoXmlNode.h"
#include "dfe/xml/XmlHtml.h"

namespace cte {

namespace fs = std::filesystem;
using namespace dfe;

namespace {

// A reply event comes either as the processed event itself or, as the reply
// schema asks, as a processed event inside the reply's wrapper.
std::string ProcessadoDoEvento(const std::string& texto) {
  auto doc = xmlcte::LerDocumento(texto, "Evento da consulta");
  TZORoXmlNode* raiz = doc->Root();
  TZORoXmlNode* primeiro = xmlcte::PrimeiroElemento(raiz);
  // The inner element is taken out as a document of its own; without one, the root already is the
  // event and is returned whole.
  if (primeiro != nullptr && primeiro->LocalName() == "procEventoCTe") return primeiro->OuterXmlAutonomo();
  return raiz->OuterXmlAutonomo();
}

// The children of an element as one text, each element standing on its own.
std::string ConteudoElementos(const TZORoXmlNode* no) {
  std::string s;
  if (no == nullptr) return s;
  for (int i = 0; i < no->Childrens().Count(); ++i) {
    const TZORoXmlNode* f = no->Childrens()[i];
    // Text and comments between the elements are dropped, so only element children reach the
    // rebuilt wrapper.
    if (f->NodeType() == ntElement) s += f->OuterXmlAutonomo();
  }
  return s;
}

}  // namespace

TCTeConsulta::TCTeConsulta(TZORoCTe& owner, TConhecimentos& conhecimentos)
    : TCTeWebService(owner), FConhecimentos(conhecimentos) {
  // Called from a constructor, this runs the class's own Clear, which gives the layout, the file
  // names and the result fields their starting values.
  Clear();
}

TCTeConsulta::~TCTeConsulta() = default;

void TCTeConsulta::SetCTeChave(const std::string& valor) {
  // The stored key is already checked and without prefix, so the same text needs no second check.
  // An empty text while no key is stored also returns here without raising.
  if (valor == FCTeChave) return;
  const std::string chave = ChaveAcessoSemPrefixo(valor);
  if (!ChaveAcessoValida(chave)) throw EZORoCTeException("Chave \"" + valor + "\" inválida.");
  FCTeChave = chave;
}

// Resets the results but keeps FCTeChave and ExtrairEventos, which are inputs: the key set earlier
// still serves the next query.
void TCTeConsulta::Clear() {
  TCTeWebService::Clear();
  Status = stCTeConsulta;
  Layout = LayCTeConsulta;
  ArqEnv = "ped-sit";
  ArqResp = "sit";
  verAplic.clear();
  XMotivo.clear();
  Protocolo.clear();
  versao.clear();
  RetCTeDFe.clear();
  XMLprotCTe.clear();
  cStat = 0;
  DhRecbto = vx::TDateTime();
  TpAmb = ConfiguracoesCTe().WebServices().Ambiente;
  cUF = ConfiguracoesCTe().WebServices().UFCodigo();
  protCTe = TProcDFe("", "", "", "");
  // A fresh object drops the cancellation of an earlier reply; TratarResposta assigns this field
  // only when the new reply has one.
  retCancCTe = TRetCancCTe();
  procEventoCTe.clear();
  Cancelado = false;
}

void TCTeConsulta::DefinirURL() {
  const TVersaoCTe versaoDF = ConfiguracoesCTe().Geral().VersaoDF;
  HeaderElement = versaoDF == ve400 ? "" : "cteCabecMsg";
  VersaoServico.clear();
  URL.clear();
  // The model sits in the 21st and 22nd digits of the key, after the state (2), year and month (4)
  // and CNPJ (14). A value other than 64 or 67 is queried as a plain CT-e.
  const std::string modeloChave = FCTeChave.size() >= 22 ? FCTeChave.substr(20, 2) : "";
  TModeloCTe modelo = moCTe;
  if (modeloChave == "64") modelo = moGTVe;
  if (modeloChave == "67") modelo = moCTeOS;
  // The state comes from the key, not from the configuration, because the CT-e may have been
  // issued elsewhere: a key starting with 35 gives 35, which becomes SP below.
  cUF = FCTeChave.size() >= 2 ? resposta::Inteiro(FCTeChave.substr(0, 2)) : 0;
  double versao = VersaoCTeParaNumero(versaoDF);
  // The first loaded document decides the environment; the configuration counts only when none is
  // loaded.
  TpAmb = FConhecimentos.Count() > 0 ? FConhecimentos.Items(0).CTe().ide.tpAmb
                                      : ConfiguracoesCTe().WebServices().Ambiente;
  std::string uf;
  // In the two SVC contingency modes the contingency authority replaces the state of the key as
  // the address to look up.
  switch (ConfiguracoesCTe().Geral().FormaEmissao) {
    case teSVCRS: uf = "SVC-RS"; break;
    case teSVCSP: uf = "SVC-SP"; break;
    default: uf = CodigoUFParaSigla(cUF);
  }
  FPCTe.dfe::TZORoDFe::LerServicoDeParams(ModeloCTeParaNome(modelo), uf, TpAmb, LayOutCTeParaServico(LayCTeConsulta),
                                          versao, URL);
  // Formatted after the lookup, with two decimals and a point whatever the locale: 4 becomes
  // "4.00". The request carries this text as its versao attribute.
  VersaoServico = NumeroParaTexto(versao, '.', "0.00");
}

void TCTeConsulta::DefinirServicoEAction() {
  Servico = GerarPrefixoServico() + (ConfiguracoesCTe().Geral().VersaoDF == ve400 ? "CTeConsultaV4" : "CteConsulta");
  SoapAction = Servico + "/cteConsultaCT";
}

void TCTeConsulta::DefinirDadosMsg() {
  // The key was checked by its setter: 44 digits, nothing to escape.
  DadosMsg = "<consSitCTe xmlns=\"" + FPCTe.GetNameSpaceURI() + "\" versao=\"" + VersaoServico + "\"><tpAmb>" +
             TpAmbParaTexto(TpAmb) + "</tpAmb><xServ>CONSULTAR</xServ><chCTe>" + FCTeChave + "</chCTe></consSitCTe>";
}

// The pointer belongs to procEventoCTe and dies with the next Clear, so callers must not keep it
// across queries. Key, kind and sequence must all match, and the result must have a registered
// status: a rejected attempt with the same sequence is passed over.
const TRetEventoCTe* TCTeConsulta::EventoRegistrado(const std::string& chave, TZORoTipoEvento tipo, int nSeq) const {
  for (const auto& e : procEventoCTe)
    for (int32_t i = 0; i < e->retEvento.Count(); ++i) {
      const TRetInfEvento& r = e->retEvento[i].RetInfEvento;
      if (r.chCTe == chave && r.tpEvento == tipo && r.nSeqEvento == nSeq && TCTeEnvEvento::cStatRegistrado(r.cStat))
        return e.get();
    }
  return nullptr;
}

bool TCTeConsulta::TratarResposta() {
  RetWS = MensagemResposta(RetornoWS);
  if (RetWS.empty()) {
    Msg = "Erro ao obter resposta do webservice.";
    return false;
  }
  TRetConsSitCTe r(VersaoServico);
  r.XmlRetorno = RetWS;
  (void)r.LerXml();
  versao = r.versao;
  TpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cStat = r.cStat;
  XMotivo = r.xMotivo;
  cUF = r.cUF;
  DhRecbto = r.dhRecbto;
  Msg = XMotivo;
  // A cancellation group sets the protocol, time and flag first. A registered cancellation event
  // found below overwrites them, and the authorisation is used only if neither was found.
  if (r.retCancCTe.cStat > 0) {
    retCancCTe = r.retCancCTe;
    Protocolo = r.retCancCTe.nProt;
    DhRecbto = r.retCancCTe.dhRecbto;
    Cancelado = true;
  }
  protCTe = r.protCTe;
  XMLprotCTe = r.XMLprotCTe;

  for (const std::string& texto : r.procEventoCTe) {
    auto ev = std::make_unique<TRetEventoCTe>();
    try {
      ev->XmlRetorno = ProcessadoDoEvento(texto);
    } catch (const std::exception& e) {
      // One unreadable event is logged and left out; the remaining events and the situation itself
      // are still processed.
      RegistrarLog(std::string("Evento ilegível na consulta: ") + e.what(), false);
      continue;
    }
    (void)ev->LerXml();
    for (int32_t i = 0; i < ev->retEvento.Count(); ++i) {
      const TRetInfEvento& ri = ev->retEvento[i].RetInfEvento;
      // Other kinds of event, and cancellations without a registered status, are kept in the list
      // but do not mark the CT-e as cancelled.
      if (ri.tpEvento == teCancelamento && TCTeEnvEvento::cStatRegistrado(ri.cStat)) {
        Cancelado = true;
        Protocolo = ri.nProt;
        DhRecbto = ri.dhRegEvento;
        Msg = ri.xMotivo;
      }
    }
    procEventoCTe.push_back(std::move(ev));
  }
  if (!Cancelado && !protCTe.nProt.empty()) {
    Protocolo = protCTe.nProt;
    DhRecbto = protCTe.dhRecbto;
    Msg = protCTe.xMotivo;
  }
  if (TZORoCTe::cStatCancelado(cStat)) Cancelado = true;
  // Authorised and cancelled both count as a successful query. With any other status the fields
  // above stay filled for the caller, but no document or file is touched.
  const bool resultado = TZORoCTe::cStatProcessado(cStat) || TZORoCTe::cStatCancelado(cStat);
  if (!resultado) return false;

  bool achou = false;
  for (int32_t i = 0; i < FConhecimentos.Count() && !achou; ++i) {
    Conhecimento& c = FConhecimentos.Items(i);
    if (c.NumID() != FCTeChave) continue;
    achou = true;
    AtualizarDocumento(c);
  }
  // Events are saved for a loaded document of this key, or when no document is loaded at all. If
  // documents are loaded but none has the key, nothing is written.
  if (ExtrairEventos && (achou || FConhecimentos.Count() == 0)) GravarEventos();
  return true;
}

// Copies the protocol, compares digests, builds the processed XML, checks its signature and only
// then replaces the document's XML and writes files. From the digest check on, a failure is left
// in AvisoAutorizacao and does not change the result of the query.
void TCTeConsulta::AtualizarDocumento(Conhecimento& c) {
  // Only an authorisation protocol of this very key goes into the document:
  // a cancellation's number and time stay in the query's own fields.
  if (!TZORoCTe::cStatProcessado(protCTe.cStat) || ChaveAcessoSemPrefixo(protCTe.chDFe) != FCTeChave) {
    // The rest of procCTe stays as it was; a zero status does not overwrite the one the document
    // has.
    if (protCTe.cStat != 0) c.CTe().procCTe.cStat = protCTe.cStat;
    return;
  }
  TProcCTe& destino = c.CTe().procCTe;
  destino.cStat = protCTe.cStat;
  destino.tpAmb = protCTe.tpAmb;
  destino.verAplic = protCTe.verAplic;
  destino.chCTe = protCTe.chDFe;
  destino.dhRecbto = protCTe.dhRecbto;
  destino.nProt = protCTe.nProt;
  destino.digVal = protCTe.digVal;
  destino.xMotivo = protCTe.xMotivo;
  // The warning speaks of this protocol only: what an earlier reply left is
  // replaced by what this query finds.
  c.AvisoAutorizacao.clear();

  const std::string digestDoc = c.CTe().signature.DigestValue;
  // The comparison needs both digests: if either is empty, the document goes on to the next step.
  if (ConfiguracoesCTe().Geral().ValidarDigest && !protCTe.digVal.empty() && !digestDoc.empty() &&
      protCTe.digVal != digestDoc) {
    // Recorded, but no processed document joins a protocol to an XML the
    // authority did not authorise.
    c.AvisoAutorizacao = "DigestValue do documento " + c.NumID() + " não confere.";
    return;
  }
  try {
    TProcCTe proc;
    // The signed XML becomes a child inside the processed document, and an XML declaration is not
    // allowed there.
    proc.XML_CTe = RemoverDeclaracaoXml(c.XMLAssinado());
    proc.XML_prot = XMLprotCTe;
    proc.Versao = VersaoServico;
    CopiarConfigParaOpcoes(proc.Gerador->Opcoes);
    if (!proc.GerarXML() || proc.Gerador->ArquivoFormatoXML.empty()) {
      c.AvisoAutorizacao = "Documento processado (cteProc) não gerado.";
      return;
    }
    const std::string processado = proc.Gerador->ArquivoFormatoXML;
    std::string erro;
    // The signature is checked on the assembled text, the same one that is stored and saved, so a
    // change made while joining the parts is caught before it replaces the original.
    if (!FPCTe.SSL().VerificarAssinatura(processado, erro, "infCte")) {
      c.AvisoAutorizacao = "Documento processado (cteProc) com assinatura inválida, não gravado: " + erro;
      return;
    }
    // Must precede the saving below, which writes XMLOriginal to the document's existing file.
    c.SetXMLOriginal(processado);

    RetCTeDFe.clear();
    // RetCTeDFe is built only when the reply has events; left empty, it also means that no
    // "-CTeDFe.xml" file is written.
    if (!procEventoCTe.empty()) {
      auto doc = xmlcte::LerDocumento(processado, "Documento processado");
      std::string eventos;
      for (const auto& e : procEventoCTe) {
        auto ev = xmlcte::LerDocumento(e->XmlRetorno, "Evento da consulta");
        // Each event's children are put into a new wrapper carrying the reply's version. Two
        // events give one procCTe followed by two procEventoCTe, all inside CTeDFe.
        eventos += "<procEventoCTe versao=\"" + versao + "\">" + ConteudoElementos(ev->Root()) + "</procEventoCTe>";
      }
      RetCTeDFe = "<CTeDFe><procCTe versao=\"" + versao + "\">" + ConteudoElementos(doc->Root()) + "</procCTe>" +
                  eventos + "</CTeDFe>";
      (void)xmlcte::LerDocumento(RetCTeDFe, "CT-e com eventos");
    }

    auto& a = ConfiguracoesCTe().Arquivos();
    if (a.Salvar && (!a.SalvarApenasCTeProcessados || c.Processado())) {
      // The folder date is either the emission date or today, so the same CT-e queried on
      // different days may go to different folders.
      const vx::TDateTime data = a.EmissaoPathCTe ? c.CTe().ide.dhEmi : vx::TDateTime(vx::TDayCount::Now());
      const std::string pasta = IncluirBarraFinal(a.GetPathCTe(data, c.CTe().emit.CNPJ, c.CTe().emit.IE, 0));
      if (!RetCTeDFe.empty()) (void)FPCTe.Gravar(FCTeChave + "-CTeDFe.xml", RetCTeDFe, pasta, true);
      std::string gravado;
      std::error_code ec;
      // A document that came from an existing file is updated in place. The error_code form keeps
      // a failed check from throwing; it then counts as no file.
      if (!c.NomeArq.empty() && fs::exists(c.NomeArq, ec)) {
        (void)FPCTe.Gravar(c.NomeArq, c.XMLOriginal(), "", true);
        gravado = c.NomeArq;
      }
      // Writes the standard file too unless it is the one just updated. With no file updated,
      // gravado is empty and any computed name leads to a save.
      if (c.CalcularNomeArquivoCompleto() != gravado) (void)c.GravarXML();
    }
  } catch (const std::exception& e) {
    c.AvisoAutorizacao = std::string("Documento processado (cteProc) não gravado: ") + e.what();
  }
}

void TCTeConsulta::GravarEventos() {
  auto& a = ConfiguracoesCTe().Arquivos();
  if (!a.SalvarEvento) return;
  for (const auto& e : procEventoCTe) {
    const TInfEvento& ev = e->InfEvento;
    // Names come from the reply: only an Id of the expected form names a file.
    const std::string nome = TCTeEnvEvento::NomeArquivoProcEvento(ev.Id);
    if (nome.empty()) {
      RegistrarLog("Evento da consulta com Id fora do formato, não gravado: " + ev.Id.substr(0, 80), false);
      continue;
    }
    // The try is inside the loop so that one event that cannot be written does not stop the
    // others.
    try {
      // The folder follows the event's own kind, author and date, not those of the CT-e; the state
      // registration is passed empty.
      const std::string pasta = IncluirBarraFinal(a.GetPathEvento(ev.tpEvento, ev.CNPJ, "", ev.dhEvento));
      (void)FPCTe.Gravar(nome, e->XmlRetorno, pasta, true);
    } catch (const std::exception& x) {
      RegistrarLog(std::string("Evento da consulta não gravado: ") + x.what(), false);
    }
  }
}

std::string TCTeConsulta::GerarMensagemLog() {
  return "Versão Layout: " + versao + " \r\nIdentificador: " + FCTeChave + " \r\nAmbiente: " + TpAmbParaTexto(TpAmb) +
         " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + std::to_string(cStat) +
         " \r\nStatus Descrição: " + XMotivo + " \r\nUF: " + (cUF ? CodigoUFParaSigla(cUF) : "") +
         " \r\nChave Acesso: " + FCTeChave + " \r\nRecebimento: " + resposta::DataHoraLog(DhRecbto) +
         " \r\nProtocolo: " + Protocolo + " \r\nDigest Value: " + protCTe.digVal + " \r\n";
}

// The exception's own text is not part of this message.
std::string TCTeConsulta::GerarMensagemErro(const std::exception&) {
  return "WebService Consulta Protocolo:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace cte
