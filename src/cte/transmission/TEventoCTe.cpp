// Event request writer: the document frame, the identification and the
// group of each event kind.
#include "cte/transmission/TEventoCTe.h"

#include <cstdio>

#include "cte/model/ConversaoCTe.h"
#include "cte/model/ConversaoCTeServicos.h"
#include "cte/transmission/EventoException.h"
#include "dfe/codes/ConversaoLegada.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/core/VerificacoesDFe.h"
#include "dfe/util/FusoHorario.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"
#include "dfe/util/Valores.h"
#include "cte/transmission/XmlCTe.h"

namespace cte {

using namespace dfe;

namespace {
}

TEventoCTe::TEventoCTe() { (void)Opcoes(); }

TEventoCTe::~TEventoCTe() = default;

std::unique_ptr<TZORoXmlWriterOptions> TEventoCTe::CriarOpcoes() { return std::make_unique<TZORoXmlWriterOptions>(); }

// Replaces the whole list by copies. Assigning the list to itself returns early, because Clear
// would otherwise destroy the items about to be copied.
void TEventoCTe::SetEvento(const TInfEventoCollection& outra) {
  if (&outra == &evento_) return;
  evento_.Clear();
  // Copies, so that the two lists never free the same event.
  for (int32_t i = 0; i < outra.Count(); ++i) CopiarItem(outra[i], evento_.New());
}

// Copies field by field, so a field added to the event or its details must be added here too or
// SetEvento loses it. The target has to be a new item: the infGTV, infEspecie and infEntrega lists
// are appended to and not cleared first.
void TEventoCTe::CopiarItem(const TInfEventoCollectionItem& o, TInfEventoCollectionItem& n) {
  n.InfEvento.Id = o.InfEvento.Id;
  n.InfEvento.tpAmb = o.InfEvento.tpAmb;
  n.InfEvento.CNPJ = o.InfEvento.CNPJ;
  // Takes the stored code and not the result of cOrgao(), so the copy holds what was set on the
  // source.
  n.InfEvento.SetcOrgao(o.InfEvento.cOrgaoArmazenado());
  n.InfEvento.chCTe = o.InfEvento.chCTe;
  n.InfEvento.dhEvento = o.InfEvento.dhEvento;
  n.InfEvento.tpEvento = o.InfEvento.tpEvento;
  n.InfEvento.nSeqEvento = o.InfEvento.nSeqEvento;
  n.InfEvento.versaoEvento = o.InfEvento.versaoEvento;
  const TDetEvento& od = o.InfEvento.detEvento;
  TDetEvento& nd = n.InfEvento.detEvento;
  nd.descEvento = od.descEvento; nd.nProt = od.nProt; nd.xJust = od.xJust; nd.xOBS = od.xOBS;
  nd.vICMS = od.vICMS; nd.vICMSST = od.vICMSST; nd.vTPrest = od.vTPrest; nd.vCarga = od.vCarga;
  nd.toma = od.toma; nd.UF = od.UF; nd.CNPJCPF = od.CNPJCPF; nd.IE = od.IE; nd.modal = od.modal;
  nd.UFIni = od.UFIni; nd.UFFim = od.UFFim; nd.tpCTe = od.tpCTe; nd.dhEmi = od.dhEmi;
  nd.xRegistro = od.xRegistro; nd.nDoc = od.nDoc;
  nd.SetinfCorrecao(od.infCorrecao());
  // The setter ignores its argument and stores the fixed conditions. It is called only when the
  // source has some, so that an event without them stays without them in the copy.
  if (!od.xCondUso().empty()) nd.SetxCondUso("");
  for (int32_t g = 0; g < od.infGTV.Count(); ++g) {
    const TInfGTVCollectionItem& og = od.infGTV[g];
    TInfGTVCollectionItem& ng = nd.infGTV.New();
    ng.nDoc = og.nDoc; ng.id = og.id; ng.serie = og.serie; ng.subserie = og.subserie; ng.dEmi = og.dEmi;
    ng.nDV = og.nDV; ng.qCarga = og.qCarga; ng.rem = og.rem; ng.dest = og.dest; ng.placa = og.placa;
    ng.UF = og.UF; ng.RNTRC = og.RNTRC;
    for (int32_t e = 0; e < og.infEspecie.Count(); ++e) ng.infEspecie.New() = og.infEspecie[e];
  }
  nd.dhEntrega = od.dhEntrega; nd.xNome = od.xNome; nd.latitude = od.latitude; nd.longitude = od.longitude;
  nd.hashEntrega = od.hashEntrega; nd.dhHashEntrega = od.dhHashEntrega;
  for (int32_t e = 0; e < od.infEntrega.Count(); ++e) nd.infEntrega.New() = od.infEntrega[e];
  nd.nProtCE = od.nProtCE; nd.dhTentativaEntrega = od.dhTentativaEntrega; nd.nTentativa = od.nTentativa;
  nd.tpMotivo = od.tpMotivo; nd.xJustMotivo = od.xJustMotivo; nd.hashTentativaEntrega = od.hashTentativaEntrega;
  nd.dhHashTentativaEntrega = od.dhHashTentativaEntrega; nd.nProtIE = od.nProtIE; nd.MDFe = od.MDFe;
  nd.emit = od.emit; nd.cUFTransito = od.cUFTransito; nd.cUnidFiscal = od.cUnidFiscal;
  nd.xUnidFiscal = od.xUnidFiscal; nd.dhPass = od.dhPass; nd.CPFFunc = od.CPFFunc; nd.xFunc = od.xFunc;
  nd.tpTransm = od.tpTransm; nd.tpSentido = od.tpSentido; nd.placa = od.placa; nd.chMDFe = od.chMDFe;
  nd.SegCodBarras = od.SegCodBarras; nd.pgto = od.pgto; nd.nProtVincPgto = od.nProtVincPgto;
  n.signature = o.signature;
  n.RetInfEvento = o.RetInfEvento;
  n.XML = o.XML;
}

// Takes ownership of the node and skips a null one. Writers can therefore return null for an
// element that is to be left out, as GerarIE does, and callers need no test of their own.
void TEventoCTe::Anexar(TZORoXmlNode& pai, No no) {
  if (no) pai.AppendChild(std::move(no));
}

// Adds the nodes as direct children of pai, in list order and with no element around them;
// repeated groups such as infCorrecao rely on this.
void TEventoCTe::Anexar(TZORoXmlNode& pai, Nos nos) {
  for (No& no : nos) Anexar(pai, std::move(no));
}

TEventoCTe::No TEventoCTe::Grupo(const char* tag) { return CriarElemento(tag); }

// The offset is that of det.UF at the given moment, so UF must be filled even for event kinds that
// do not write it, such as the proof of delivery. The fields using this are declared with 25
// characters: 19 for yyyy-mm-ddThh:mm:ss and 6 for an offset like -03:00.
std::string TEventoCTe::DataHoraComFuso(vx::TDateTime v, const TDetEvento& det) const {
  return DataHoraParaIso(v) + ObterFusoHorario(det.UF, v);
}

// Only raises an alert: the callers have already written every item and drop none. With a limit of
// 990, item 991 still reaches the XML and the alert names the tag.
void TEventoCTe::AlertaLimite(int64_t count, int64_t limite, const std::string& tag) {
  if (count > limite)
    wAlerta("#1", tag, "", "Número de ocorrências maior que o máximo permitido - Máximo " + std::to_string(limite));
}

// Builds the document from the first event of the list only, and leaves the text in XmlEnvio. The
// result is true whatever the content: invalid fields show up in ListaDeAlertas, which the caller
// has to look at before sending.
bool TEventoCTe::GerarXml() {
  bool ok = true;
  // Settled before any node is written, because the sequence width in the Id, the taker's tag and
  // two EPEC fields depend on it. An unknown version is handled as 2.00, while the versao
  // attributes still carry the text as given.
  VersaoDF = TextoParaVersaoCTe(ok, Versao);
  if (!ok) VersaoDF = ve200;
  // Alerts and document are emptied so that a second call on the same object does not add to the
  // results of the first.
  ListaDeAlertas().clear();
  Document().Clear();

  No raiz = CriarElemento("eventoCTe");
  // The namespace is set on the root with an empty prefix, making it the default one for the
  // elements below.
  raiz->SetNamespace(kNamespaceCTe, "");
  raiz->SetAttribute("versao", Versao);
  TZORoXmlNode* r = Document().SetRoot(std::move(raiz));

  TInfEventoCollectionItem& item = evento_.Items(0);
  Anexar(*r, GerarInfEvento(0));
  // The signature goes after infEvento, as its sibling, and only when a URI is filled; an event
  // not yet signed is written without it.
  if (!item.signature.URI.empty()) Anexar(*r, GerarNoAssinatura(item.signature));

  // Done last, on the finished text: line breaks are replaced by nothing, so the message ends up
  // on one line.
  XmlEnvio = NormalizarQuebrasDeLinha(Document().Xml(), "");
  return true;
}

// Writes the identification of the event and then its details. It also changes the event: the Id
// is computed here and stored in it, replacing any earlier one.
TEventoCTe::No TEventoCTe::GerarInfEvento(int idx) {
  TInfEvento& ev = evento_[idx].InfEvento;
  char seq[32];
  // Version 4.00 uses three digits for the sequence and the others two, so event 1 ends the Id
  // with "001" or "01".
  std::snprintf(seq, sizeof seq, VersaoDF == ve400 ? "%.3d" : "%.2d", ev.nSeqEvento);
  ev.Id = "ID" + ev.TipoEvento() + ChaveAcessoSemPrefixo(ev.chCTe) + seq;
  // 54 is the length with a two-digit sequence: 2 for "ID", 6 for the event type, 44 for the key
  // and 2 for the sequence. A key with characters missing is the usual way to fall below it.
  if (ev.Id.size() < 54) wAlerta("HP07", "ID", "", "ID de Evento inválido");

  No no = CriarElemento("infEvento");
  no->SetAttribute("Id", ev.Id);
  Anexar(*no, GerarNo(tcInt, "HP08", "cOrgao", 1, 2, 1, ev.cOrgao()));
  Anexar(*no, GerarNo(tcStr, "HP09", "tpAmb", 1, 1, 1, TpAmbParaTexto(ev.tpAmb), "Identificação do Ambiente"));

  // Punctuation is dropped but letters are kept, as a CNPJ may contain them. A masked CNPJ of 18
  // characters comes down to 14.
  std::string autor = FiltrarLetrasDigitosMaiusculas(ev.CNPJ);
  // With no author given, the issuer's document inside the access key is used, so chCTe must be
  // filled by then.
  if (utf8::Aparar(autor).empty()) autor = ChaveAcessoCNPJCPF(ev.chCTe);
  // Exactly 14 characters make a CNPJ; every other length is written as CPF, where the check below
  // raises an alert if it is not a valid one.
  if (autor.size() == 14) {
    Anexar(*no, GerarNo(tcStr, "HP10", "CNPJ", 14, 14, 1, autor, "CNPJ(MF)"));
    if (!CNPJValido(autor)) wAlerta("HP10", "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
  } else {
    Anexar(*no, GerarNo(tcStr, "HP11", "CPF", 11, 11, 1, autor, "CPF"));
    if (!CPFValido(autor)) wAlerta("HP11", "CPF", "CPF", "Conteúdo inválido");
  }
  Anexar(*no, GerarNo(tcStr, "HP12", "chCTe", 44, 44, 1, ev.chCTe, "Chave do DFe"));
  if (!ChaveAcessoValida(ev.chCTe)) wAlerta("HP12", "chCTe", "", "Chave de CT-e inválida");
  // Fixed form whatever the process's date settings: the authority reads ISO text.
  const std::string dh = DataHoraParaIso(ev.dhEvento) + ObterFusoHorario(CodigoUFParaSigla(ev.cOrgao()), ev.dhEvento);
  Anexar(*no, GerarNo(tcStr, "HP13", "dhEvento", 1, 50, 1, dh));
  Anexar(*no, GerarNo(tcInt, "HP14", "tpEvento", 6, 6, 1, ev.TipoEvento()));
  Anexar(*no, GerarNo(tcInt, "HP15", "nSeqEvento", 1, 2, 1, ev.nSeqEvento));
  Anexar(*no, GerarDetEvento(idx));
  return no;
}

// Chooses the group by event kind; idx is passed on so that each writer reads the same event. A
// kind with no case here gets a detEvento holding just its versaoEvento, with no exception and no
// alert, so a new kind needs both a writer and a case.
TEventoCTe::No TEventoCTe::GerarDetEvento(int idx) {
  No no = CriarElemento("detEvento");
  no->SetAttribute("versaoEvento", Versao);
  switch (evento_[idx].InfEvento.tpEvento) {
    case teCCe: Anexar(*no, GerarEvCCeCTe(idx)); break;
    case teCancelamento: Anexar(*no, GerarEvCancCTe(idx)); break;
    case teEPEC: Anexar(*no, GerarEvEPECCTe(idx)); break;
    case teMultiModal: Anexar(*no, GerarEvRegMultimodal(idx)); break;
    case teGTV: Anexar(*no, GerarEvGTV(idx)); break;
    case teComprEntrega: Anexar(*no, GerarEvCECTe(idx)); break;
    case teCancComprEntrega: Anexar(*no, GerarEvCancCECTe(idx)); break;
    case teInsucessoEntregaCTe: Anexar(*no, GerarEvIECTe(idx)); break;
    case teCancInsucessoEntregaCTe: Anexar(*no, GerarEvCancIECTe(idx)); break;
    case teVinculoPgto: Anexar(*no, GerarEvVincPgto(idx)); break;
    case teCancVinculoPgto: Anexar(*no, GerarEvCancVincPgto(idx)); break;
    case tePrestDesacordo: Anexar(*no, GerarEvPrestDesacordo(idx)); break;
    case teCancPrestDesacordo: Anexar(*no, GerarEvCancPrestDesacordo(idx)); break;
    default: break;
  }
  return no;
}

// The corrections sit directly between the description and the conditions of use. The latter are
// taken from the event as stored, so SetxCondUso must have been called beforehand for the text to
// appear.
TEventoCTe::No TEventoCTe::GerarEvCCeCTe(int idx) {
  const TInfEvento& ev = evento_[idx].InfEvento;
  No no = Grupo("evCCeCTe");
  Anexar(*no, GerarNo(tcStr, "HP19", "descEvento", 4, 60, 1, ev.DescEvento()));
  Anexar(*no, GerarInfCorrecao(idx));
  Anexar(*no, GerarNo(tcStr, "HP20a", "xCondUso", 1, 5000, 1, ev.detEvento.xCondUso()));
  return no;
}

// Returns one infCorrecao per correction, in list order, for the caller to attach. An empty list
// gives no nodes and no alert.
TEventoCTe::Nos TEventoCTe::GerarInfCorrecao(int idx) {
  const TInfCorrecaoCollection& lista = evento_[idx].InfEvento.detEvento.infCorrecao();
  Nos nos;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    const TInfCorrecaoCollectionItem& c = lista[i];
    No no = CriarElemento("infCorrecao");
    Anexar(*no, GerarNo(tcStr, "EP04", "grupoAlterado", 1, 20, 1, c.grupoAlterado));
    Anexar(*no, GerarNo(tcStr, "EP05", "campoAlterado", 1, 20, 1, c.campoAlterado));
    Anexar(*no, GerarNo(tcStr, "EP06", "valorAlterado", 1, 500, 1, c.valorAlterado));
    Anexar(*no, GerarNo(tcInt, "EP07", "nroItemAlterado", 2, 2, 0, c.nroItemAlterado));
    nos.push_back(std::move(no));
  }
  AlertaLimite(lista.Count(), 990, "infCorrecao");
  return nos;
}

// nProt is the protocol of the document being cancelled, declared with exactly 15 characters, and
// the justification must have 15 to 255.
TEventoCTe::No TEventoCTe::GerarEvCancCTe(int idx) {
  const TInfEvento& ev = evento_[idx].InfEvento;
  No no = Grupo("evCancCTe");
  Anexar(*no, GerarNo(tcStr, "EP02", "descEvento", 4, 60, 1, ev.DescEvento()));
  Anexar(*no, GerarNo(tcStr, "EP03", "nProt", 15, 15, 1, ev.detEvento.nProt));
  Anexar(*no, GerarNo(tcStr, "EP04", "xJust", 15, 255, 1, ev.detEvento.xJust));
  return no;
}

// Summarizes a document issued in contingency: values, taker, modal and the two end states.
// Invalid states are still written and raise an alert, so the caller sees every problem in one
// run.
TEventoCTe::No TEventoCTe::GerarEvEPECCTe(int idx) {
  const TInfEvento& ev = evento_[idx].InfEvento;
  const TDetEvento& det = ev.detEvento;
  No no = Grupo("evEPECCTe");
  Anexar(*no, GerarNo(tcStr, "EP02", "descEvento", 4, 60, 1, ev.DescEvento()));
  Anexar(*no, GerarNo(tcStr, "EP04", "xJust", 15, 255, 1, det.xJust));
  // Money is written even when 0: the EPEC group requires every value.
  Anexar(*no, GerarNo(tcDe2, "EP05", "vICMS", 1, 15, 1, det.vICMS, "Valor do ICMS"));
  Anexar(*no, GerarNo(tcDe2, "EP05", "vICMSST", 1, 15, 1, det.vICMSST, "Valor do ICMS"));
  Anexar(*no, GerarNo(tcDe2, "EP06", "vTPrest", 1, 15, 1, det.vTPrest, "Valor total da prestação do serviço"));
  Anexar(*no, GerarNo(tcDe2, "EP07", "vCarga", 1, 15, 1, det.vCarga, "Valor total da mercadoria"));
  // The taker's group goes in the middle of the values and the route, since nodes appear in the
  // order they are attached.
  Anexar(*no, GerarToma4Evento(idx));
  Anexar(*no, GerarNo(tcStr, "EP14", "modal", 2, 2, 1, TpModalParaTexto(det.modal), "Tipo de Modal"));
  Anexar(*no, GerarNo(tcStr, "EP15", "UFIni", 2, 2, 1, det.UFIni, "Sigla da UF"));
  if (!UFValida(det.UFIni)) wAlerta("EP15", "UFIni", "Sigla da UF", "Conteúdo inválido");
  Anexar(*no, GerarNo(tcStr, "EP16", "UFFim", 2, 2, 1, det.UFFim, "Sigla da UF"));
  if (!UFValida(det.UFFim)) wAlerta("EP16", "UFFim", "Sigla da UF", "Conteúdo inválido");
  // These two fields exist from 3.00 on. A version that could not be read counts as 2.00 and
  // leaves them out. The type is written as 0 whatever det.tpCTe holds.
  if (VersaoDF == ve300 || VersaoDF == ve400) {
    Anexar(*no, GerarNo(tcStr, "EP17", "tpCTe", 1, 1, 1, "0", "Tipo do Conhecimento"));
    Anexar(*no, GerarNo(tcStr, "EP18", "dhEmi", 25, 25, 1, DataHoraComFuso(det.dhEmi, det), "Data de emissão"));
  }
  return no;
}

// An empty registration returns null, which Anexar skips, so the element is absent instead of
// empty.
TEventoCTe::No TEventoCTe::GerarIE(const std::string& ie, const std::string& uf, const char* id) {
  if (ie.empty()) return nullptr;
  // The word ISENTO is kept as text, since filtering digits would leave nothing of it. Any other
  // value loses its punctuation: "12.345-6" becomes "123456".
  const std::string valor = utf8::Aparar(ie) == "ISENTO" ? ie : FiltrarDigitos(ie);
  No no = GerarNo(tcStr, id, "IE", 0, 14, 0, valor, "Inscrição Estadual");
  // The check needs the state because each one has its own rule for the registration. It gets the
  // value as typed, not the filtered one, and a failure is only an alert.
  if (!InscricaoEstadualValida(ie, uf)) wAlerta(id, "IE", "Inscrição Estadual", "Conteúdo inválido");
  return no;
}

TEventoCTe::No TEventoCTe::GerarToma4Evento(int idx) {
  const TDetEvento& det = evento_[idx].InfEvento.detEvento;
  // The group's name changed with the layout: toma04 in 2.00 and toma4 in the later versions.
  No no = Grupo(VersaoDF == ve200 ? "toma04" : "toma4");
  Anexar(*no, GerarNo(tcStr, "EP09", "toma", 1, 1, 1, TomadorParaTexto(det.toma), "Tomador do Serviço"));
  Anexar(*no, GerarNo(tcStr, "EP10", "UF", 2, 2, 1, det.UF, "Sigla da UF"));
  if (!UFValida(det.UF)) wAlerta("EP10", "UF", "Sigla da UF", "Conteúdo inválido");
  Anexar(*no, GerarNoCNPJCPF("EP11", "EP12", det.CNPJCPF, true, true));
  Anexar(*no, GerarIE(det.IE, det.UF, "EP13"));
  return no;
}

TEventoCTe::No TEventoCTe::GerarEvRegMultimodal(int idx) {
  const TInfEvento& ev = evento_[idx].InfEvento;
  No no = Grupo("evRegMultimodal");
  Anexar(*no, GerarNo(tcStr, "HP19", "descEvento", 4, 60, 1, ev.DescEvento()));
  Anexar(*no, GerarNo(tcStr, "EP03", "xRegistro", 15, 1000, 1, ev.detEvento.xRegistro));
  Anexar(*no, GerarNo(tcStr, "EP04", "nDoc", 1, 43, 0, ev.detEvento.nDoc));
  return no;
}

// The indicator is fixed at 1, because sending this event is itself the statement of disagreement;
// only the remark varies.
TEventoCTe::No TEventoCTe::GerarEvPrestDesacordo(int idx) {
  const TInfEvento& ev = evento_[idx].InfEvento;
  No no = Grupo("evPrestDesacordo");
  Anexar(*no, GerarNo(tcStr, "EP02", "descEvento", 4, 60, 1, ev.DescEvento()));
  Anexar(*no, GerarNo(tcStr, "EP03", "indDesacordoOper", 1, 1, 1, "1"));
  Anexar(*no, GerarNo(tcStr, "EP04", "xObs", 15, 255, 1, ev.detEvento.xOBS));
  return no;
}

// Here nProt means the protocol of the disagreement event being cancelled, not that of the CT-e,
// and is written as nProtEvPrestDes.
TEventoCTe::No TEventoCTe::GerarEvCancPrestDesacordo(int idx) {
  const TInfEvento& ev = evento_[idx].InfEvento;
  No no = Grupo("evCancPrestDesacordo");
  Anexar(*no, GerarNo(tcStr, "EP02", "descEvento", 4, 60, 1, ev.DescEvento()));
  Anexar(*no, GerarNo(tcStr, "EP03", "nProtEvPrestDes", 1, 15, 1, ev.detEvento.nProt));
  return no;
}

TEventoCTe::No TEventoCTe::GerarEvGTV(int idx) {
  const TInfEvento& ev = evento_[idx].InfEvento;
  No no = Grupo("evGTV");
  Anexar(*no, GerarNo(tcStr, "EP02", "descEvento", 4, 60, 1, ev.DescEvento()));
  Anexar(*no, GerarInfGTV(idx));
  return no;
}

// Writes one infGTV per entry, each with its own species, sender and recipient. The inner writers
// receive both the event index and the entry index and look the entry up again, so the list must
// not change meanwhile.
TEventoCTe::Nos TEventoCTe::GerarInfGTV(int idx) {
  const TInfGTVCollection& lista = evento_[idx].InfEvento.detEvento.infGTV;
  Nos nos;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    const TInfGTVCollectionItem& g = lista[i];
    No no = CriarElemento("infGTV");
    Anexar(*no, GerarNo(tcStr, "EP04", "nDoc", 20, 20, 1, g.nDoc));
    Anexar(*no, GerarNo(tcStr, "EP05", "id", 20, 20, 1, g.id));
    Anexar(*no, GerarNo(tcStr, "EP06", "serie", 3, 3, 0, g.serie));
    Anexar(*no, GerarNo(tcStr, "EP07", "subserie", 3, 3, 0, g.subserie));
    Anexar(*no, GerarNo(tcDat, "EP08", "dEmi", 10, 10, 1, g.dEmi));
    Anexar(*no, GerarNo(tcInt, "EP09", "nDV", 1, 1, 1, g.nDV));
    Anexar(*no, GerarNo(tcDe4, "EP10", "qCarga", 1, 15, 1, g.qCarga));
    Anexar(*no, GerarInfEspecieEvento(idx, i));
    Anexar(*no, GerarRemEvento(idx, i));
    Anexar(*no, GerarDestEvento(idx, i));
    Anexar(*no, GerarNo(tcStr, "EP26", "placa", 7, 7, 0, g.placa));
    Anexar(*no, GerarNo(tcStr, "EP27", "UF", 2, 2, 0, g.UF));
    Anexar(*no, GerarNo(tcStr, "EP28", "RNTRC", 6, 8, 0, g.RNTRC));
    nos.push_back(std::move(no));
  }
  AlertaLimite(lista.Count(), 990, "infGTV");
  return nos;
}

