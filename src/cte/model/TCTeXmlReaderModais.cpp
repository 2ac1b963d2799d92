// Modal groups: road (with the fields of the older road layout), road for the
// CT-e OS, air, waterway, rail, pipeline and multimodal.
#include "cte/model/ConversaoCTe.h"
#include "cte/model/TCTe.h"
#include "cte/model/TCTeXmlReader.h"
#include "dfe/codes/Conversao.h"

namespace cte {

using dfe::tcDe6;

// Copies the transport-mode groups of a parsed CT-e into the model. Each method takes the XML node
// of its group, returns at once when that node is null, and otherwise moves the values across one
// element at a time through small typed helpers. Road, air and waterway receive their destination
// as a parameter, because Ler_InfModal points them at the records under infModal; the remaining
// modes write straight into infCTeNorm. Lists held by those records are emptied before they are
// filled, so reading a group twice does not double its items.
void TCTeXmlReader::Ler_Rodo(No no, TRodo& rodo) {
  if (no == nullptr) return;
  bool ok = false;
  rodo.RNTRC = Str(no, "RNTRC");
  rodo.dPrev = Dat(no, "dPrev");
  rodo.lota = TextoParaLotacao(ok, Str(no, "lota"));
  rodo.CIOT = Str(no, "CIOT");

  rodo.occ.Clear();
  for (No e : Filhos(no, "occ")) {
    TOccCollectionItem& o = rodo.occ.New();
    o.serie = Str(e, "serie");
    o.nOcc = Int(e, "nOcc");
    o.dEmi = Dat(e, "dEmi");
    // An item without emiOcc is still kept; its issuer fields stay as New left them.
    if (No em = Filho(e, "emiOcc"); em != nullptr) {
      o.emiOcc.CNPJ = Str(em, "CNPJ");
      o.emiOcc.cInt = Str(em, "cInt");
      o.emiOcc.IE = Str(em, "IE");
      o.emiOcc.UF = Str(em, "UF");
      o.emiOcc.fone = Str(em, "fone");
    }
  }

  rodo.valePed.Clear();
  for (No e : Filhos(no, "valePed")) {
    TValePedCollectionItem& v = rodo.valePed.New();
    v.CNPJForn = Str(e, "CNPJForn");
    v.nCompra = Str(e, "nCompra");
    v.CNPJPg = Str(e, "CNPJPg");
    v.vValePed = Cur(e, "vValePed");
  }

  rodo.veic.Clear();
  for (No e : Filhos(no, "veic")) {
    TVeicCollectionItem& v = rodo.veic.New();
    // Kept as the digits' integer value: leading zeros do not survive.
    v.cInt = std::to_string(Int(e, "cInt"));
    v.RENAVAM = Str(e, "RENAVAM");
    v.placa = Str(e, "placa");
    v.tara = Int(e, "tara");
    v.capKG = Int(e, "capKG");
    v.capM3 = Int(e, "capM3");
    // This tpProp classes the vehicle. The tpProp inside prop, read below, has the same tag but
    // goes through another converter into another type, so the two cannot share code.
    v.tpProp = TextoParaTipoPropriedade(ok, Str(e, "tpProp"));
    v.tpVeic = TextoParaTipoVeiculo(ok, Str(e, "tpVeic"));
    v.tpRod = dfe::TextoParaTipoRodado(Str(e, "tpRod"));
    v.tpCar = dfe::TextoParaTipoCarroceria(Str(e, "tpCar"));
    v.UF = Str(e, "UF");
    if (No p = Filho(e, "prop"); p != nullptr) {
      // The whole prop node is passed, not one tag, because the owner's CNPJ or CPF ends up in a
      // single field.
      v.Prop.CNPJCPF = ObterCNPJCPF(p);
      v.Prop.RNTRC = Str(p, "RNTRC");
      v.Prop.xNome = Str(p, "xNome");
      v.Prop.IE = Str(p, "IE");
      v.Prop.UF = Str(p, "UF");
      v.Prop.tpProp = dfe::TextoParaTipoProprietario(Str(p, "tpProp"));
    }
  }

  rodo.lacRodo.Clear();
  for (No e : Filhos(no, "lacRodo")) rodo.lacRodo.New().nLacre = Str(e, "nLacre");

  rodo.moto.Clear();
  for (No e : Filhos(no, "moto")) {
    TMotoCollectionItem& m = rodo.moto.New();
    m.xNome = Str(e, "xNome");
    m.CPF = Str(e, "CPF");
  }
}

// Unlike Ler_Rodo, the OS layout has one vehicle rather than a list, so veic is filled in place
// and nothing needs clearing.
void TCTeXmlReader::Ler_RodoOS(No no) {
  if (no == nullptr) return;
  TRodoOS& r = cte_->infCTeNorm.rodoOS;
  bool ok = false;
  r.TAF = Str(no, "TAF");
  r.NroRegEstadual = Str(no, "NroRegEstadual");
  if (No v = Filho(no, "veic"); v != nullptr) {
    r.veic.placa = Str(v, "placa");
    r.veic.RENAVAM = Str(v, "RENAVAM");
    r.veic.UF = Str(v, "UF");
    // The owner hangs from veic, so it is looked up under v; searching from the modal node would
    // look one level too high.
    if (No p = Filho(v, "prop"); p != nullptr) {
      TPropOS& prop = r.veic.prop;
      prop.CNPJCPF = ObterCNPJCPF(p);
      prop.TAF = Str(p, "TAF");
      prop.NroRegEstadual = Str(p, "NroRegEstadual");
      prop.xNome = Str(p, "xNome");
      prop.IE = Str(p, "IE");
      prop.UF = Str(p, "UF");
      prop.tpProp = dfe::TextoParaTipoProprietario(Str(p, "tpProp"));
    }
  }
  if (No f = Filho(no, "infFretamento"); f != nullptr) {
    r.infFretamento.tpFretamento = TextoParaTipoFretamento(ok, Str(f, "tpFretamento"));
    r.infFretamento.dhViagem = DatHor(f, "dhViagem");
  }
}

void TCTeXmlReader::Ler_Aereo(No no, TAereo& a) {
  if (no == nullptr) return;
  bool ok = false;
  // Read as a number, so leading zeros go: 000000123 is stored as 123. nOCA on the next line is
  // read as text and keeps its digits as written.
  a.nMinu = Int(no, "nMinu");
  a.nOCA = Str(no, "nOCA");
  a.dPrevAereo = Dat(no, "dPrevAereo");
  a.xLAgEmi = Str(no, "xLAgEmi");
  a.IdT = Str(no, "IdT");
  if (No t = Filho(no, "tarifa"); t != nullptr) {
    a.tarifa.CL = Str(t, "CL");
    a.tarifa.cTar = Str(t, "cTar");
    a.tarifa.vTar = Cur(t, "vTar");
  }
  if (No n = Filho(no, "natCarga"); n != nullptr) {
    a.natCarga.xDime = Str(n, "xDime");
    a.natCarga.cIMP = Str(n, "cIMP");
    a.natCarga.cinfManu.Clear();
    // Each cInfManu holds its code as its own text and has no child elements, so the node's
    // content is read directly instead of through Str, which looks for a named child.
    for (No c : n->Childrens().FindAll("cInfManu"))
      a.natCarga.cinfManu.New().nInfManu = TextoParaInfManu(ok, ObterConteudo(c, dfe::tcStr).AsString());
  }
  a.peri.Clear();
  for (No e : Filhos(no, "peri")) {
    TPeriCollectionItem& p = a.peri.New();
    p.nONU = Str(e, "nONU");
    p.qTotEmb = Str(e, "qTotEmb");
    // The totals sit one level below peri. When infTotAP is absent the product quantity and its
    // unit are left as New made them.
    if (No t = Filho(e, "infTotAP"); t != nullptr) {
      p.qTotProd = Str(t, "qTotProd");
      p.uniAP = TextoParaUniMed(ok, Str(t, "uniAP"));
    }
  }
}

void TCTeXmlReader::Ler_Aquav(No no, TAquav& a) {
  if (no == nullptr) return;
  bool ok = false;
  a.vPrest = Cur(no, "vPrest");
  a.vAFRMM = Cur(no, "vAFRMM");
  a.nBooking = Str(no, "nBooking");
  a.nCtrl = Str(no, "nCtrl");
  a.xNavio = Str(no, "xNavio");
  a.nViag = Str(no, "nViag");
  a.direc = TextoParaDirecao(ok, Str(no, "direc"));
  a.prtEmb = Str(no, "prtEmb");
  a.prtTrans = Str(no, "prtTrans");
  a.prtDest = Str(no, "prtDest");
  // Converted only when there is text, so a missing tpNav leaves the field's current value alone
  // instead of passing an empty code to the converter.
  if (std::string t = Str(no, "tpNav"); !t.empty()) a.tpNav = dfe::TextoParaTipoNavegacao(t);
  a.irin = Str(no, "irin");
  a.balsa.Clear();
  for (No b : Filhos(no, "balsa")) a.balsa.New().xBalsa = Str(b, "xBalsa");
  a.detCont.Clear();
  for (No d : Filhos(no, "detCont")) {
    TdetContCollectionItem& c = a.detCont.New();
    c.nCont = Str(d, "nCont");
    c.Lacre.Clear();
    for (No l : Filhos(d, "lacre")) c.Lacre.New().nLacre = Str(l, "nLacre");
    // The container was created just above, so its two document lists take items without a Clear.
    // Invoices given by number and those given by access key go to separate lists, and one
    // container may have both.
    if (No doc = Filho(d, "infDoc"); doc != nullptr) {
      for (No nf : Filhos(doc, "infNF")) {
        TInfNFAquavCollectionItem& i = c.infDoc.infNF.New();
        i.serie = Str(nf, "serie");
        i.nDoc = Str(nf, "nDoc");
        i.unidRat = Dec(nf, "unidRat");
      }
      for (No nfe : Filhos(doc, "infNFe")) {
        TInfNFeAquavCollectionItem& i = c.infDoc.infNFe.New();
        i.chave = Str(nfe, "chave");
        i.unidRat = Dec(nfe, "unidRat");
      }
    }
  }
}

void TCTeXmlReader::Ler_Ferrov(No no) {
  if (no == nullptr) return;
  TFerrov& f = cte_->infCTeNorm.ferrov;
  bool ok = false;
  f.tpTraf = TextoParaTipoTrafego(ok, Str(no, "tpTraf"));
  f.fluxo = Str(no, "fluxo");
  f.idTrem = Str(no, "idTrem");
  f.vFrete = Cur(no, "vFrete");
  No t = Filho(no, "trafMut");
  // Everything below belongs to mutual traffic, so the method can stop here when trafMut is
  // absent.
  if (t == nullptr) return;
  f.trafMut.respFat = TextoParaTrafegoMutuo(ok, Str(t, "respFat"));
  f.trafMut.ferrEmi = TextoParaTrafegoMutuo(ok, Str(t, "ferrEmi"));
  f.trafMut.vFrete = Cur(t, "vFrete");
  f.trafMut.chCTeFerroOrigem = Str(t, "chCTeFerroOrigem");
  f.ferroEnv.Clear();
  // The railways are children of trafMut in the XML but are stored beside it, in f.ferroEnv; hence
  // the search starts at t and not at no.
  for (No e : Filhos(t, "ferroEnv")) {
    TFerroEnvCollectionItem& env = f.ferroEnv.New();
    env.CNPJ = Str(e, "CNPJ");
    env.cInt = Str(e, "cInt");
    env.IE = Str(e, "IE");
    env.xNome = Str(e, "xNome");
    if (No end = Filho(e, "enderFerro"); end != nullptr) {
      TEnderFerro& x = env.enderFerro;
      x.xLgr = Str(end, "xLgr");
      x.nro = Str(end, "nro");
      x.xCpl = Str(end, "xCpl");
      x.xBairro = Str(end, "xBairro");
      x.cMun = Int(end, "cMun");
      x.xMun = Str(end, "xMun");
      // The postal code is held as an integer: 01001000 becomes 1001000, so whoever prints it has
      // to pad it back to eight digits.
      x.CEP = Int(end, "CEP");
      x.UF = Str(end, "UF");
    }
  }
}

void TCTeXmlReader::Ler_Duto(No no) {
  if (no == nullptr) return;
  TDuto& d = cte_->infCTeNorm.duto;
  // The node is fetched once because it is used twice: its content is read as tcDe6 rather than
  // through Cur, and Moeda then takes both the node and that number.
  No tar = Filho(no, "vTar");
  d.vTar = Moeda(tar, ObterConteudo(tar, tcDe6).AsDouble());
  d.dIni = Dat(no, "dIni");
  d.dFim = Dat(no, "dFim");
  d.classDuto = TextoParaClassDuto(Str(no, "classDuto"));
  d.tpContratacao = TextoParaTipoContratacao(Str(no, "tpContratacao"));
  d.codPontoEntrada = Str(no, "codPontoEntrada");
  d.codPontoSaida = Str(no, "codPontoSaida");
  d.nContrato = Str(no, "nContrato");
}

void TCTeXmlReader::Ler_Multimodal(No no) {
  if (no == nullptr) return;
  TMultimodal& m = cte_->infCTeNorm.multimodal;
  bool ok = false;
  m.COTM = Str(no, "COTM");
  m.indNegociavel = TextoParaIndNegociavel(ok, Str(no, "indNegociavel"));
  // The insurance data is spread over two levels, with policy and endorsement numbers in seg and
  // the insurer in infSeg, but all of it lands flat in the same record.
  if (No s = Filho(no, "seg"); s != nullptr) {
    m.nApol = Str(s, "nApol");
    m.nAver = Str(s, "nAver");
    if (No i = Filho(s, "infSeg"); i != nullptr) {
      m.xSeg = Str(i, "xSeg");
      m.CNPJ = Str(i, "CNPJ");
    }
  }
}

// The three lookups need no check of their own: a mode that is absent gives a null node, which the
// called method ignores, leaving that record untouched.
void TCTeXmlReader::Ler_InfModal(No no) {
  if (no == nullptr) return;
  Ler_Rodo(Filho(no, "rodo"), cte_->infModal.rodo);
  Ler_Aereo(Filho(no, "aereo"), cte_->infModal.aereo);
  Ler_Aquav(Filho(no, "aquav"), cte_->infModal.aquav);
}

}  // namespace cte
