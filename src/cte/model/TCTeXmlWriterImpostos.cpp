// Service value, ICMS, federal withholdings and the IBS/CBS group of the CT-e writer.
#include "cte/model/TCTeXmlWriter.h"
#include "dfe/codes/Conversao.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"

namespace cte {

using namespace dfe;

namespace {

// Shared by the ICMS group tags so that the CST field carries the same description whichever group
// it sits in. GerarIBSCBS passes its own literal instead.
const char* const kDescCST = "Código da situação tributária ";

}  // namespace

// Copies the two totals as they stand in vPrest; nothing here adds up the components or compares
// them with vTPrest. Children follow the order of the calls, so the Comp elements come after both
// totals.
TCTeXmlWriter::No TCTeXmlWriter::GerarNoVPrest() {
  const TVPrest& v = CTe().vPrest;
  No no = CriarElemento("vPrest");
  Anexar(*no, GerarNo(tcDe2, "#209", "vTPrest", 1, 15, 1, v.vTPrest, "Valor total da prestação do serviço"));
  Anexar(*no, GerarNo(tcDe2, "#210", "vRec", 1, 15, 1, v.vRec, "Valor a Receber"));
  Anexar(*no, GerarListaComp(v.Comp));
  return no;
}

// Returns a loose list of Comp nodes rather than a wrapper element, because the components sit
// directly under vPrest as siblings of the totals. An empty list, or one whose entries are all
// skipped, gives an empty result.
TCTeXmlWriter::Nos TCTeXmlWriter::GerarListaComp(const TCompCollection& lista) {
  Nos r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    const auto& item = lista[i];
    // A component needs both a name and a non-zero value to be written. The test is for equality
    // with zero, so a negative vComp still goes out: a named entry of -5.00 is kept, while a named
    // entry of 0.00 is dropped. A name that is empty after Aparar drops the entry whatever its
    // value.
    if (utf8::Aparar(item.xNome).empty() || item.vComp == vx::Currency()) continue;
    No no = CriarElemento("Comp");
    Anexar(*no, GerarNo(tcStr, "#212", "xNome", 1, 15, 1, item.xNome, "Nome do Componente"));
    Anexar(*no, GerarNo(tcDe2, "#213", "vComp", 1, 15, 1, item.vComp, "Valor do Componente"));
    r.push_back(std::move(no));
  }
  AlertaOcorrencias(lista.Count(), 990, "#211", "Comp", "");
  return r;
}

// Builds the tax block in a fixed sequence: ICMS, the two free fields, ICMSUFFim, the federal
// withholdings, then IBSCBS and the document total. The sub-builders decide for themselves whether
// they have anything to say and may return null, and their results go straight to Anexar. Keep the
// order of the calls, since it is the order of the elements in the output.
TCTeXmlWriter::No TCTeXmlWriter::GerarNoImp() {
  const TImp& imp = CTe().imp;
  No no = CriarElemento("imp");
  Anexar(*no, GerarNoICMS());
  Anexar(*no, GerarNo(tcDe2, "#250", "vTotTrib", 1, 15, 0, imp.vTotTrib, "Valor do Componente"));
  Anexar(*no, GerarNo(tcStr, "#251", "infAdFisco", 1, 2000, 0, imp.infAdFisco,
                      "Informações adicionais de interesse do Fisco"));
  Anexar(*no, GerarNoICMSUFFim());
  // The federal group needs both conditions: the OS model and a layout other than 2.00.
  // GerarNoInfTribFed does not test either of them, so the gate has to stay here.
  if (VersaoDF != ve200 && ModeloDF == moCTeOS) Anexar(*no, GerarNoInfTribFed());
  // The layout version is tested here and not inside GerarIBSCBS. The CST and cClassTrib tests are
  // repeated there, but are needed here too because vTotDFe depends on them: without a classified
  // IBSCBS group the document total is not written either.
  if (VersaoDF == ve400 && imp.IBSCBS.CST != cstNenhum && !imp.IBSCBS.cClassTrib.empty()) {
    Anexar(*no, GerarIBSCBS(imp.IBSCBS));
    // The simplified model can carry IBSCBS but does not get vTotDFe from this method, which is
    // why the total has a narrower model test than the group above it.
    if (ModeloDF == moCTe || ModeloDF == moCTeOS)
      Anexar(*no, GerarNo(tcDe2, "#250", "vTotDFe", 1, 15, 1, imp.vTotDFe, "Valor total do documento fiscal"));
  }
  return no;
}