// Here item is the position in infGTV and i the position among that entry's species; the two must
// not be swapped.
TEventoCTe::Nos TEventoCTe::GerarInfEspecieEvento(int idx, int item) {
  const TInfEspecieCollection& lista = evento_[idx].InfEvento.detEvento.infGTV[item].infEspecie;
  Nos nos;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    No no = CriarElemento("infEspecie");
    Anexar(*no, GerarNo(tcStr, "EP12", "tpEspecie", 1, 1, 1, EspecieParaTexto(lista[i].tpEspecie)));
    Anexar(*no, GerarNo(tcDe2, "EP13", "vEspecie", 1, 15, 0, lista[i].vEspecie));
    nos.push_back(std::move(no));
  }
  return nos;
}

// Shared by sender and recipient, which have the same fields in the same order. Only the tag and
// the field ids differ, and those ids are what an alert shows, so they must match the tag.
TEventoCTe::No TEventoCTe::GerarParte(const char* tag, const TInfRemDest& p, const char* idCNPJ, const char* idCPF,
                                      const char* idIE, const char* idUF, const char* idNome) {
  No no = Grupo(tag);
  Anexar(*no, GerarNoCNPJCPF(idCNPJ, idCPF, p.CNPJCPF, true, true));
  Anexar(*no, GerarIE(p.IE, p.UF, idIE));
  Anexar(*no, GerarNo(tcStr, idUF, "UF", 2, 2, 1, p.UF));
  Anexar(*no, GerarNo(tcStr, idNome, "xNome", 2, 60, 1, p.xNome));
  return no;
}

