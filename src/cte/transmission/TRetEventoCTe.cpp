/*
 * Parses the event text in XmlRetorno and copies it field by field into the event model. LerXml
 * picks the path by the root's local name: a request goes through LerEvento and then LerDetalhe,
 * while each infEvento of a reply goes to LerResultado. A processed event takes both paths, so one
 * reader ends up with the request in InfEvento and the answers in retEvento. Both paths add to the
 * same Alertas list. The small functions at the top do the element lookups and turn values that do
 * not convert into defaults.
 */
#include "cte/transmission/TRetEventoCTe.h"

#include <exception>

#include "cte/model/ConversaoCTe.h"
#include "cte/model/ConversaoCTeServicos.h"
#include "dfe/codes/ConversaoLegada.h"
#include "dfe/xml/TZORoXmlAttribute.h"
#include "dfe/xml/TZORoXmlDocument.h"
#include "dfe/xml/TZORoXmlNode.h"
#include "dfe/xml/XmlBase.h"

namespace cte {

using namespace dfe;

namespace {

// A null parent gives a null child, so lookups can be chained without a check at each step.
const TZORoXmlNode* Filho(const TZORoXmlNode* no, const std::string& nome) {
  return no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome);
}

std::string Texto(const TZORoXmlNode* no, const std::string& nome) {
  return ObterConteudoNo(Filho(no, nome), tcStr).AsString();
}

int32_t Inteiro(const TZORoXmlNode* no, const std::string& nome) {
  return ObterConteudoNo(Filho(no, nome), tcInt).AsInteger();
}

// A value that is still text after the conversion counts as no date and gives a default TDateTime.
// The type defaults to date with time; a caller reading a plain date passes tcDat.
vx::TDateTime DataHora(const TZORoXmlNode* no, const std::string& nome, TZORoTipoCampo tipo = tcDatHor) {
  const TValorCampo v = ObterConteudoNo(Filho(no, nome), tipo);
  return v.IsString() ? vx::TDateTime() : v.AsDateTime();
}

// The caller chooses the number of decimals through tipo. A value that stayed text gives a default
// Currency instead of an error.
vx::Currency Dinheiro(const TZORoXmlNode* no, const std::string& nome, TZORoTipoCampo tipo) {
  const TValorCampo v = ObterConteudoNo(Filho(no, nome), tipo);
  return v.IsString() ? vx::Currency() : v.AsCurrency();
}

// A value that stayed text becomes 0.0, so the caller cannot tell it from a coordinate that really
// is zero.
double Decimal(const TZORoXmlNode* no, const std::string& nome) {
  const TValorCampo v = ObterConteudoNo(Filho(no, nome), tcDe6);
  return v.IsString() ? 0.0 : v.AsDouble();
}

std::string Atributo(const TZORoXmlNode* no, const std::string& nome) {
  return no == nullptr ? std::string() : ObterConteudoAtributo(no->Attributes().Items(nome));
}

// A text the conversion refuses is read as production, the same value the model's fields start
// with.
TZORoTipoAmbiente Ambiente(const TZORoXmlNode* no) {
  bool ok = true;
  const TZORoTipoAmbiente v = TextoParaTpAmb(ok, Texto(no, "tpAmb"));
  return ok ? v : taProducao;
}

// An event code the table lacks, of the schema's form, is kept with an alert.
TCodigo<TZORoTipoEvento> TipoEvento(const TZORoXmlNode* no, std::vector<std::string>& alertas) {
  bool ok = true;
  const std::string texto = Texto(no, "tpEvento");
  TCodigo<TZORoTipoEvento> v = TextoParaCodigoTipoEventoCTe(ok, texto);
  // Nothing removes repeats here: a processed event whose request and one result carry the same
  // unlisted code leaves two alerts.
  if (v.Desconhecido()) alertas.push_back(AlertaCodigoDesconhecido("tpEvento", texto));
  return v;
}

// When the group is absent the party keeps the values it already had.
void LerParte(const TZORoXmlNode* no, TInfRemDest& p) {
  if (no == nullptr) return;
  p.CNPJCPF = ObterCNPJCPFNo(no);
  p.IE = Texto(no, "IE");
  p.UF = Texto(no, "UF");
  p.xNome = Texto(no, "xNome");
}

// Names the element inside detEvento that holds the fields of each kind of event. A kind without a
// case gives null, and LerDetalhe then stops after versaoEvento, so a new kind needs its case here
// before its details are read.
const char* Grupo(TZORoTipoEvento t) {
  switch (t) {
    case teCCe: return "evCCeCTe";
    case teCancelamento: return "evCancCTe";
    case teEPEC: return "evEPECCTe";
    case teMultiModal: return "evRegMultimodal";
    case tePrestDesacordo: return "evPrestDesacordo";
    case teGTV: return "evGTV";
    case teMDFeAutorizado2: return "evCTeAutorizadoMDFe";
    case teComprEntrega: return "evCECTe";
    case teCancComprEntrega: return "evCancCECTe";
    case teCancPrestDesacordo: return "evCancPrestDesacordo";
    case teInsucessoEntregaCTe: return "evIECTe";
    case teCancInsucessoEntregaCTe: return "evCancIECTe";
    case teRegistroPassagemMDFe: return "evCTeRegPassagemAutoMDFe";
    case teVinculoPgto: return "evVincPgto";
    case teCancVinculoPgto: return "evCancVincPgto";
    default: return nullptr;
  }
}

}  // namespace