// Writes the exemption value and its benefit code as a pair or not at all. The value alone
// decides: a cBenef filled in beside a zero vICMSDeson is left out. Writing the test as a negated
// "greater than" also sends negative amounts and NaN to the early return.
void TCTeXmlWriter::GerarParDesoneracao(TZORoXmlNode& pai, double vICMSDeson, const std::string& cBenef) {
  if (!(vICMSDeson > 0)) return;
  Anexar(pai, GerarNo(tcDe2, "#227", "vICMSDeson", 1, 15, 1, vICMSDeson, "Valor de ICMS de Desoneração"));
  Anexar(pai, GerarNo(tcStr, "#228", "cBenef", 8, 10, 1, cBenef, "Código do Benefício Fiscal"));
}

// SituTrib picks the one child written under ICMS, and the CST text inside most children comes
// from that group's own CST field. The two are stored separately, so a caller that changes
// SituTrib must keep the group's CST in step with it; no comparison is made here.
TCTeXmlWriter::No TCTeXmlWriter::GerarNoICMS() {
  const TICMS& icms = CTe().imp.ICMS;
  No no = CriarElemento("ICMS");
  // The field number is a parameter because the same CST tag has a different number in different
  // groups, for example #217 in ICMS00 and #230 in ICMS60.
  auto cst = [&](TZORoXmlNode& g, const std::string& id, TCSTIcms valor) {
    Anexar(g, GerarNo(tcStr, id, "CST", 2, 2, 1, CSTIcmsParaTexto(valor), kDescCST));
  };
  switch (icms.SituTrib) {
    case cst00: {
      const auto& s = icms.ICMS00;
      TZORoXmlNode* g = no->AppendChild(CriarElemento("ICMS00"));
      cst(*g, "#217", s.CST);
      Anexar(*g, GerarNo(tcDe2, "#218", "vBC", 1, 15, 1, s.vBC, "Valor da BC do ICMS"));
      Anexar(*g, GerarNo(tcDe2, "#219", "pICMS", 1, 5, 1, s.pICMS, "Alíquota do imposto"));
      Anexar(*g, GerarNo(tcDe2, "#220", "vICMS", 1, 15, 1, s.vICMS, "Valor do ICMS"));
      break;
    }
    case cst20: {
      const auto& s = icms.ICMS20;
      TZORoXmlNode* g = no->AppendChild(CriarElemento("ICMS20"));
      cst(*g, "#217", s.CST);
      Anexar(*g, GerarNo(tcDe2, "#223", "pRedBC", 1, 5, 1, s.pRedBC, "Percentual da Redução de BC"));
      Anexar(*g, GerarNo(tcDe2, "#224", "vBC", 1, 15, 1, s.vBC, "Valor da BC do ICMS"));
      Anexar(*g, GerarNo(tcDe2, "#225", "pICMS", 1, 5, 1, s.pICMS, "Alíquota do imposto"));
      Anexar(*g, GerarNo(tcDe2, "#226", "vICMS", 1, 15, 1, s.vICMS, "Valor do ICMS"));
      GerarParDesoneracao(*g, s.vICMSDeson, s.cBenef);
      break;
    }
    // These three situations share one structure and one element, ICMS45, so the CST written
    // inside is what tells them apart. With no exemption value the group holds the CST alone.
    case cst40:
    case cst41:
    case cst51: {
      const auto& s = icms.ICMS45;
      TZORoXmlNode* g = no->AppendChild(CriarElemento("ICMS45"));
      cst(*g, "#228", s.CST);
      GerarParDesoneracao(*g, s.vICMSDeson, s.cBenef);
      break;
    }
    case cst60: {
      const auto& s = icms.ICMS60;
      TZORoXmlNode* g = no->AppendChild(CriarElemento("ICMS60"));
      cst(*g, "#230", s.CST);
      Anexar(*g, GerarNo(tcDe2, "#231", "vBCSTRet", 1, 15, 1, s.vBCSTRet, "Valor da BC do ICMS"));
      Anexar(*g, GerarNo(tcDe2, "#232", "vICMSSTRet", 1, 15, 1, s.vICMSSTRet, "Valor do ICMS"));
      Anexar(*g, GerarNo(tcDe2, "#233", "pICMSSTRet", 1, 5, 1, s.pICMSSTRet, "Alíquota do imposto"));
      Anexar(*g, GerarNo(tcDe2, "#234", "vCred", 1, 15, 0, s.vCred, "Valor do Crédito outorgado/presumido"));
      GerarParDesoneracao(*g, s.vICMSDeson, s.cBenef);
      break;
    }
    case cst90: {
      const auto& s = icms.ICMS90;
      TZORoXmlNode* g = no->AppendChild(CriarElemento("ICMS90"));
      cst(*g, "#236", s.CST);
      // pRedBC is passed with occurrence 0 here but 1 in ICMS20, where the base reduction is what
      // defines the group. The same goes for pRedBCOutraUF further down.
      Anexar(*g, GerarNo(tcDe2, "#237", "pRedBC", 1, 5, 0, s.pRedBC, "Percentual da Redução de BC"));
      Anexar(*g, GerarNo(tcDe2, "#238", "vBC", 1, 15, 1, s.vBC, "Valor da BC do ICMS"));
      Anexar(*g, GerarNo(tcDe2, "#239", "pICMS", 1, 5, 1, s.pICMS, "Alíquota do imposto"));
      Anexar(*g, GerarNo(tcDe2, "#240", "vICMS", 1, 15, 1, s.vICMS, "Valor do ICMS"));
      Anexar(*g, GerarNo(tcDe2, "#241", "vCred", 1, 15, 0, s.vCred, "Valor do Crédito outorgado/presumido"));
      GerarParDesoneracao(*g, s.vICMSDeson, s.cBenef);
      break;
    }
    // Taxation due to another state has its own tag names with the OutraUF suffix, yet the
    // exemption pair keeps the common names, so GerarParDesoneracao can still be reused.
    case cstICMSOutraUF: {
      const auto& s = icms.ICMSOutraUF;
      TZORoXmlNode* g = no->AppendChild(CriarElemento("ICMSOutraUF"));
      cst(*g, "#243", s.CST);
      Anexar(*g, GerarNo(tcDe2, "#244", "pRedBCOutraUF", 1, 5, 0, s.pRedBCOutraUF, "Percentual da Redução de BC"));
      Anexar(*g, GerarNo(tcDe2, "#245", "vBCOutraUF", 1, 15, 1, s.vBCOutraUF, "Valor da BC do ICMS"));
      Anexar(*g, GerarNo(tcDe2, "#246", "pICMSOutraUF", 1, 5, 1, s.pICMSOutraUF, "Alíquota do imposto"));
      Anexar(*g, GerarNo(tcDe2, "#247", "vICMSOutraUF", 1, 15, 1, s.vICMSOutraUF, "Valor do ICMS"));
      GerarParDesoneracao(*g, s.vICMSDeson, s.cBenef);
      break;
    }
    case cstICMSSN: {
      TZORoXmlNode* g = no->AppendChild(CriarElemento("ICMSSN"));
      // The CST is the fixed text 90 and not a model field, and layout 2.00 gets no CST at all in
      // this group, only indSN.
      if (VersaoDF != ve200) Anexar(*g, GerarNo(tcStr, "#248", "CST", 2, 2, 1, "90", kDescCST));
      Anexar(*g, GerarNo(tcInt, "#249", "indSN", 1, 1, 1, icms.ICMSSN.indSN, "Indicador de Simples Nacional"));
      break;
    }
    // A situation without a case leaves the ICMS element in place with no child, so the caller
    // still receives a node and not null.
    default: break;
  }
  return no;
}