TEventoCTe::No TEventoCTe::GerarRemEvento(int idx, int item) {
  return GerarParte("rem", evento_[idx].InfEvento.detEvento.infGTV[item].rem, "EP15", "EP16", "EP17", "EP18", "EP19");
}

TEventoCTe::No TEventoCTe::GerarDestEvento(int idx, int item) {
  return GerarParte("dest", evento_[idx].InfEvento.detEvento.infGTV[item].dest, "EP21", "EP22", "EP23", "EP24",
                    "EP25");
}

// Elements come out in the order of these calls and not in that of their ids: dhEntrega (EP05)
// precedes nDoc (EP04). Both date fields take their offset from det.UF.
TEventoCTe::No TEventoCTe::GerarEvCECTe(int idx) {
  const TInfEvento& ev = evento_[idx].InfEvento;
  const TDetEvento& det = ev.detEvento;
  No no = Grupo("evCECTe");
  Anexar(*no, GerarNo(tcStr, "EP02", "descEvento", 4, 60, 1, ev.DescEvento()));
  Anexar(*no, GerarNo(tcStr, "EP03", "nProt", 15, 15, 1, det.nProt));
  Anexar(*no, GerarNo(tcStr, "EP05", "dhEntrega", 25, 25, 1, DataHoraComFuso(det.dhEntrega, det), "Data de emissão"));
  Anexar(*no, GerarNo(tcStr, "EP04", "nDoc", 2, 20, 1, det.nDoc));
  Anexar(*no, GerarNo(tcStr, "EP06", "xNome", 2, 60, 1, det.xNome));
  Anexar(*no, GerarNo(tcDe6, "EP07", "latitude", 1, 10, 0, det.latitude));
  Anexar(*no, GerarNo(tcDe6, "EP08", "longitude", 1, 11, 0, det.longitude));
  Anexar(*no, GerarNo(tcStr, "EP09", "hashEntrega", 28, 28, 1, det.hashEntrega));
  Anexar(*no, GerarNo(tcStr, "EP10", "dhHashEntrega", 25, 25, 1, DataHoraComFuso(det.dhHashEntrega, det),
                      "Data de emissão"));
  Anexar(*no, GerarInfEntrega(idx));
  return no;
}

