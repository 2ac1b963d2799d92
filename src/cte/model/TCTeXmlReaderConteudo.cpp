// Content of a normal document (cargo, transported and previous documents,
// insurance, new vehicles, GTV-e references), the complemented, annulled and
// substituted documents, collection, route, and the groups of the GTV-e and
// the CT-e Simplificado.
#include "cte/model/ConversaoCTe.h"
#include "cte/model/TCTe.h"
#include "cte/model/TCTeXmlReader.h"
#include "dfe/codes/Conversao.h"
#include "dfe/util/EConvertError.h"

namespace cte {

using dfe::tcDe4;
using dfe::tcStr;

// Fills the cargo, document, billing and route parts of the tree behind cte_ from nodes that are
// already parsed. Ler_InfCTeNorm is the hub for a normal document: it looks up each child group
// and hands the node, null when absent, to the matching reader. Readers such as Ler_InfCarga and
// Ler_DocAnt return at once on null, so an absent group keeps its old content. Ler_InfNFe serves
// both infDoc and the det items, and Ler_Unidades serves each kind of document that can list
// units. infCTe.versao must be set before Ler_InfCteComp runs, because it picks the target field.
void TCTeXmlReader::Ler_InfCTeNorm(No no) {
  if (no == nullptr) return;
  TInfCTeNorm& n = cte_->infCTeNorm;
  n.refCTeCanc = Str(no, "refCTeCanc");
  if (No s = Filho(no, "infServico"); s != nullptr) {
    n.infServico.xDescServ = Str(s, "xDescServ");
    // infQ is a single node here, while Ler_InfCarga reads a list of them. Without infQ the old
    // quantity stays; with infQ but no qCarga the field is overwritten with the empty value.
    if (No q = Filho(s, "infQ"); q != nullptr) {
      No qc = Filho(q, "qCarga");
      n.infServico.qCarga = Moeda(qc, ObterConteudo(qc, tcDe4).AsDouble());
    }
  }
  // Cleared once infCTeNorm is known to be present, so that reading a second document into the
  // same tree does not pile its references onto those of the first.
  n.infDocRef.Clear();
  for (No r : Filhos(no, "infDocRef")) {
    TinfDocRefCollectionItem& d = n.infDocRef.New();
    d.nDoc = Str(r, "nDoc");
    d.serie = Str(r, "serie");
    d.subserie = Str(r, "subserie");
    d.dEmi = Dat(r, "dEmi");
    d.vDoc = Cur(r, "vDoc");
    d.chBPe = Str(r, "chBPe");
  }
  Ler_InfCarga(Filho(no, "infCarga"), n.infCarga);
  Ler_InfDoc(Filho(no, "infDoc"));
  Ler_DocAnt(Filho(no, "docAnt"));
  Ler_Seg(Filhos(no, "seg"));
  if (No m = Filho(no, "infModal"); m != nullptr) {
    // Only the modal the document carries is filled; the others stay as they were.
    Ler_Rodo(Filho(m, "rodo"), n.rodo);
    // Filho gives null for the modals the document lacks and the readers are called all the same,
    // so each of them has to keep accepting null.
    Ler_RodoOS(Filho(m, "rodoOS"));
    Ler_Aereo(Filho(m, "aereo"), n.aereo);
    Ler_Aquav(Filho(m, "aquav"), n.aquav);
    Ler_Ferrov(Filho(m, "ferrov"));
    Ler_Duto(Filho(m, "duto"));
    Ler_Multimodal(Filho(m, "multimodal"));
  }
  Ler_VeicNovos(Filhos(no, "veicNovos"));
  Ler_Cobr(Filho(no, "cobr"), n.cobr);
  Ler_InfGTVe(Filhos(no, "infGTVe"));
  Ler_InfCteSub(Filho(no, "infCteSub"), n.infCteSub);
  if (No g = Filho(no, "infGlobalizado"); g != nullptr) n.infGlobalizado.xObs = Str(g, "xObs");
  if (No v = Filho(no, "infServVinc"); v != nullptr) {
    // Emptied only when infServVinc is present; a document without the group keeps the earlier
    // list.
    n.infServVinc.infCTeMultimodal.Clear();
    for (No c : Filhos(v, "infCTeMultimodal"))
      n.infServVinc.infCTeMultimodal.New().chCTeMultimodal = Str(c, "chCTeMultimodal");
  }
}

// The target comes by reference, so the reader is not tied to one place in the tree. A present
// infCarga rebuilds infQ from nothing, one item for each infQ child.
void TCTeXmlReader::Ler_InfCarga(No no, TInfCarga& alvo) {
  if (no == nullptr) return;
  alvo.vCarga = Cur(no, "vCarga");
  alvo.proPred = Str(no, "proPred");
  alvo.xOutCat = Str(no, "xOutCat");
  alvo.vCargaAverb = Cur(no, "vCargaAverb");
  alvo.infQ.Clear();
  for (No q : Filhos(no, "infQ")) {
    TInfQCollectionItem& item = alvo.infQ.New();
    // The unit code is the member's position ("00" the first), not a table code.
    const std::int32_t unidade = IntEstrito(Str(q, "cUnid"));
    // The cast below is meaningful only for a known member, so the range is checked first: "01"
    // becomes 1, the member right after uM3. A number outside the range is refused here, and text
    // that is no whole number already in IntEstrito. Both raise EConvertError, and the item just
    // added stays in infQ without its unit assigned.
    if (unidade < dfe::uM3 || unidade > dfe::uMMBTU)
      throw dfe::EConvertError("'" + Str(q, "cUnid") + "' não é uma unidade de medida válida");
    item.cUnid = static_cast<dfe::TUnidMed>(unidade);
    item.tpMed = Str(q, "tpMed");
    No qc = Filho(q, "qCarga");
    item.qCarga = Moeda(qc, ObterConteudo(qc, tcDe4).AsDouble());
  }
}

// A present infDoc rebuilds all four lists, also those it has no elements for: with only infNFe
// inside, infNF, infOutros and infDCe end up empty.
void TCTeXmlReader::Ler_InfDoc(No no) {
  if (no == nullptr) return;
  TInfDoc& d = cte_->infCTeNorm.infDoc;
  bool ok = false;
  d.infNF.Clear();
  for (No e : Filhos(no, "infNF")) {
    TInfNFCollectionItem& nf = d.infNF.New();
    nf.nRoma = Str(e, "nRoma");
    nf.nPed = Str(e, "nPed");
    nf.modelo = TextoParaModeloNF(Str(e, "mod"));
    nf.serie = Str(e, "serie");
    nf.nDoc = Str(e, "nDoc");
    nf.dEmi = Dat(e, "dEmi");
    nf.vBC = Cur(e, "vBC");
    nf.vICMS = Cur(e, "vICMS");
    nf.vBCST = Cur(e, "vBCST");
    nf.vST = Cur(e, "vST");
    nf.vProd = Cur(e, "vProd");
    nf.vNF = Cur(e, "vNF");
    nf.nCFOP = Int(e, "nCFOP");
    nf.nPeso = Cur(e, "nPeso");
    nf.PIN = Str(e, "PIN");
    nf.dPrev = Dat(e, "dPrev");
    Ler_Unidades(e, nf.infUnidTransp, nf.infUnidCarga);
  }
  Ler_InfNFe(no, d.infNFe);
  d.infOutros.Clear();
  for (No e : Filhos(no, "infOutros")) {
    TInfOutrosCollectionItem& o = d.infOutros.New();
    o.tpDoc = TextoParaTipoDocumento(ok, Str(e, "tpDoc"));
    o.descOutros = Str(e, "descOutros");
    o.nDoc = Str(e, "nDoc");
    o.dEmi = Dat(e, "dEmi");
    o.vDocFisc = Cur(e, "vDocFisc");
    o.dPrev = Dat(e, "dPrev");
    Ler_Unidades(e, o.infUnidTransp, o.infUnidCarga);
  }
  d.infDCe.Clear();
  for (No e : Filhos(no, "infDCe")) d.infDCe.New().chave = Str(e, "chave");
}

// pai is the parent of the infNFe elements, not one of them: the infDoc node when Ler_InfDoc
// calls, a det node when Ler_Det does.
void TCTeXmlReader::Ler_InfNFe(No pai, TInfNFeCollection& lista) {
  if (pai == nullptr) return;
  lista.Clear();
  for (No e : Filhos(pai, "infNFe")) {
    TInfNFeCollectionItem& nfe = lista.New();
    nfe.chave = Str(e, "chave");
    // The key is accepted under two element names. chave wins; chNFe is looked up only when chave
    // is absent or empty.
    if (nfe.chave.empty()) nfe.chave = Str(e, "chNFe");
    nfe.PIN = Str(e, "PIN");
    nfe.dPrev = Dat(e, "dPrev");
    Ler_Unidades(e, nfe.infUnidTransp, nfe.infUnidCarga);
  }
}

// Cargo units can sit inside a transport unit or directly under the document, and the two places
// fill different lists. Filhos sees direct children only, so no unit is counted twice: one
// infUnidTransp holding two infUnidCarga, plus one infUnidCarga beside it, gives two items in
// u.infUnidCarga and one in carga. Nothing is cleared here; the callers pass the lists of an item
// they have just created.
void TCTeXmlReader::Ler_Unidades(No doc, TinfUnidTranspCollection& transp, TinfUnidCargaCollection& carga) {
  for (No t : Filhos(doc, "infUnidTransp")) {
    TinfUnidTranspCollectionItem& u = transp.New();
    u.tpUnidTransp = dfe::TextoParaUnidTransp(Str(t, "tpUnidTransp"));
    u.idUnidTransp = Str(t, "idUnidTransp");
    u.qtdRat = Dec(t, "qtdRat");
    for (No l : Filhos(t, "lacUnidTransp")) u.lacUnidTransp.New().nLacre = Str(l, "nLacre");
    for (No c : Filhos(t, "infUnidCarga")) Ler_UnidCarga(c, u.infUnidCarga);
  }
  for (No c : Filhos(doc, "infUnidCarga")) Ler_UnidCarga(c, carga);
}

// Adds one item per call and has no null test, so it must be given an existing node, as both loops
// in Ler_Unidades do.
void TCTeXmlReader::Ler_UnidCarga(No no, TinfUnidCargaCollection& lista) {
  TinfUnidCargaCollectionItem& u = lista.New();
  u.tpUnidCarga = dfe::TextoParaUnidCarga(Str(no, "tpUnidCarga"));
  u.idUnidCarga = Str(no, "idUnidCarga");
  u.qtdRat = Dec(no, "qtdRat");
  for (No l : Filhos(no, "lacUnidCarga")) u.lacUnidCarga.New().nLacre = Str(l, "nLacre");
}

// Previous documents form three levels: issuer, idDocAnt group, then paper or electronic
// documents. Each idDocAnt gives its own item, so the grouping of the source is kept. An issuer
// with two groups, the first with two paper documents and the second with one electronic, gives
// two items holding 2 and 0, then 0 and 1.
void TCTeXmlReader::Ler_DocAnt(No no) {
  if (no == nullptr) return;
  TEmiDocAntCollection& lista = cte_->infCTeNorm.docAnt.emiDocAnt;
  bool ok = false;
  lista.Clear();
  for (No e : Filhos(no, "emiDocAnt")) {
    TEmiDocAntCollectionItem& emi = lista.New();
    emi.CNPJCPF = ObterCNPJCPF(e);
    emi.IE = Str(e, "IE");
    emi.UF = Str(e, "UF");
    emi.xNome = Str(e, "xNome");
    for (No id : Filhos(e, "idDocAnt")) {
      TIdDocAntCollectionItem& item = emi.idDocAnt.New();
      for (No p : Filhos(id, "idDocAntPap")) {
        TIdDocAntPapCollectionItem& pap = item.idDocAntPap.New();
        pap.tpDoc = TextoParaTipoDocumentoAnterior(ok, Str(p, "tpDoc"));
        pap.serie = Str(p, "serie");
        pap.subser = Str(p, "subser");
        pap.nDoc = Str(p, "nDoc");
        pap.dEmi = Dat(p, "dEmi");
      }
      for (No el : Filhos(id, "idDocAntEle")) item.idDocAntEle.New().chCTe = Str(el, "chCTe");
    }
  }
}

void TCTeXmlReader::Ler_Seg(const dfe::TZORoXmlNodeArray& nos) {
  bool ok = false;
  for (No e : nos) {
    TSegCollectionItem& s = cte_->infCTeNorm.seg.New();
    s.respSeg = TextoParaRspSeg(ok, Str(e, "respSeg"));
    s.xSeg = Str(e, "xSeg");
    s.nApol = Str(e, "nApol");
    s.nAver = Str(e, "nAver");
    s.vCarga = Cur(e, "vCarga");
  }
}

// The list is cleared even for an empty array, so a normal document without new vehicles leaves
// none behind from an earlier read.
void TCTeXmlReader::Ler_VeicNovos(const dfe::TZORoXmlNodeArray& nos) {
  TVeicNovosCollection& lista = cte_->infCTeNorm.veicNovos;
  lista.Clear();
  for (No e : nos) {
    TVeicNovosCollectionItem& v = lista.New();
    v.chassi = Str(e, "chassi");
    v.cCor = Str(e, "cCor");
    v.xCor = Str(e, "xCor");
    v.cMod = Str(e, "cMod");
    v.vUnit = Cur(e, "vUnit");
    v.vFrete = Cur(e, "vFrete");
  }
}

// Comp carries a type code in this group and has its own item type, so it is read in place and not
// through Ler_Comp.
void TCTeXmlReader::Ler_InfGTVe(const dfe::TZORoXmlNodeArray& nos) {
  bool ok = false;
  for (No e : nos) {
    TinfGTVeCollectionItem& g = cte_->infCTeNorm.infGTVe.New();
    g.chCTe = Str(e, "chCTe");
    g.Comp.Clear();
    for (No c : Filhos(e, "Comp")) {
      TinfGTVeCompCollectionItem& comp = g.Comp.New();
      comp.tpComp = TextoParaTipoComp(ok, Str(c, "tpComp"));
      comp.vComp = Cur(c, "vComp");
      comp.xComp = Str(c, "xComp");
    }
  }
}

// ---- complement, annulment, substitution, collection, route ----------------

void TCTeXmlReader::Ler_InfCteComp(No infCte) {
  // The parent is searched because infCteComp may repeat under it. Layout 3.00 takes the
  // single-field path below and 4.00 the list path.
  const auto nos = Filhos(infCte, "infCteComp");
  // Up to layout 3.00 a complement CT-e complemented one document; from 4.00 on
  // it may complement several.
  if (cte_->infCTe.versao <= 3.0) {
    // Only the first element counts here. With none, the earlier chave stays, and the return
    // leaves infCteComp10 untouched.
    if (!nos.empty()) cte_->infCteComp.chave = Str(nos.front(), "chCTe");
    return;
  }
  // Two infCteComp elements give two items, and none gives an empty list. infCteComp.chave is not
  // written on this path.
  cte_->infCteComp10.Clear();
  for (No n : nos) cte_->infCteComp10.New().chCTe = Str(n, "chCTe");
}

// The key element is spelt chCte here and in Ler_InfCteSub, but chCTe in other groups. XML names
// are case sensitive, so the spellings must not be unified.
void TCTeXmlReader::Ler_InfCteAnu(No no) {
  if (no == nullptr) return;
  cte_->infCteAnu.chCTe = Str(no, "chCte");
  cte_->infCteAnu.dEmi = Dat(no, "dEmi");
}

void TCTeXmlReader::Ler_InfCteSub(No no, TInfCteSub& alvo) {
  if (no == nullptr) return;
  alvo.chCte = Str(no, "chCte");
  alvo.refCteAnu = Str(no, "refCteAnu");
  // An absent or blank element never reaches the converter, and the field keeps the value it had.
  if (std::string t = Str(no, "indAlteraToma"); !t.empty()) alvo.indAlteraToma = dfe::TextoParaIndicador(t);
  if (No icms = Filho(no, "tomaICMS"); icms != nullptr) {
    alvo.tomaICMS.refNFe = Str(icms, "refNFe");
    alvo.tomaICMS.refCte = Str(icms, "refCte");
    if (No nf = Filho(icms, "refNF"); nf != nullptr) {
      TRefNF& r = alvo.tomaICMS.refNF;
      r.CNPJCPF = ObterCNPJCPF(nf);
      r.modelo = Str(nf, "mod");
      // Series and number are integers in this reference, so leading zeros are lost: "001" becomes
      // 1. Ler_InfDoc keeps its serie as text.
      r.serie = Int(nf, "serie");
      r.subserie = Int(nf, "subserie");
      r.nro = Int(nf, "nro");
      r.valor = Cur(nf, "valor");
      r.dEmi = Dat(nf, "dEmi");
    }
  }
  // This refCteAnu is the one nested in tomaNaoICMS; the one directly under infCteSub was stored
  // in alvo.refCteAnu above. The group is tested independently of tomaICMS.
  if (No nao = Filho(no, "tomaNaoICMS"); nao != nullptr) alvo.tomaNaoICMS.refCteAnu = Str(nao, "refCteAnu");
}

// The two halves behave differently when cobr is present: a missing fat keeps the old invoice
// data, while dup is always rebuilt, to empty if there are no instalments.
void TCTeXmlReader::Ler_Cobr(No no, TCobr& alvo) {
  if (no == nullptr) return;
  if (No f = Filho(no, "fat"); f != nullptr) {
    alvo.fat.nFat = Str(f, "nFat");
    alvo.fat.vOrig = Cur(f, "vOrig");
    alvo.fat.vDesc = Cur(f, "vDesc");
    alvo.fat.vLiq = Cur(f, "vLiq");
  }
  alvo.dup.Clear();
  for (No d : Filhos(no, "dup")) {
    TDupCollectionItem& dup = alvo.dup.New();
    dup.nDup = Str(d, "nDup");
    dup.dVenc = Dat(d, "dVenc");
    dup.vDup = Cur(d, "vDup");
  }
}

// Takes the ide node because infPercurso repeats directly under it. The list is emptied first, so
// a document without a route ends with none.
void TCTeXmlReader::Ler_InfPercurso(No ide) {
  cte_->ide.infPercurso.Clear();
  for (No p : Filhos(ide, "infPercurso")) cte_->ide.infPercurso.New().UFPer = Str(p, "UFPer");
}

// ---- GTV-e and CT-e Simplificado --------------------------------------------

void TCTeXmlReader::Ler_DetGTV(No no) {
  if (no == nullptr) return;
  TdetGTV& d = cte_->detGTV;
  bool ok = false;
  // Unlike the other qCarga reads, this one does not pass through Moeda, so the rule of an alert
  // and 0 for a value money cannot hold is not applied here.
  d.qCarga = ObterConteudo(Filho(no, "qCarga"), tcDe4).AsDouble();
  d.infEspecie.Clear();
  for (No e : Filhos(no, "infEspecie")) {
    TinfEspecieCollectionItem& item = d.infEspecie.New();
    item.tpEspecie = TextoParaEspecie(ok, Str(e, "tpEspecie"));
    item.vEspecie = Dec(e, "vEspecie");
    item.tpNumerario = TextoParaTipoNumerario(ok, Str(e, "tpNumerario"));
    item.xMoedaEstr = Str(e, "xMoedaEstr");
  }
  d.infVeiculo.Clear();
  for (No e : Filhos(no, "infVeiculo")) {
    TinfVeiculoCollectionItem& v = d.infVeiculo.New();
    v.placa = Str(e, "placa");
    v.UF = Str(e, "UF");
    v.RNTRC = Str(e, "RNTRC");
  }
}

// Takes infCte because det repeats directly under it, and empties the list even when there is no
// det. Each item carries its own municipalities, amounts, components and documents.
void TCTeXmlReader::Ler_Det(No infCte) {
  bool ok = false;
  cte_->det.Clear();
  for (No e : Filhos(infCte, "det")) {
    TdetCollectionItem& d = cte_->det.New();
    d.cMunIni = Int(e, "cMunIni");
    d.xMunIni = Str(e, "xMunIni");
    d.cMunFim = Int(e, "cMunFim");
    d.xMunFim = Str(e, "xMunFim");
    d.vPrest = Cur(e, "vPrest");
    d.vRec = Cur(e, "vRec");
    Ler_Comp(Filhos(e, "Comp"), d.Comp);
    // The det node itself is the parent here, so only its direct infNFe children are taken; the
    // keys nested in infDocAnt are read further down.
    Ler_InfNFe(e, d.infNFe);
    d.infdocAnt.Clear();
    for (No a : Filhos(e, "infDocAnt")) {
      TinfDocAntCollectionItem& ant = d.infdocAnt.New();
      ant.chCTe = Str(a, "chCTe");
      ant.tpPrest = TextoParaTipoPrest(ok, Str(a, "tpPrest"));
      ant.infNFeTranspParcial.Clear();
      // The keys are read whatever tpPrest holds; an infDocAnt without them just gets an empty
      // list.
      for (No p : Filhos(a, "infNFeTranspParcial")) ant.infNFeTranspParcial.New().chNFe = Str(p, "chNFe");
    }
  }
}

}  // namespace cte