// Two independent reasons produce this group: one of the listed values is non-zero, or the
// transport crosses states for a non-contributor taker. In the second case the group is written
// even when its amounts are all zero; with the same start and end state and no values the method
// returns null.
TCTeXmlWriter::No TCTeXmlWriter::GerarNoICMSUFFim() {
  const TCTe& c = CTe();
  const TICMSUFFim& u = c.imp.ICMSUFFim;
  const vx::Currency zero;
  // pICMSInter is left out of this test, so an interstate rate set on its own does not bring the
  // group into being. It is still written once another value or the interstate rule does so.
  const bool valores = u.vBCUFFim != zero || u.pFCPUFFim != zero || u.pICMSUFFim != zero || u.vFCPUFFim != zero ||
                       u.vICMSUFFim != zero || u.vICMSUFIni != zero;
  const bool interestadualNaoContribuinte = c.ide.UFIni != c.ide.UFFim && c.ide.indIEToma == inNaoContribuinte;
  if (!valores && !interestadualNaoContribuinte) return nullptr;
  No no = CriarElemento("ICMSUFFim");
  Anexar(*no, GerarNo(tcDe2, "#244", "vBCUFFim", 1, 15, 1, u.vBCUFFim, "Valor da BC do ICMS"));
  Anexar(*no, GerarNo(tcDe2, "#245", "pFCPUFFim", 1, 5, 1, u.pFCPUFFim, "Alíquota do imposto"));
  Anexar(*no, GerarNo(tcDe2, "#246", "pICMSUFFim", 1, 5, 1, u.pICMSUFFim, "Alíquota do imposto"));
  Anexar(*no, GerarNo(tcDe2, "#247", "pICMSInter", 1, 5, 1, u.pICMSInter, "Alíquota do imposto"));
  Anexar(*no, GerarNo(tcDe2, "#247", "vFCPUFFim", 1, 15, 1, u.vFCPUFFim, "Valor do ICMS"));
  Anexar(*no, GerarNo(tcDe2, "#247", "vICMSUFFim", 1, 15, 1, u.vICMSUFFim, "Valor do ICMS"));
  Anexar(*no, GerarNo(tcDe2, "#247", "vICMSUFIni", 1, 15, 1, u.vICMSUFIni, "Valor do ICMS"));
  return no;
}