// Used by both the proof of delivery and the failed delivery, which share the infEntrega list.
// Each invoice key gets an element of its own, and more than 2000 raise an alert.
TEventoCTe::Nos TEventoCTe::GerarInfEntrega(int idx) {
  const TInfEntregaCollection& lista = evento_[idx].InfEvento.detEvento.infEntrega;
  Nos nos;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    No no = CriarElemento("infEntrega");
    Anexar(*no, GerarNo(tcStr, "EP12", "chNFe", 44, 44, 1, lista[i].chNFe));
    nos.push_back(std::move(no));
  }
  AlertaLimite(lista.Count(), 2000, "infEntrega");
  return nos;
}

// Carries two protocols: nProt and, in nProtCE, that of the proof of delivery being cancelled.
TEventoCTe::No TEventoCTe::GerarEvCancCECTe(int idx) {
  const TInfEvento& ev = evento_[idx].InfEvento;
  No no = Grupo("evCancCECTe");
  Anexar(*no, GerarNo(tcStr, "IP02", "descEvento", 4, 60, 1, ev.DescEvento()));
  Anexar(*no, GerarNo(tcStr, "IP03", "nProt", 15, 15, 1, ev.detEvento.nProt));
  Anexar(*no, GerarNo(tcStr, "IP04", "nProtCE", 15, 15, 1, ev.detEvento.nProtCE));
  return no;
}

