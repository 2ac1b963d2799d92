// Identification, complement, parties and addresses.
#include "cte/model/ConversaoCTe.h"
#include "cte/model/TCTe.h"
#include "cte/model/TCTeXmlReader.h"
#include "dfe/codes/Conversao.h"
#include "dfe/xml/TZORoXmlAttribute.h"

namespace cte {

// Fills the identification, complement and party records of the tree behind cte_ from parsed
// nodes. Ler_Ide copies the fields of ide and then calls the taker readers, where Ler_Toma4 must
// follow Ler_Toma3 because it overwrites the taker code. Ler_Compl hands its sub-groups on and
// calls Ler_Entrega even without a complement, so the delivery state is reset. The party readers
// share one pattern: a null node leaves the party untouched, ObterCNPJCPF supplies the tax number,
// and the address goes to Ler_Endereco or, for the issuer, to Ler_EnderEmit.
void TCTeXmlReader::Ler_Ide(No no) {
  if (no == nullptr) return;
  TIde& ide = cte_->ide;
  bool ok = false;
  ide.cUF = Int(no, "cUF");
  ide.cCT = Int(no, "cCT");
  // The kind of document and the taker depend on these three, so a document
  // without them cannot be read at all.
  ide.CFOP = IntEstrito(Str(no, "CFOP"));
  ide.natOp = Str(no, "natOp");
  ide.modelo = IntEstrito(Str(no, "mod"));
  ide.serie = IntEstrito(Str(no, "serie"));
  // Read leniently, unlike the series above: an ill-formed number gives 0 and an alert instead of
  // an exception.
  ide.nCT = Int(no, "nCT");
  ide.dhEmi = DatHor(no, "dhEmi");
  ide.tpImp = dfe::TextoParaTipoImpressao(Str(no, "tpImp"));
  ide.tpEmis = dfe::TextoParaTipoEmissao(Str(no, "tpEmis"));
  ide.cDV = Int(no, "cDV");
  ide.tpAmb = dfe::TextoParaTipoAmbiente(Str(no, "tpAmb"));
  ide.tpCTe = TextoParaTipoCTe(ok, Str(no, "tpCTe"));
  // The converter is called only when there is text, so an absent procEmi keeps the field's
  // current value. retira and indIEToma below follow the same rule.
  if (std::string t = Str(no, "procEmi"); !t.empty()) ide.procEmi = dfe::TextoParaProcessoEmissao(t);
  ide.verProc = Str(no, "verProc");
  // Always assigned: only the exact text "1" means yes, and an absent element or any other text
  // means no.
  ide.indGlobalizado = Str(no, "indGlobalizado") == "1" ? dfe::tiSim : dfe::tiNao;
  ide.refCTe = Str(no, "refCTE");
  ide.cMunEnv = Int(no, "cMunEnv");
  ide.xMunEnv = Str(no, "xMunEnv");
  ide.UFEnv = Str(no, "UFEnv");
  ide.modal = dfe::TextoParaModal(Str(no, "modal"));
  ide.tpServ = TextoParaTipoServico(ok, Str(no, "tpServ"));
  ide.cMunIni = Int(no, "cMunIni");
  ide.xMunIni = Str(no, "xMunIni");
  ide.UFIni = Str(no, "UFIni");
  ide.cMunFim = Int(no, "cMunFim");
  ide.xMunFim = Str(no, "xMunFim");
  ide.UFFim = Str(no, "UFFim");
  if (std::string t = Str(no, "retira"); !t.empty()) ide.retira = TextoParaRetira(ok, t);
  ide.xDetRetira = Str(no, "xDetRetira");
  ide.dhCont = DatHor(no, "dhCont");
  ide.xJust = Str(no, "xJust");
  if (std::string t = Str(no, "indIEToma"); !t.empty()) ide.indIEToma = dfe::TextoParaIndIEDest(t);
  ide.dhSaidaOrig = DatHor(no, "dhSaidaOrig");
  ide.dhChegadaDest = DatHor(no, "dhChegadaDest");

  // Matched by the name as written, so an element with a namespace prefix is not found here,
  // unlike in the Filho lookups.
  Ler_gCompraGov(FilhoExato(no, "gCompraGov"));
  Ler_InfPercurso(no);
  Ler_Toma3(no);
  // Has to stay after Ler_Toma3: when a document carries both groups, the code from this one must
  // be the last written to toma03.
  Ler_Toma4(no);
}

void TCTeXmlReader::Ler_Toma3(No ide) {
  // toma03 and toma of older layouts and of the GTV-e hold the same code.
  No t = Filho(ide, "toma03");
  // The first name found wins and the others are ignored. The lookup covers direct children of ide
  // only, so the toma element inside toma3 cannot be mistaken for the group of the same name.
  if (t == nullptr) t = Filho(ide, "toma3");
  if (t == nullptr) t = Filho(ide, "toma");
  if (t == nullptr) return;
  bool ok = false;
  cte_->ide.toma03.Toma = TextoParaTomador(ok, Str(t, "toma"));
}

void TCTeXmlReader::Ler_Toma4(No ide) {
  No t = Filho(ide, "toma4");
  if (t == nullptr) t = Filho(ide, "tomaTerceiro");
  if (t == nullptr) return;
  TToma4& toma4 = cte_->ide.toma4;
  bool ok = false;
  toma4.toma = TextoParaTomador(ok, Str(t, "toma"));
  // The code is copied so that toma03.Toma tells who the taker is whichever group the document
  // used. A toma4 group with code 4 leaves the same member in both fields, even though Ler_Toma3
  // found nothing.
  cte_->ide.toma03.Toma = toma4.toma;
  toma4.CNPJCPF = ObterCNPJCPF(t);
  toma4.IE = Str(t, "IE");
  toma4.xNome = Str(t, "xNome");
  toma4.xFant = Str(t, "xFant");
  toma4.fone = Str(t, "fone");
  toma4.email = Str(t, "email");
  Ler_Endereco(Filho(t, "enderToma"), toma4.enderToma);
}

void TCTeXmlReader::Ler_Compl(No no) {
  TCompl& c = cte_->compl_;
  if (no == nullptr) {
    // Without a complement there is no delivery forecast either, and this call records that. The
    // other complement fields keep their content.
    Ler_Entrega(nullptr);
    return;
  }
  c.xCaracAd = Str(no, "xCaracAd");
  c.xCaracSer = Str(no, "xCaracSer");
  c.xEmi = Str(no, "xEmi");
  c.origCalc = Str(no, "origCalc");
  c.destCalc = Str(no, "destCalc");
  c.xObs = Str(no, "xObs");
  Ler_Fluxo(Filho(no, "fluxo"));
  Ler_Entrega(Filho(no, "Entrega"));
  Ler_Obs(Filhos(no, "ObsCont"), c.ObsCont);
  Ler_Obs(Filhos(no, "ObsFisco"), c.ObsFisco);
}

void TCTeXmlReader::Ler_Fluxo(No no) {
  if (no == nullptr) return;
  TFluxo& f = cte_->compl_.fluxo;
  f.xOrig = Str(no, "xOrig");
  f.xDest = Str(no, "xDest");
  f.xRota = Str(no, "xRota");
  for (No p : Filhos(no, "pass")) f.pass.New().xPass = Str(p, "xPass");
}

void TCTeXmlReader::Ler_Entrega(No no) {
  TEntrega& e = cte_->compl_.Entrega;
  bool ok = false;
  // A document without the delivery forecast did not inform one. Left at the
  // tree's first members ("no date", "no time") it would be written back as a
  // forecast the issuer never gave.
  e.TipoData = tdNaoInformado;
  e.TipoHora = thNaoInformado;
  if (no == nullptr) return;

  // The three date forms exclude each other, tested in this order. Only the record of the form
  // found is written, so TipoData must be checked before using one of them; with none found it
  // stays tdNaoInformado.
  if (No d = Filho(no, "semData"); d != nullptr) {
    e.TipoData = tdSemData;
    e.semData.tpPer = TextoParaTipoDataPeriodo(ok, Str(d, "tpPer"));
  } else if (No d2 = Filho(no, "comData"); d2 != nullptr) {
    e.TipoData = tdNaData;
    e.comData.tpPer = TextoParaTipoDataPeriodo(ok, Str(d2, "tpPer"));
    e.comData.dProg = Dat(d2, "dProg");
  } else if (No d3 = Filho(no, "noPeriodo"); d3 != nullptr) {
    e.TipoData = tdNoPeriodo;
    e.noPeriodo.tpPer = TextoParaTipoDataPeriodo(ok, Str(d3, "tpPer"));
    e.noPeriodo.dIni = Dat(d3, "dIni");
    e.noPeriodo.dFim = Dat(d3, "dFim");
  }

  // The time is decided independently of the date, so any pairing can result: comData with noInter
  // gives tdNaData and thNoIntervalo.
  if (No h = Filho(no, "semHora"); h != nullptr) {
    e.TipoHora = thSemHorario;
    e.semHora.tpHor = TextoParaTipoHorarioIntervalo(ok, Str(h, "tpHor"));
  } else if (No h2 = Filho(no, "comHora"); h2 != nullptr) {
    e.TipoHora = thNoHorario;
    e.comHora.tpHor = TextoParaTipoHorarioIntervalo(ok, Str(h2, "tpHor"));
    e.comHora.hProg = Hor(h2, "hProg");
  } else if (No h3 = Filho(no, "noInter"); h3 != nullptr) {
    e.TipoHora = thNoIntervalo;
    e.noInter.tpHor = TextoParaTipoHorarioIntervalo(ok, Str(h3, "tpHor"));
    e.noInter.hIni = Hor(h3, "hIni");
    e.noInter.hFim = Hor(h3, "hFim");
  }
}

void TCTeXmlReader::Ler_Obs(const dfe::TZORoXmlNodeArray& nos, TObsContCollection& lista) {
  for (No n : nos) {
    TObsContCollectionItem& item = lista.New();
    // xCampo is an attribute of the element, not a child, so Str cannot fetch it. A missing
    // attribute comes back as null and becomes an empty name, and the note is still added.
    const dfe::TZORoXmlAttribute* campo = n->Attributes().Items("xCampo");
    item.xCampo = campo != nullptr ? campo->Content() : std::string();
    item.xTexto = Str(n, "xTexto");
  }
}

// ---- parties ---------------------------------------------------------------

void TCTeXmlReader::Ler_Emit(No no) {
  if (no == nullptr) return;
  TEmit& e = cte_->emit;
  bool ok = false;
  // The field is named CNPJ but takes what ObterCNPJCPF returns, the same call that fills CNPJCPF
  // for the other parties.
  e.CNPJ = ObterCNPJCPF(no);
  e.IE = Str(no, "IE");
  e.IEST = Str(no, "IEST");
  e.xNome = Str(no, "xNome");
  e.xFant = Str(no, "xFant");
  e.CRT = TextoParaCRT(ok, Str(no, "CRT"));
  // Looked up by the name as written, so a prefixed element would read as empty.
  e.ISUFEmit = StrExato(no, "ISUFEmit");
  Ler_EnderEmit(Filho(no, "enderEmit"), e.enderEmit);
}

// Once rem is present its text fields are overwritten, with empty text for absent elements; only a
// missing enderReme keeps the earlier address.
void TCTeXmlReader::Ler_Rem(No no) {
  if (no == nullptr) return;
  TRem& r = cte_->rem;
  r.CNPJCPF = ObterCNPJCPF(no);
  r.IE = Str(no, "IE");
  r.xNome = Str(no, "xNome");
  r.xFant = Str(no, "xFant");
  r.fone = Str(no, "fone");
  r.email = Str(no, "email");
  Ler_Endereco(Filho(no, "enderReme"), r.enderReme);
}

void TCTeXmlReader::Ler_Exped(No no) {
  if (no == nullptr) return;
  TExped& x = cte_->exped;
  x.CNPJCPF = ObterCNPJCPF(no);
  x.IE = Str(no, "IE");
  x.xNome = Str(no, "xNome");
  x.fone = Str(no, "fone");
  x.email = Str(no, "email");
  Ler_Endereco(Filho(no, "enderExped"), x.enderExped);
}

void TCTeXmlReader::Ler_Receb(No no) {
  if (no == nullptr) return;
  TReceb& r = cte_->receb;
  r.CNPJCPF = ObterCNPJCPF(no);
  r.IE = Str(no, "IE");
  r.xNome = Str(no, "xNome");
  r.fone = Str(no, "fone");
  r.email = Str(no, "email");
  Ler_Endereco(Filho(no, "enderReceb"), r.enderReceb);
}

void TCTeXmlReader::Ler_Dest(No no) {
  if (no == nullptr) return;
  TDest& d = cte_->dest;
  d.CNPJCPF = ObterCNPJCPF(no);
  d.IE = Str(no, "IE");
  d.xNome = Str(no, "xNome");
  d.fone = Str(no, "fone");
  d.ISUF = Str(no, "ISUF");
  d.email = Str(no, "email");
  Ler_Endereco(Filho(no, "enderDest"), d.enderDest);
}

// Reads the taker that comes as a group of its own. It writes to cte_->toma only and leaves
// ide.toma03 and ide.toma4 alone.
void TCTeXmlReader::Ler_Toma(No no) {
  if (no == nullptr) return;
  TToma& t = cte_->toma;
  bool ok = false;
  t.CNPJCPF = ObterCNPJCPF(no);
  t.IE = Str(no, "IE");
  t.xNome = Str(no, "xNome");
  t.xFant = Str(no, "xFant");
  t.fone = Str(no, "fone");
  t.email = Str(no, "email");
  // Both codes are optional here: without text the tree keeps its current members.
  if (std::string c = Str(no, "toma"); !c.empty()) t.Toma = TextoParaTomador(ok, c);
  if (std::string c = Str(no, "indIEToma"); !c.empty()) t.indIEToma = dfe::TextoParaIndIEDest(c);
  Ler_Endereco(Filho(no, "enderToma"), t.enderToma);
}

// Shared by the parties other than the issuer and by the taker in toma4. A null node leaves the
// address as it was.
void TCTeXmlReader::Ler_Endereco(No no, TEndereco& e) {
  if (no == nullptr) return;
  e.xLgr = Str(no, "xLgr");
  e.nro = Str(no, "nro");
  e.xCpl = Str(no, "xCpl");
  e.xBairro = Str(no, "xBairro");
  e.cMun = Int(no, "cMun");
  e.xMun = Str(no, "xMun");
  // The postal code is held as an integer, so a leading zero is lost: "01310100" becomes 1310100,
  // and eight digits have to be padded again for output.
  e.CEP = Int(no, "CEP");
  e.UF = Str(no, "UF");
  e.cPais = Int(no, "cPais");
  e.xPais = Str(no, "xPais");
}

// The issuer's address has its own type: it includes the telephone, which the other parties keep
// outside the address, and has no country fields.
void TCTeXmlReader::Ler_EnderEmit(No no, TEnderEmit& e) {
  if (no == nullptr) return;
  e.xLgr = Str(no, "xLgr");
  e.nro = Str(no, "nro");
  e.xCpl = Str(no, "xCpl");
  e.xBairro = Str(no, "xBairro");
  e.cMun = Int(no, "cMun");
  e.xMun = Str(no, "xMun");
  e.CEP = Int(no, "CEP");
  e.UF = Str(no, "UF");
  e.fone = Str(no, "fone");
}

}  // namespace cte