// Returns null when no withholding is positive and INSS is not compulsory. Once the group exists,
// the other four amounts go out with occurrence 0, and only vINSS changes its occurrence with the
// kind of service and taker.
TCTeXmlWriter::No TCTeXmlWriter::GerarNoInfTribFed() {
  const TCTe& c = CTe();
  const TinfTribFed& f = c.imp.infTribFed;
  const vx::Currency zero;
  const bool passageiros = c.ide.tpServ == tsTranspPessoas || c.ide.tpServ == tsExcessoBagagem;
  // The taker counts as a company when its document has 14 characters after trimming and
  // filtering, so the punctuation of a formatted CNPJ does not affect the test. An 11-digit CPF
  // fails it, and then only a country code other than 1058 makes the condition true; a cPais left
  // at 0 also counts as different.
  const bool empresaOuExterior =
      TamanhoTexto(FiltrarLetrasDigitosMaiusculas(utf8::Aparar(c.toma.CNPJCPF))) == 14 || c.toma.enderToma.cPais != 1058;
  // For passenger or excess baggage services to such a taker, this flag does two jobs: it forces
  // the group to exist even with all amounts at zero, and it raises the occurrence of vINSS from 0
  // to 1.
  const bool inssObrigatorio = passageiros && empresaOuExterior;
  if (!(f.vPIS > zero || f.vCOFINS > zero || f.vIR > zero || f.vINSS > zero || inssObrigatorio || f.vCSLL > zero))
    return nullptr;
  No no = CriarElemento("infTribFed");
  Anexar(*no, GerarNo(tcDe2, "#244", "vPIS", 1, 15, 0, f.vPIS, "Valor do PIS"));
  Anexar(*no, GerarNo(tcDe2, "#244", "vCOFINS", 1, 15, 0, f.vCOFINS, "Valor do COFINS"));
  Anexar(*no, GerarNo(tcDe2, "#244", "vIR", 1, 15, 0, f.vIR, "Valor do IR"));
  Anexar(*no, GerarNo(tcDe2, "#244", "vINSS", 1, 15, inssObrigatorio ? 1 : 0, f.vINSS, "Valor do INSS"));
  Anexar(*no, GerarNo(tcDe2, "#244", "vCSLL", 1, 15, 0, f.vCSLL, "Valor do CSLL"));
  return no;
}