TEventoCTe::No TEventoCTe::GerarEvIECTe(int idx) {
  const TInfEvento& ev = evento_[idx].InfEvento;
  const TDetEvento& det = ev.detEvento;
  No no = Grupo("evIECTe");
  Anexar(*no, GerarNo(tcStr, "EP02", "descEvento", 4, 60, 1, ev.DescEvento()));
  Anexar(*no, GerarNo(tcStr, "EP03", "nProt", 15, 15, 1, det.nProt));
  Anexar(*no, GerarNo(tcStr, "EP05", "dhTentativaEntrega", 25, 25, 1, DataHoraComFuso(det.dhTentativaEntrega, det),
                      "Data de emissão"));
  Anexar(*no, GerarNo(tcInt, "EP04", "nTentativa", 3, 3, 0, det.nTentativa));
  Anexar(*no, GerarNo(tcStr, "EP06", "tpMotivo", 1, 1, 1, TipoMotivoParaTexto(det.tpMotivo)));
  // The free text goes with the reason tmOutro alone; for the other reasons a filled xJustMotivo
  // is ignored.
  if (det.tpMotivo == tmOutro) Anexar(*no, GerarNo(tcStr, "EP07", "xJustMotivo", 25, 250, 0, det.xJustMotivo));
  Anexar(*no, GerarNo(tcDe6, "EP08", "latitude", 1, 10, 0, det.latitude));
  Anexar(*no, GerarNo(tcDe6, "EP09", "longitude", 1, 11, 0, det.longitude));
  Anexar(*no, GerarNo(tcStr, "EP10", "hashTentativaEntrega", 28, 28, 0, det.hashTentativaEntrega));
  Anexar(*no, GerarNo(tcStr, "EP11", "dhHashTentativaEntrega", 25, 25, 0,
                      DataHoraComFuso(det.dhHashTentativaEntrega, det)));
  Anexar(*no, GerarInfEntrega(idx));
  return no;
}