bool TRetEventoCTe::LerXml() {
  // The limit itself is still accepted: a text of 2,097,152 bytes is parsed, one byte more is
  // refused.
  if (XmlRetorno.empty() || XmlRetorno.size() > kTamanhoMaximo) return false;
  try {
    TZORoXmlDocument doc;
    doc.LoadFromXml(XmlRetorno);
    const TZORoXmlNode* raiz = doc.Root();
    // A document without a root counts as read, with no field changed.
    if (raiz == nullptr) return true;
    const std::string nome = raiz->LocalName();
    if (nome == "procEventoCTe") {
      versao = Atributo(raiz, "versao");
      const TZORoXmlNode* ev = Filho(raiz, "eventoCTe");
      // The event element is accepted under either name, eventoCTe first. A processed event with
      // neither is a failure, although versao has been set by then.
      if (ev == nullptr) ev = Filho(raiz, "evento");
      if (ev == nullptr) return false;
      LerSignatureNo(Filho(ev, "Signature"), signature);
      LerEvento(Filho(ev, "infEvento"));
      // The reply part is optional: without it the event is still read and retEvento gains no
      // item.
      if (const TZORoXmlNode* ret = Filho(raiz, "retEventoCTe"))
        for (const TZORoXmlNode* inf : ret->Childrens().FindAllAnyNs("infEvento")) LerResultado(inf);
    } else if (nome == "retEventoCTe") {
      for (const TZORoXmlNode* inf : raiz->Childrens().FindAllAnyNs("infEvento")) LerResultado(inf);
    } else if (nome == "eventoCTe" || nome == "evento") {
      LerEvento(Filho(raiz, "infEvento"));
      LerSignatureNo(Filho(raiz, "Signature"), signature);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TRetEventoCTe::LerEvento(const TZORoXmlNode* no) {
  if (no == nullptr) return;
  InfEvento.Id = Atributo(no, "Id");
  InfEvento.tpAmb = Ambiente(no);
  InfEvento.SetcOrgao(Inteiro(no, "cOrgao"));
  InfEvento.CNPJ = ObterCNPJCPFNo(no);
  InfEvento.chCTe = Texto(no, "chCTe");
  InfEvento.dhEvento = DataHora(no, "dhEvento");
  // Has to be set before LerDetalhe is called, because that method picks the group element from
  // this value.
  InfEvento.tpEvento = TipoEvento(no, Alertas);
  InfEvento.nSeqEvento = Inteiro(no, "nSeqEvento");
  LerDetalhe(Filho(no, "detEvento"));
}

// One flat read serves all the kinds: each field is looked up whatever the event is, and those its
// group does not carry end up with their empty or fallback value. A filled field is therefore no
// proof of the kind; tpEvento is.
void TRetEventoCTe::LerDetalhe(const TZORoXmlNode* no) {
  if (no == nullptr) return;
  InfEvento.versaoEvento = Atributo(no, "versaoEvento");
  const char* nomeGrupo = Grupo(InfEvento.tpEvento);
  if (nomeGrupo == nullptr) return;
  const TZORoXmlNode* g = Filho(no, nomeGrupo);
  if (g == nullptr) return;
  TDetEvento& d = InfEvento.detEvento;
  bool ok = true;
  d.descEvento = Texto(g, "descEvento");
  d.nProt = Texto(g, "nProt");
  // The cancellation of a disagreement carries the protocol it cancels under
  // a name of its own; without it a stored cancellation would lose it.
  if (d.nProt.empty()) d.nProt = Texto(g, "nProtEvPrestDes");
  d.xJust = Texto(g, "xJust");
  d.vICMS = Dinheiro(g, "vICMS", tcDe2);
  d.vICMSST = Dinheiro(g, "vICMSST", tcDe2);
  d.vTPrest = Dinheiro(g, "vTPrest", tcDe2);
  d.vCarga = Dinheiro(g, "vCarga", tcDe2);
  d.toma = TextoParaTomador(ok, Texto(g, "toma"));
  // An unrecognised taker falls back to tmRemetente, so that value alone does not show that the
  // event named one.
  if (!ok) d.toma = tmRemetente;
  d.UF = Texto(g, "UF");
  d.CNPJCPF = ObterCNPJCPFNo(g);
  d.IE = Texto(g, "IE");
  // The flag is shared by the conversions of this method and is set again before each later one,
  // so that a refused code does not force the fallback on the next field.
  ok = true;
  d.modal = TextoParaTpModal(ok, Texto(g, "modal"));
  if (!ok) d.modal = mdRodoviario;
  d.UFIni = Texto(g, "UFIni");
  d.UFFim = Texto(g, "UFFim");
  d.xOBS = Texto(g, "xOBS");
  // The note is looked up under two spellings; the second counts only when the first gave nothing.
  if (d.xOBS.empty()) d.xOBS = Texto(g, "xObs");
  d.dhEntrega = DataHora(g, "dhEntrega");
  d.nDoc = Texto(g, "nDoc");
  d.xNome = Texto(g, "xNome");
  d.latitude = Decimal(g, "latitude");
  d.longitude = Decimal(g, "longitude");
  d.hashEntrega = Texto(g, "hashEntrega");
  d.dhHashEntrega = DataHora(g, "dhHashEntrega");
  d.nProtCE = Texto(g, "nProtCE");
  d.dhTentativaEntrega = DataHora(g, "dhTentativaEntrega");
  d.nTentativa = Inteiro(g, "nTentativa");
  ok = true;
  d.tpMotivo = TextoParaTipoMotivo(ok, Texto(g, "tpMotivo"));
  if (!ok) d.tpMotivo = tmNaoEncontrado;
  d.xJustMotivo = Texto(g, "xJustMotivo");
  d.hashTentativaEntrega = Texto(g, "hashTentativaEntrega");
  d.dhHashTentativaEntrega = DataHora(g, "dhHashTentativaEntrega");
  d.nProtIE = Texto(g, "nProtIE");

  for (const TZORoXmlNode* c : g->Childrens().FindAll("infCorrecao")) {
    // New appends the item to the list and returns a reference to it, so the fields are filled in
    // place and in document order.
    TInfCorrecaoCollectionItem& item = d.infCorrecao().New();
    item.grupoAlterado = Texto(c, "grupoAlterado");
    item.campoAlterado = Texto(c, "campoAlterado");
    item.valorAlterado = Texto(c, "valorAlterado");
    item.nroItemAlterado = Inteiro(c, "nroItemAlterado");
  }
  for (const TZORoXmlNode* x : g->Childrens().FindAll("infGTV")) {
    TInfGTVCollectionItem& item = d.infGTV.New();
    item.nDoc = Texto(x, "nDoc");
    item.id = Texto(x, "id");
    item.serie = Texto(x, "serie");
    item.subserie = Texto(x, "subserie");
    item.dEmi = DataHora(x, "dEmi", tcDat);
    item.nDV = Inteiro(x, "nDV");
    // A quantity, not money: the Currency reader is used here for its fixed decimals, four in this
    // case.
    item.qCarga = Dinheiro(x, "qCarga", tcDe4);
    item.placa = Texto(x, "placa");
    item.UF = Texto(x, "UF");
    item.RNTRC = Texto(x, "RNTRC");
    for (const TZORoXmlNode* e : x->Childrens().FindAll("infEspecie")) {
      TInfEspecieCollectionItem& esp = item.infEspecie.New();
      // Reset on each pass, so one unknown kind does not turn the following ones into teNumerario.
      ok = true;
      esp.tpEspecie = TextoParaEspecie(ok, Texto(e, "tpEspecie"));
      if (!ok) esp.tpEspecie = teNumerario;
      esp.vEspecie = Dinheiro(e, "vEspecie", tcDe2);
    }
    LerParte(Filho(x, "rem"), item.rem);
    LerParte(Filho(x, "dest"), item.dest);
  }
  for (const TZORoXmlNode* e : g->Childrens().FindAll("infEntrega")) d.infEntrega.New().chNFe = Texto(e, "chNFe");

  // Without this group d.MDFe is left untouched, unlike the plain fields around it, which are
  // overwritten.
  if (const TZORoXmlNode* m = Filho(g, "MDFe")) {
    d.MDFe.chMDFe = Texto(m, "chMDFe");
    ok = true;
    d.MDFe.modal = TextoParaTpModal(ok, Texto(m, "modal"));
    if (!ok) d.MDFe.modal = mdRodoviario;
    d.MDFe.dhEmi = DataHora(m, "dhEmi");
    d.MDFe.nProt = Texto(m, "nProt");
    d.MDFe.dhRecbto = DataHora(m, "dhRecbto");
  }
  LerParte(Filho(g, "emit"), d.emit);
  d.cUFTransito = Inteiro(g, "cUFTransito");
  d.cUnidFiscal = Inteiro(g, "cUnidFiscal");
  d.xUnidFiscal = Texto(g, "xUnidFiscal");
  d.dhPass = DataHora(g, "dhPass");
  d.CPFFunc = Texto(g, "CPFFunc");
  d.xFunc = Texto(g, "xFunc");
  d.tpTransm = Texto(g, "tpTransm");
  d.tpSentido = Texto(g, "tpSentido");
  d.placa = Texto(g, "placa");
  d.SegCodBarras = Texto(g, "SegCodBarras");
  d.chMDFe = Texto(g, "chMDFe");
  d.nProtVincPgto = Texto(g, "nProtVincPgto");
  if (const TZORoXmlNode* p = Filho(g, "pgto")) {
    d.pgto.tpMeioPgto = Texto(p, "tpMeioPgto");
    d.pgto.CNPJReceb = Texto(p, "CNPJReceb");
    d.pgto.CNPJBasePSP = Texto(p, "CNPJBasePSP");
    // The layout carries both as attributes of pgto; child elements of the
    // same names are still taken when a document has them.
    std::string nPag = Atributo(p, "nPag");
    if (nPag.empty()) nPag = Texto(p, "nPag");
    // An empty text is settled as 0 here and never reaches the numeric conversion.
    d.pgto.nPag = nPag.empty() ? 0 : TValorCampo(nPag).AsInteger();
    d.pgto.idTransacao = Atributo(p, "idTransacao");
    if (d.pgto.idTransacao.empty()) d.pgto.idTransacao = Texto(p, "idTransacao");
  }
}

// Appends one result and fills it in place. The node is used without a null check, as the callers
// pass only elements found in their loops.
void TRetEventoCTe::LerResultado(const TZORoXmlNode* no) {
  TRetInfEvento& r = retEvento.New().RetInfEvento;
  r.XML = no->OuterXmlAutonomo();
  r.Id = Atributo(no, "Id");
  r.tpAmb = Ambiente(no);
  r.verAplic = Texto(no, "verAplic");
  r.cOrgao = Inteiro(no, "cOrgao");
  r.cStat = Inteiro(no, "cStat");
  r.xMotivo = Texto(no, "xMotivo");
  r.chCTe = Texto(no, "chCTe");
  r.tpEvento = TipoEvento(no, Alertas);
  r.xEvento = Texto(no, "xEvento");
  r.nSeqEvento = Inteiro(no, "nSeqEvento");
  r.CNPJDest = Texto(no, "CNPJDest");
  r.dhRegEvento = DataHora(no, "dhRegEvento");
  r.nProt = Texto(no, "nProt");
  // The reader's own status mirrors the result read last: after two results with status 135 and
  // then 573, cStat is 573, while each item in retEvento keeps its own.
  tpAmb = r.tpAmb;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
}

}  // namespace cte