// One body serves the state IBS, municipal IBS and CBS groups, which differ in tags, field numbers
// and descriptions but share the sequence: rate, deferral, refund, reduction, the CBS-only
// zero-rate group, and last the tax value. The rate and the value are always requested; the groups
// between them depend on their own amounts. A change here affects all three spheres.
TCTeXmlWriter::No TCTeXmlWriter::GerarEsferaIBSCBS(const std::string& tag, const std::string& tagP,
                                                   const std::string& idP, const std::string& descP, double p,
                                                   const TgDif& dif, const TgDevTrib& dev, const TgRed& red,
                                                   const TgALCZFMCBS* zfm, const std::string& tagV,
                                                   const std::string& idV, const std::string& descV, double v) {
  No no = CriarElemento(tag);
  Anexar(*no, GerarNo(tcDe4, idP, tagP, 1, 7, 1, p, descP));
  // The percentage decides, not the value: a vDif without a positive pDif is not written. The
  // refund group below works the other way round, with vDevTrib deciding and pDevTrib optional.
  if (dif.pDif > 0) {
    TZORoXmlNode* g = no->AppendChild(CriarElemento("gDif"));
    Anexar(*g, GerarNo(tcDe4, "#10", "pDif", 1, 7, 1, dif.pDif, "Percentual de diferimento"));
    Anexar(*g, GerarNo(tcDe2, "#11", "vDif", 1, 15, 1, dif.vDif, "Valor do Diferimento"));
  }
  if (dev.vDevTrib > 0) {
    TZORoXmlNode* g = no->AppendChild(CriarElemento("gDevTrib"));
    Anexar(*g, GerarNo(tcDe2, "#12", "pDevTrib", 1, 15, 0, dev.pDevTrib, "Percentual de devolução do IBS"));
    Anexar(*g, GerarNo(tcDe2, "#13", "vDevTrib", 1, 15, 1, dev.vDevTrib, "Valor do tributo devolvido"));
  }
  // A positive government-purchase reducer on the document is enough to open this group. With
  // pRedutor at 10 and both reduction fields at 0, gRed is still written with its two fields, in
  // each sphere.
  if (red.pRedAliq > 0 || red.pAliqEfet > 0 || CTe().ide.gCompraGov.pRedutor > 0) {
    TZORoXmlNode* g = no->AppendChild(CriarElemento("gRed"));
    Anexar(*g, GerarNo(tcDe4, "#15", "pRedAliq", 1, 7, 1, red.pRedAliq, "Percentual da redução de alíquota"));
    Anexar(*g, GerarNo(tcDe4, "#16", "pAliqEfet", 1, 7, 1, red.pAliqEfet,
                       "Aliquota Efetiva do IBS de competência das UF que será aplicada a Base de Cálculo"));
  }
  // The IBS callers pass null, so this group can appear only under gCBS. Either effective value
  // being positive is enough to write both.
  if (zfm != nullptr && (zfm->pAliqEfetRegCBS > 0 || zfm->vTribRegCBS > 0)) {
    // The CT-e schema's zero-rate group holds the two effective values only:
    // the kind of zero rate and the SUFRAMA process number are refused there.
    TZORoXmlNode* g = no->AppendChild(CriarElemento("gALCZFMCBS"));
    Anexar(*g, GerarNo(tcDe4, "UB66d", "pAliqEfetRegCBS", 1, 7, 1, zfm->pAliqEfetRegCBS,
                       "Percentual efetivo sem a redução"));
    Anexar(*g, GerarNo(tcDe2, "UB66e", "vTribRegCBS", 1, 15, 1, zfm->vTribRegCBS, "Valor efetivo sem a redução"));
  }
  Anexar(*no, GerarNo(tcDe2, idV, tagV, 1, 15, 1, v, descV));
  return no;
}