// Same shape as the cancellation of a proof of delivery, but the second protocol comes from
// nProtIE.
TEventoCTe::No TEventoCTe::GerarEvCancIECTe(int idx) {
  const TInfEvento& ev = evento_[idx].InfEvento;
  No no = Grupo("evCancIECTe");
  Anexar(*no, GerarNo(tcStr, "IP02", "descEvento", 4, 60, 1, ev.DescEvento()));
  Anexar(*no, GerarNo(tcStr, "IP03", "nProt", 15, 15, 1, ev.detEvento.nProt));
  Anexar(*no, GerarNo(tcStr, "IP04", "nProtIE", 15, 15, 1, ev.detEvento.nProtIE));
  return no;
}

TEventoCTe::No TEventoCTe::GerarEvVincPgto(int idx) {
  const TInfEvento& ev = evento_[idx].InfEvento;
  No no = Grupo("evVincPgto");
  Anexar(*no, GerarNo(tcStr, "EP02", "descEvento", 4, 60, 1, ev.DescEvento()));
  Anexar(*no, GerarNo(tcStr, "EP03", "nProt", 15, 15, 1, ev.detEvento.nProt));
  Anexar(*no, GerarPgtoEvento(ev.detEvento.pgto));
  return no;
}

// nPag and idTransacao are attributes of pgto and the rest are child elements. Both CNPJ fields
// lose their punctuation first: the recipient's is declared with 14 characters and the
// institution's base with 8.
TEventoCTe::No TEventoCTe::GerarPgtoEvento(const Tpgto& pgto) {
  No no = Grupo("pgto");
  no->SetAttribute("nPag", std::to_string(pgto.nPag));
  no->SetAttribute("idTransacao", pgto.idTransacao);
  Anexar(*no, GerarNo(tcStr, "#44", "tpMeioPgto", 2, 2, 1, pgto.tpMeioPgto, "Meio de pagamento utilizado"));
  Anexar(*no, GerarNo(tcStr, "#44", "CNPJReceb", 14, 14, 1, FiltrarLetrasDigitosMaiusculas(pgto.CNPJReceb),
                      "CNPJ do recebedor do pagamento"));
  Anexar(*no, GerarNo(tcStr, "#44", "CNPJBasePSP", 8, 8, 1, FiltrarLetrasDigitosMaiusculas(pgto.CNPJBasePSP),
                      "CNPJ base da instituição financeira"));
  return no;
}

