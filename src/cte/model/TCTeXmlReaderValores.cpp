// Service value, ICMS, totals, the IBS/CBS groups, the government purchase and
// the linked payments.
#include "cte/model/TCTe.h"
#include "cte/model/TCTeXmlReader.h"
#include "dfe/codes/Conversao.h"
#include "dfe/util/Utf8.h"
#include "dfe/xml/TZORoXmlAttribute.h"

namespace cte {

// Reads the money side of a CT-e into the model: service price and its components, ICMS and other
// taxes, document totals, the IBS/CBS tree, government purchase data and linked payments. Control
// goes down the XML tree, with each method handling one group and passing child nodes to the next,
// and a null node simply ends that branch. All of them fill the same cte_ object, so order matters
// where one group depends on another: Ler_Total looks at the document type in ide and may replace
// a total that Ler_Imp stored.
void TCTeXmlReader::Ler_VPrest(No no) {
  if (no == nullptr) return;
  cte_->vPrest.vTPrest = Cur(no, "vTPrest");
  cte_->vPrest.vRec = Cur(no, "vRec");
  Ler_Comp(Filhos(no, "Comp"), cte_->vPrest.Comp);
}

// The destination list is a parameter and is cleared first, so an empty node array leaves an empty
// list rather than old components.
void TCTeXmlReader::Ler_Comp(const dfe::TZORoXmlNodeArray& nos, TCompCollection& lista) {
  lista.Clear();
  for (No n : nos) {
    TCompCollectionItem& c = lista.New();
    c.xNome = Str(n, "xNome");
    c.vComp = Cur(n, "vComp");
  }
}

// Hands ICMS and IBS/CBS to their own methods and reads the smaller groups in place. A group that
// is not in the XML leaves its record unchanged.
void TCTeXmlReader::Ler_Imp(No no) {
  if (no == nullptr) return;
  TImp& imp = cte_->imp;
  imp.vTotTrib = Cur(no, "vTotTrib");
  imp.infAdFisco = Str(no, "infAdFisco");
  Ler_ICMS(Filho(no, "ICMS"));
  if (No u = Filho(no, "ICMSUFFim"); u != nullptr) {
    TICMSUFFim& f = imp.ICMSUFFim;
    f.vBCUFFim = Cur(u, "vBCUFFim");
    f.pFCPUFFim = Cur(u, "pFCPUFFim");
    f.pICMSUFFim = Cur(u, "pICMSUFFim");
    f.pICMSInter = Cur(u, "pICMSInter");
    f.pICMSInterPart = Cur(u, "pICMSInterPart");
    f.vFCPUFFim = Cur(u, "vFCPUFFim");
    f.vICMSUFFim = Cur(u, "vICMSUFFim");
    f.vICMSUFIni = Cur(u, "vICMSUFIni");
  }
  if (No t = Filho(no, "infTribFed"); t != nullptr) {
    TinfTribFed& f = imp.infTribFed;
    f.vPIS = Cur(t, "vPIS");
    f.vCOFINS = Cur(t, "vCOFINS");
    f.vIR = Cur(t, "vIR");
    f.vINSS = Cur(t, "vINSS");
    f.vCSLL = Cur(t, "vCSLL");
  }
  Ler_IBSCBS(FilhoExato(no, "IBSCBS"));
  // Ler_Total overwrites this value for a CT-e Simplificado, so imp has to be read before total;
  // the other way round, the value taken here would win.
  imp.vTotDFe = Dec(no, "vTotDFe");
}

void TCTeXmlReader::Ler_ICMS(No icms) {
  if (icms == nullptr) return;
  TICMS& i = cte_->imp.ICMS;
  // Fixed order; when several groups are present the last one read decides
  // the tax situation.
  if (No g = Filho(icms, "ICMS00"); g != nullptr) {
    i.ICMS00.CST = dfe::TextoParaCSTIcms(Str(g, "CST"));
    i.ICMS00.vBC = Cur(g, "vBC");
    i.ICMS00.pICMS = Cur(g, "pICMS");
    i.ICMS00.vICMS = Cur(g, "vICMS");
    // The situation follows from which group is present, not from the CST text inside it. If
    // ICMS00 and ICMS90 both appear, cst00 set here is later replaced by cst90.
    i.SituTrib = dfe::cst00;
  }
  if (No g = Filho(icms, "ICMS20"); g != nullptr) {
    i.ICMS20.CST = dfe::TextoParaCSTIcms(Str(g, "CST"));
    i.ICMS20.pRedBC = Cur(g, "pRedBC");
    i.ICMS20.vBC = Cur(g, "vBC");
    i.ICMS20.pICMS = Cur(g, "pICMS");
    i.ICMS20.vICMS = Cur(g, "vICMS");
    i.SituTrib = dfe::cst20;
  }
  if (No g = Filho(icms, "ICMS45"); g != nullptr) {
    i.ICMS45.CST = dfe::TextoParaCSTIcms(Str(g, "CST"));
    // One element serves three situations, so here the CST has to decide: a CST of 41 gives cst41.
    // With a code outside these three, SituTrib keeps the value it already had.
    if (i.ICMS45.CST == dfe::cst40 || i.ICMS45.CST == dfe::cst41 || i.ICMS45.CST == dfe::cst51)
      i.SituTrib = i.ICMS45.CST;
  }
  if (No g = Filho(icms, "ICMS60"); g != nullptr) {
    i.ICMS60.CST = dfe::TextoParaCSTIcms(Str(g, "CST"));
    i.ICMS60.vBCSTRet = Cur(g, "vBCSTRet");
    i.ICMS60.vICMSSTRet = Cur(g, "vICMSSTRet");
    i.ICMS60.pICMSSTRet = Cur(g, "pICMSSTRet");
    i.ICMS60.vCred = Cur(g, "vCred");
    i.SituTrib = dfe::cst60;
  }
  if (No g = Filho(icms, "ICMS90"); g != nullptr) {
    i.ICMS90.CST = dfe::TextoParaCSTIcms(Str(g, "CST"));
    i.ICMS90.pRedBC = Cur(g, "pRedBC");
    i.ICMS90.vBC = Cur(g, "vBC");
    i.ICMS90.pICMS = Cur(g, "pICMS");
    i.ICMS90.vICMS = Cur(g, "vICMS");
    i.ICMS90.vCred = Cur(g, "vCred");
    i.SituTrib = dfe::cst90;
  }
  if (No g = Filho(icms, "ICMSOutraUF"); g != nullptr) {
    i.ICMSOutraUF.CST = dfe::TextoParaCSTIcms(Str(g, "CST"));
    i.ICMSOutraUF.pRedBCOutraUF = Cur(g, "pRedBCOutraUF");
    i.ICMSOutraUF.vBCOutraUF = Cur(g, "vBCOutraUF");
    i.ICMSOutraUF.pICMSOutraUF = Cur(g, "pICMSOutraUF");
    i.ICMSOutraUF.vICMSOutraUF = Cur(g, "vICMSOutraUF");
    // Taken from the element name. The group's CST is stored as read, but it does not influence
    // the situation.
    i.SituTrib = dfe::cstICMSOutraUF;
  }
  if (No g = Filho(icms, "ICMSSN"); g != nullptr) {
    i.ICMSSN.CST = dfe::TextoParaCSTIcms(Str(g, "CST"));
    i.ICMSSN.indSN = Int(g, "indSN");
    // As with the other-state group, the element itself selects the situation, whatever CST it
    // carries.
    i.SituTrib = dfe::cstICMSSN;
  }
}

// Needs ide to be read already, since tpCTe decides whether the document total is taken from this
// group.
void TCTeXmlReader::Ler_Total(No no) {
  if (no == nullptr) return;
  cte_->total.vTPrest = Cur(no, "vTPrest");
  cte_->total.vTRec = Cur(no, "vTRec");
  // A CT-e Simplificado carries its document total here, not in imp; the
  // substitute one keeps what imp gave.
  if (cte_->ide.tpCTe == tcCTeSimp) cte_->imp.vTotDFe = Dec(no, "vTotDFe");
}

// ---- IBS/CBS ---------------------------------------------------------------

dfe::TCodigo<dfe::TCSTIBSCBS> TCTeXmlReader::CodigoCST(No pai, const std::string& nome) {
  // The raw text is kept in a variable because the alert quotes it next to the element name. The
  // name is a parameter so that CST and CSTReg are each reported under their own tag.
  const std::string texto = StrExato(pai, nome);
  dfe::TCodigo<dfe::TCSTIBSCBS> c = dfe::TextoParaCodigoCSTIBSCBS(texto);
  // An unknown code only adds an alert; it is still returned and stored, and reading continues.
  if (c.Desconhecido()) ListaDeAlertas().push_back(dfe::AlertaCodigoDesconhecido(nome, texto));
  return c;
}

void TCTeXmlReader::Ler_IBSCBS(No no) {
  if (no == nullptr) return;
  TIBSCBS& g = cte_->imp.IBSCBS;
  g.CST = CodigoCST(no, "CST");
  g.cClassTrib = StrExato(no, "cClassTrib");
  g.indDoacao = dfe::TextoParaIndicadorEx(StrExato(no, "indDoacao"));
  Ler_gIBSCBS(FilhoExato(no, "gIBSCBS"));
  // The credit reversal is a sibling of gIBSCBS, not a child, so it is read even when the main
  // group is absent.
  if (No e = FilhoExato(no, "gEstornoCred"); e != nullptr) {
    g.gEstornoCred.vIBSEstCred = DecExato(e, "vIBSEstCred");
    g.gEstornoCred.vCBSEstCred = DecExato(e, "vCBSEstCred");
  }
}

void TCTeXmlReader::Ler_gIBSCBS(No no) {
  if (no == nullptr) return;
  TgIBSCBS& g = cte_->imp.IBSCBS.gIBSCBS;
  g.vBC = DecExato(no, "vBC");
  g.vIBS = DecExato(no, "vIBS");
  if (No u = FilhoExato(no, "gIBSUF"); u != nullptr) {
    // State and municipal shares use the same field names in the model, while the XML tags carry a
    // suffix: pIBSUF and pIBSMun both end up in a pIBS field, each in its own record.
    g.gIBSUF.pIBS = DecExato(u, "pIBSUF");
    Ler_gDif(FilhoExato(u, "gDif"), g.gIBSUF.gDif);
    // False because the IBS refund is read without a rate; only the CBS call below asks for
    // pDevTrib.
    Ler_gDevTrib(FilhoExato(u, "gDevTrib"), g.gIBSUF.gDevTrib, false);
    Ler_gRed(FilhoExato(u, "gRed"), g.gIBSUF.gRed);
    g.gIBSUF.vIBS = DecExato(u, "vIBSUF");
  }
  if (No m = FilhoExato(no, "gIBSMun"); m != nullptr) {
    g.gIBSMun.pIBS = DecExato(m, "pIBSMun");
    Ler_gDif(FilhoExato(m, "gDif"), g.gIBSMun.gDif);
    Ler_gDevTrib(FilhoExato(m, "gDevTrib"), g.gIBSMun.gDevTrib, false);
    Ler_gRed(FilhoExato(m, "gRed"), g.gIBSMun.gRed);
    g.gIBSMun.vIBS = DecExato(m, "vIBSMun");
  }
  if (No c = FilhoExato(no, "gCBS"); c != nullptr) {
    g.gCBS.pCBS = DecExato(c, "pCBS");
    Ler_gDif(FilhoExato(c, "gDif"), g.gCBS.gDif);
    Ler_gDevTrib(FilhoExato(c, "gDevTrib"), g.gCBS.gDevTrib, true);
    Ler_gRed(FilhoExato(c, "gRed"), g.gCBS.gRed);
    if (No z = FilhoExato(c, "gALCZFMCBS"); z != nullptr) {
      TgALCZFMCBS& a = g.gCBS.gALCZFMCBS;
      // An absent type leaves the field's current value instead of converting an empty code.
      if (std::string t = StrExato(z, "tpALCZFMCBS"); !t.empty()) a.tpALCZFMCBS = dfe::TextoParaTipoALCZFMCBS(t);
      a.nProcSuframa = StrExato(z, "nProcSuframa");
      a.pAliqEfetRegCBS = DecExato(z, "pAliqEfetRegCBS");
      a.vTribRegCBS = DecExato(z, "vTribRegCBS");
    }
    g.gCBS.vCBS = DecExato(c, "vCBS");
  }
  if (No r = FilhoExato(no, "gTribRegular"); r != nullptr) {
    TgTribRegular& t = g.gTribRegular;
    // Goes through CodigoCST like the main CST, so an unknown regular-taxation code raises an
    // alert too.
    t.CSTReg = CodigoCST(r, "CSTReg");
    t.cClassTribReg = StrExato(r, "cClassTribReg");
    t.pAliqEfetRegIBSUF = DecExato(r, "pAliqEfetRegIBSUF");
    t.vTribRegIBSUF = DecExato(r, "vTribRegIBSUF");
    t.pAliqEfetRegIBSMun = DecExato(r, "pAliqEfetRegIBSMun");
    t.vTribRegIBSMun = DecExato(r, "vTribRegIBSMun");
    t.pAliqEfetRegCBS = DecExato(r, "pAliqEfetRegCBS");
    t.vTribRegCBS = DecExato(r, "vTribRegCBS");
  }
  if (No cg = FilhoExato(no, "gTribCompraGov"); cg != nullptr) {
    TgTribCompraGov& t = g.gTribCompraGov;
    t.pAliqIBSUF = DecExato(cg, "pAliqIBSUF");
    t.vTribIBSUF = DecExato(cg, "vTribIBSUF");
    t.pAliqIBSMun = DecExato(cg, "pAliqIBSMun");
    t.vTribIBSMun = DecExato(cg, "vTribIBSMun");
    t.pAliqCBS = DecExato(cg, "pAliqCBS");
    t.vTribCBS = DecExato(cg, "vTribCBS");
  }
}

// Shared by the state, municipal and CBS groups; the caller passes the record to fill, and a
// missing gDif leaves it as it was.
void TCTeXmlReader::Ler_gDif(No no, TgDif& g) {
  if (no == nullptr) return;
  g.pDif = DecExato(no, "pDif");
  g.vDif = DecExato(no, "vDif");
}

// With comAliquota false the rate is not looked for and pDevTrib stays unchanged; the amount is
// read either way.
void TCTeXmlReader::Ler_gDevTrib(No no, TgDevTrib& g, bool comAliquota) {
  if (no == nullptr) return;
  if (comAliquota) g.pDevTrib = DecExato(no, "pDevTrib");
  g.vDevTrib = DecExato(no, "vDevTrib");
}

void TCTeXmlReader::Ler_gRed(No no, TgRed& g) {
  if (no == nullptr) return;
  g.pRedAliq = DecExato(no, "pRedAliq");
  g.pAliqEfet = DecExato(no, "pAliqEfet");
}

void TCTeXmlReader::Ler_gCompraGov(No no) {
  if (no == nullptr) return;
  TgCompraGovReduzido& g = cte_->ide.gCompraGov;
  g.tpEnteGov = dfe::TextoParaTipoEnteGov(StrExato(no, "tpEnteGov"));
  g.pRedutor = DecExato(no, "pRedutor");
  g.tpOperGov = dfe::TextoParaTipoOperGov(StrExato(no, "tpOperGov"));
  g.refDFe.Clear();
  // refDFeAnt repeats directly under the group and holds the key as its own text, so the node's
  // content is read rather than a child's.
  for (No r : Filhos(no, "refDFeAnt")) g.refDFe.New().refDFeAnt = ObterConteudo(r, dfe::tcStr).AsString();
}

void TCTeXmlReader::Ler_pgtoVinc(No no) {
  if (no == nullptr) return;
  for (No p : no->Childrens().FindAll("pgto")) {
    TpgtoCollectionItem& item = cte_->pgtoVinc.pgto.New();
    const dfe::TZORoXmlAttribute* nPag = p->Attributes().Items("nPag");
    // nPag and idTransacao are attributes of pgto, not child elements. An absent attribute comes
    // back as null, so it is replaced by an empty string before use; a present one is trimmed
    // first.
    item.nPag = IntEstrito(nPag != nullptr ? dfe::utf8::Aparar(nPag->Content()) : std::string());
    const dfe::TZORoXmlAttribute* id = p->Attributes().Items("idTransacao");
    item.idTransacao = id != nullptr ? dfe::utf8::Aparar(id->Content()) : std::string();
    item.tpMeioPgto = StrExato(p, "tpMeioPgto");
    item.CNPJReceb = StrExato(p, "CNPJReceb");
    item.CNPJBasePSP = StrExato(p, "CNPJBasePSP");
  }
}

}  // namespace cte