// Writes the classification first, then the calculated values when the model and CST call for
// them, then the credit reversal. Returns null without a CST or a classification code.
TCTeXmlWriter::No TCTeXmlWriter::GerarIBSCBS(const TIBSCBS& t) {
  if (t.CST == cstNenhum || t.cClassTrib.empty()) return nullptr;
  No no = CriarElemento("IBSCBS");
  Anexar(*no, GerarNo(tcStr, "#1", "CST", 3, 3, 1, CSTIBSCBSParaTexto(t.CST), "Código da situação tributária"));
  Anexar(*no, GerarNo(tcStr, "#2", "cClassTrib", 6, 6, 1, t.cClassTrib,
                      "Código de Classificação Tributária do IBS e CBS"));
  if (t.indDoacao == tieSim) Anexar(*no, GerarNo(tcStr, "#3", "indDoacao", 1, 1, 0, "1", "Informar quando doação"));

  // Starts false so that models without a case, and situations outside the lists, give only the
  // classification. CST 222 carries values in the OS model alone: under moCTe or moCTeSimp the
  // same code ends here as false.
  bool comValores = false;
  switch (ModeloDF) {
    case moCTe:
    case moCTeSimp: comValores = t.CST == cst000 || t.CST == cst200; break;
    case moCTeOS: comValores = t.CST == cst000 || t.CST == cst200 || t.CST == cst222; break;
    default: break;
  }
  // A code the table does not know came from a document read: its values go
  // back as they came.
  if (t.CST == cstDesconhecido)
    comValores = t.gIBSCBS.vBC != 0 || t.gIBSCBS.vIBS != 0 || t.gIBSCBS.gCBS.vCBS != 0;
  if (comValores) {
    const TgIBSCBS& g = t.gIBSCBS;
    TZORoXmlNode* n = no->AppendChild(CriarElemento("gIBSCBS"));
    Anexar(*n, GerarNo(tcDe2, "#4", "vBC", 1, 15, 1, g.vBC, "Valor da BC do ICMS"));
    Anexar(*n, GerarEsferaIBSCBS("gIBSUF", "pIBSUF", "#6", "Alíquota do IBS de competência das UF", g.gIBSUF.pIBS,
                                 g.gIBSUF.gDif, g.gIBSUF.gDevTrib, g.gIBSUF.gRed, nullptr, "vIBSUF", "#23",
                                 "Valor do IBS de competência da UF", g.gIBSUF.vIBS));
    Anexar(*n, GerarEsferaIBSCBS("gIBSMun", "pIBSMun", "#6", "Alíquota do IBS de competência do Município",
                                 g.gIBSMun.pIBS, g.gIBSMun.gDif, g.gIBSMun.gDevTrib, g.gIBSMun.gRed, nullptr,
                                 "vIBSMun", "#23", "Valor do IBS de competência do Município", g.gIBSMun.vIBS));
    // The IBS total sits between the municipal sphere and the CBS, and is copied from the model,
    // not summed from vIBSUF and vIBSMun.
    Anexar(*n, GerarNo(tcDe2, "#26a", "vIBS", 1, 15, 1, g.vIBS, "Valor da IBS"));
    Anexar(*n, GerarEsferaIBSCBS("gCBS", "pCBS", "#44", "Alíquota da CBS", g.gCBS.pCBS, g.gCBS.gDif,
                                 g.gCBS.gDevTrib, g.gCBS.gRed, &g.gCBS.gALCZFMCBS, "vCBS", "#61", "Valor da CBS",
                                 g.gCBS.vCBS));
    // The regular taxation group depends only on its own CST being set. Its rates and amounts are
    // then requested even when they are zero.
    if (g.gTribRegular.CSTReg != cstNenhum) {
      const TgTribRegular& r = g.gTribRegular;
      TZORoXmlNode* x = n->AppendChild(CriarElemento("gTribRegular"));
      Anexar(*x, GerarNo(tcStr, "#56", "CSTReg", 3, 3, 1, CSTIBSCBSParaTexto(r.CSTReg), "Código da situação tributária"));
      Anexar(*x, GerarNo(tcStr, "#57", "cClassTribReg", 6, 6, 1, r.cClassTribReg,
                         "Código de Classificação Tributária do IBS e CBS"));
      Anexar(*x, GerarNo(tcDe4, "#58", "pAliqEfetRegIBSUF", 1, 7, 1, r.pAliqEfetRegIBSUF, "Valor da alíquota"));
      Anexar(*x, GerarNo(tcDe2, "#59", "vTribRegIBSUF", 1, 15, 1, r.vTribRegIBSUF, "Valor do Tributo"));
      Anexar(*x, GerarNo(tcDe4, "#60", "pAliqEfetRegIBSMun", 1, 7, 1, r.pAliqEfetRegIBSMun, "Valor da alíquota"));
      Anexar(*x, GerarNo(tcDe2, "#61", "vTribRegIBSMun", 1, 15, 1, r.vTribRegIBSMun, "Valor do Tributo"));
      Anexar(*x, GerarNo(tcDe4, "#62", "pAliqEfetRegCBS", 1, 7, 1, r.pAliqEfetRegCBS, "Valor da alíquota"));
      Anexar(*x, GerarNo(tcDe2, "#63", "vTribRegCBS", 1, 15, 1, r.vTribRegCBS, "Valor do Tributo"));
    }
    // Both sides must agree: a positive state rate here and a government entity type in the
    // document header. A zero pAliqIBSUF suppresses the group even if the municipal or CBS figures
    // are filled in.
    if (g.gTribCompraGov.pAliqIBSUF > 0 && CTe().ide.gCompraGov.tpEnteGov != tcgNenhum) {
      const TgTribCompraGov& k = g.gTribCompraGov;
      TZORoXmlNode* x = n->AppendChild(CriarElemento("gTribCompraGov"));
      Anexar(*x, GerarNo(tcDe4, "#1", "pAliqIBSUF", 1, 7, 1, k.pAliqIBSUF, "Aliquota do IBS UF"));
      Anexar(*x, GerarNo(tcDe2, "#1", "vTribIBSUF", 1, 15, 1, k.vTribIBSUF, "Valor da Tributação do IBS UF"));
      Anexar(*x, GerarNo(tcDe4, "#1", "pAliqIBSMun", 1, 7, 1, k.pAliqIBSMun, "Aliquota do IBS Municipal"));
      Anexar(*x, GerarNo(tcDe2, "#1", "vTribIBSMun", 1, 15, 1, k.vTribIBSMun, "Valor da Tributação do IBS Municipal"));
      Anexar(*x, GerarNo(tcDe4, "#1", "pAliqCBS", 1, 7, 1, k.pAliqCBS, "Aliquota do CBS"));
      Anexar(*x, GerarNo(tcDe2, "#1", "vTribCBS", 1, 15, 1, k.vTribCBS, "Valor da Tributação do CBS"));
    }
  }
  // This stands outside the comValores block on purpose of its position: a reversal hangs directly
  // under IBSCBS and is written even for a CST that has no gIBSCBS. Either amount being positive
  // writes both.
  const TgEstornoCred& e = t.gEstornoCred;
  if (e.vIBSEstCred > 0 || e.vCBSEstCred > 0) {
    TZORoXmlNode* x = no->AppendChild(CriarElemento("gEstornoCred"));
    Anexar(*x, GerarNo(tcDe2, "#1", "vIBSEstCred", 1, 15, 1, e.vIBSEstCred, "Valor do IBS a ser estornado"));
    Anexar(*x, GerarNo(tcDe2, "#1", "vCBSEstCred", 1, 15, 1, e.vCBSEstCred, "Valor do CBS a ser estornado"));
  }
  return no;
}

}  // namespace cte