// nProtVincPgto identifies the payment link being undone, while nProt is written exactly as in the
// event that created the link.
TEventoCTe::No TEventoCTe::GerarEvCancVincPgto(int idx) {
  const TInfEvento& ev = evento_[idx].InfEvento;
  No no = Grupo("evCancVincPgto");
  Anexar(*no, GerarNo(tcStr, "EP02", "descEvento", 4, 60, 1, ev.DescEvento()));
  Anexar(*no, GerarNo(tcStr, "EP03", "nProt", 15, 15, 1, ev.detEvento.nProt));
  Anexar(*no, GerarNo(tcStr, "EP04", "nProtVincPgto", 15, 15, 1, ev.detEvento.nProtVincPgto));
  return no;
}

// Some kinds are named by the batch number, so batch 7 with a correction letter gives "7-cce.xml";
// the others use the key of the first event, which must then exist. A kind with no case raises
// EventoException instead of getting a general name.
std::string TEventoCTe::ObterNomeArquivo(TZORoTipoEvento tpEvento) {
  switch (tpEvento) {
    case teCCe: return std::to_string(idLote) + "-cce.xml";
    case teCancelamento:
    case teCancSubst: return std::to_string(idLote) + "-can-eve.xml";
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada: return std::to_string(idLote) + "-man-des.xml";
    case teEPEC: return evento_.Items(0).InfEvento.chCTe + "-ped-epec.xml";
    case tePedProrrog1:
    case tePedProrrog2: return evento_.Items(0).InfEvento.chCTe + "-ped-prorr.xml";
    case teCanPedProrrog1:
    case teCanPedProrrog2: return evento_.Items(0).InfEvento.chCTe + "-can-prorr.xml";
    case teComprEntregaCTe: return evento_.Items(0).InfEvento.chCTe + "-comp-entr.xml";
    case teCancComprEntregaCTe: return evento_.Items(0).InfEvento.chCTe + "-can-entr.xml";
    default: throw EventoException("Obter nome do arquivo de Evento não Implementado!");
  }
}

}  // namespace cte
