// Normal-document content of the CT-e writer: cargo, transported and previous
// documents, insurance, dangerous goods, new vehicles and the CT-e OS service.
#include "cte/model/CampoVazio.h"
#include "cte/model/ConversaoCTe.h"
#include "cte/model/TCTeXmlWriter.h"
#include "dfe/codes/Conversao.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/core/VerificacoesDFe.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"

namespace cte {

using namespace dfe;

// Builds the infCTeNorm element for normal and substitute CT-e documents and gives null for other
// document types. GerarInfCTeNorm chooses the blocks by model, version and service type, and the
// generators below turn parts of the document into nodes that it appends, so the order of its
// calls is the order of the elements in the XML. Data comes from CTe() or from a list passed in,
// while ModeloDF and VersaoDF steer which tags and fields appear. Checks on keys, registrations
// and item counts run along the way, and nothing here branches on their outcome.
TCTeXmlWriter::No TCTeXmlWriter::GerarInfCTeNorm() {
  TCTe& c = CTe();
  if (c.ide.tpCTe != tcNormal && c.ide.tpCTe != tcSubstituto) return nullptr;
  TInfCTeNorm& n = c.infCTeNorm;
  No no = CriarElemento("infCTeNorm");
  // A CT-e OS in a version other than 2.00 describes a service, so infServico, infDocRef and seg
  // take the place of infCarga, infDoc and docAnt. In version 2.00 both models go through the else
  // branch.
  if (VersaoDF != ve200 && ModeloDF == moCTeOS) {
    Anexar(*no, GerarInfServico());
    Anexar(*no, GerarInfDocRef());
    Anexar(*no, GerarSeg());
  } else {
    Anexar(*no, GerarInfCarga(n.infCarga));
    // For tsIntermediario and tsMultimodal infDoc is left out even if the document lists are
    // filled.
    if (c.ide.tpServ != tsIntermediario && c.ide.tpServ != tsMultimodal) Anexar(*no, GerarInfDoc());
    // GerarDocAnt creates its element unconditionally, so this test is what keeps an empty docAnt
    // out of the XML.
    if (n.docAnt.emiDocAnt.Count() > 0) Anexar(*no, GerarDocAnt());
    // On this path insurance belongs to version 2.00 alone: a CT-e in another version gets no seg
    // element, even if the document holds insurance entries.
    if (VersaoDF == ve200) Anexar(*no, GerarSeg());
  }
  // The CT-e has modal data in each case, the CT-e OS only for road transport that is not
  // tsTranspValores. A CT-e OS by road with tsTranspValores therefore gets no infModal, and
  // neither does one of another modal.
  if (ModeloDF == moCTe ||
      (ModeloDF == moCTeOS && c.ide.modal == mdRodoviario && c.ide.tpServ != tsTranspValores))
    Anexar(*no, GerarInfModal());
  if (ModeloDF == moCTe) {
    // Dangerous goods are a direct child of infCTeNorm only in version 2.00.
    if (VersaoDF == ve200) Anexar(*no, GerarPeri(n.peri));
    Anexar(*no, GerarVeicNovos());
    Anexar(*no, GerarCobr(n.cobr));
    Anexar(*no, GerarInfCteSub(n.infCteSub));
    // The text decides whether the group exists: a blank xObs writes no infGlobalizado. A text of
    // 5 characters still creates the group, and its length is left to GerarNo, which receives the
    // limits 15 and 256.
    if (VersaoDF != ve200 && !Vazio(n.infGlobalizado.xObs)) {
      TZORoXmlNode* g = no->AppendChild(CriarElemento("infGlobalizado"));
      Anexar(*g, GerarNo(tcStr, "#387", "xObs", 15, 256, 1, n.infGlobalizado.xObs, "Observações Gerais"));
    }
    if (VersaoDF != ve200) Anexar(*no, GerarInfServVinc());
  }
  // Here infCteSub comes before cobr, the reverse of the CT-e branch above. The two models have
  // different element sequences, so these calls cannot be merged into one shared run.
  if (ModeloDF == moCTeOS) {
    Anexar(*no, GerarInfCteSub(n.infCteSub));
    // The same service type that suppresses infModal above adds refCTeCanc. The element gets the
    // key after ChaveAcessoSemPrefixo, while ChecarChave is handed the key as stored.
    if (c.ide.tpServ == tsTranspValores) {
      Anexar(*no, GerarNo(tcStr, "#133", "refCTeCanc", 44, 44, 0, ChaveAcessoSemPrefixo(n.refCTeCanc), "Chave do DFe"));
      ChecarChave(n.refCTeCanc, "#", "refCTeCanc", "Chave de acesso do CT-e referenciado");
    }
    Anexar(*no, GerarCobr(n.cobr));
    Anexar(*no, GerarInfGTVe());
  }
  return no;
}

// The element and its description are built in each case; only the quantity group depends on the
// data.
TCTeXmlWriter::No TCTeXmlWriter::GerarInfServico() {
  const TInfServico& s = CTe().infCTeNorm.infServico;
  No no = CriarElemento("infServico");
  Anexar(*no, GerarNo(tcStr, "#133", "xDescServ", 1, 30, 1, s.xDescServ, "Descrição do Serviço"));
  // A default Currency is zero, so a quantity of 0 or below writes no infQ, while 0.5 does. The
  // test comes before AppendChild so that no empty infQ is left behind.
  if (s.qCarga > vx::Currency()) {
    TZORoXmlNode* q = no->AppendChild(CriarElemento("infQ"));
    Anexar(*q, GerarNo(tcDe4, "#135", "qCarga", 1, 15, 1, s.qCarga, "Quantidade de Carga"));
  }
  return no;
}

// Returns one node per referenced document, each either a BP-e key or the data of a numbered
// document, not both.
TCTeXmlWriter::Nos TCTeXmlWriter::GerarInfDocRef() {
  const auto& lista = CTe().infCTeNorm.infDocRef;
  Nos r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    const auto& d = lista[i];
    No no = CriarElemento("infDocRef");
    // The key wins: once chBPe has content, nDoc, serie, subserie, dEmi and vDoc of the same item
    // are not written, even if they are filled.
    if (!d.chBPe.empty()) {
      Anexar(*no, GerarNo(tcStr, "#137", "chBPe", 44, 44, 1, ChaveAcessoSemPrefixo(d.chBPe), "Chave do BP-e"));
    } else {
      Anexar(*no, GerarNo(tcStr, "#137", "nDoc", 1, 20, 1, FiltrarDigitos(d.nDoc), "Número da Nota Fiscal"));
      Anexar(*no, GerarNo(tcStr, "#138", "serie", 1, 3, 0, d.serie, "Série do Documento Fiscal"));
      Anexar(*no, GerarNo(tcStr, "#139", "subserie", 1, 3, 0, d.subserie, "Série do Documento Fiscal"));
      Anexar(*no, GerarNo(tcDat, "#140", "dEmi", 10, 10, 1, d.dEmi, "Data de emissão"));
      Anexar(*no, GerarNo(tcDe2, "#141", "vDoc", 1, 15, 0, d.vDoc, "Valor Total do DF-e"));
    }
    ChecarChave(d.chBPe, "#137", "chBPe", "Chave do BP-e");
    r.push_back(std::move(no));
  }
  // The count is checked after the loop and does not cut the list: with 991 items, 991 nodes are
  // returned and AlertaOcorrencias receives 991 against the limit of 990. The other list
  // generators with a limit work the same way.
  AlertaOcorrencias(lista.Count(), 990, "#136", "infDocRef", "Informações dos documentos referenciados");
  return r;
}

// Serves both callers in GerarInfCTeNorm: the CT-e OS branch and the version 2.00 path. An empty
// list gives an empty vector, so no seg element appears.
TCTeXmlWriter::Nos TCTeXmlWriter::GerarSeg() {
  const auto& lista = CTe().infCTeNorm.seg;
  Nos r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    const auto& s = lista[i];
    No no = CriarElemento("seg");
    Anexar(*no, GerarNo(tcStr, "#361", "respSeg", 1, 1, 1, RspSegParaTexto(s.respSeg), "Responsável pelo Seguro"));
    Anexar(*no, GerarNo(tcStr, "#362", "xSeg", 1, 30, 0, s.xSeg, "Nome da Seguradora"));
    Anexar(*no, GerarNo(tcStr, "#363", "nApol", 1, 20, 0, s.nApol, "Número da Apólice"));
    // Endorsement number and cargo value belong to the CT-e model. Since GerarInfCTeNorm asks for
    // insurance of a CT-e only in version 2.00, they reach its output only there.
    if (ModeloDF == moCTe) {
      Anexar(*no, GerarNo(tcStr, "#364", "nAver", 1, 20, 0, s.nAver, "Número da Averbação"));
      Anexar(*no, GerarNo(tcDe2, "#365", "vCarga", 1, 15, 0, s.vCarga, "Valor da mercadoria para efeito de averbação"));
    }
    r.push_back(std::move(no));
  }
  AlertaOcorrencias(lista.Count(), 990, "#360", "seg", "Informações de seguro da carga");
  return r;
}

// Writes dangerous goods in one of two layouts. The list is a parameter, not read from CTe(), so
// the method does not depend on where the goods are stored.
TCTeXmlWriter::Nos TCTeXmlWriter::GerarPeri(const TPeriCollection& lista) {
  Nos r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    const auto& p = lista[i];
    No no = CriarElemento("peri");
    if (VersaoDF != ve200) {
      Anexar(*no, GerarNo(tcStr, "#13", "nONU", 1, 4, 1, p.nONU, "Número ONU/UN"));
      Anexar(*no, GerarNo(tcStr, "#14", "qTotEmb", 1, 20, 1, p.qTotEmb, "Quantidade Total de Embalagens"));
      // Outside version 2.00 the total per product sits inside infTotAP together with its unit. In
      // version 2.00 the same qTotProd is a direct child of peri and has no unit, so the field
      // must not be moved out of the branches.
      TZORoXmlNode* tot = no->AppendChild(CriarElemento("infTotAP"));
      Anexar(*tot, GerarNo(tcStr, "#16", "qTotProd", 1, 20, 1, p.qTotProd, "Quantidade total por produto"));
      Anexar(*tot, GerarNo(tcStr, "#17", "uniAP", 1, 1, 1, UniMedParaTexto(p.uniAP), "Unidade de Medida"));
    } else {
      // The version 2.00 layout spells out name, risk class, packing group, volumes and flash
      // point, which the other layout leaves out. The field identifiers differ too, so an alert on
      // nONU carries #370 here and #13 above.
      Anexar(*no, GerarNo(tcStr, "#370", "nONU", 1, 4, 1, p.nONU, "Número ONU/UN"));
      Anexar(*no, GerarNo(tcStr, "#371", "xNomeAE", 1, 150, 1, p.xNomeAE, "Nome apropriado para embarque do produto"));
      Anexar(*no, GerarNo(tcStr, "#372", "xClaRisco", 1, 40, 1, p.xClaRisco, "Classe e Risco secundário"));
      Anexar(*no, GerarNo(tcStr, "#373", "grEmb", 1, 6, 0, p.grEmb, "Grupo de Embalagem"));
      Anexar(*no, GerarNo(tcStr, "#374", "qTotProd", 1, 20, 1, p.qTotProd, "Quantidade total por produto"));
      Anexar(*no, GerarNo(tcStr, "#375", "qVolTipo", 1, 60, 0, p.qVolTipo, "Quantidade e tipo de volumes"));
      Anexar(*no, GerarNo(tcStr, "#376", "pontoFulgor", 1, 6, 0, p.pontoFulgor, "Ponto de Fulgor"));
    }
    r.push_back(std::move(no));
  }
  AlertaOcorrencias(lista.Count(), 990, "#369", "peri", "Produtos Perigosos");
  return r;
}

// One node per vehicle. The six fields pass occurrence 1, and chassi has 17 as both minimum and
// maximum, which makes it a fixed length.
TCTeXmlWriter::Nos TCTeXmlWriter::GerarVeicNovos() {
  const auto& lista = CTe().infCTeNorm.veicNovos;
  Nos r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    const auto& v = lista[i];
    No no = CriarElemento("veicNovos");
    Anexar(*no, GerarNo(tcStr, "#378", "chassi", 17, 17, 1, v.chassi, "Número do chassi"));
    Anexar(*no, GerarNo(tcStr, "#379", "cCor", 1, 4, 1, v.cCor, "Cor do Veículo"));
    Anexar(*no, GerarNo(tcStr, "#380", "xCor", 1, 40, 1, v.xCor, "Descrição da Cor"));
    Anexar(*no, GerarNo(tcStr, "#381", "cMod", 1, 6, 1, v.cMod, "Modelo do Veículo"));
    Anexar(*no, GerarNo(tcDe2, "#382", "vUnit", 1, 15, 1, v.vUnit, "Valor Unitário do Veículo"));
    Anexar(*no, GerarNo(tcDe2, "#383", "vFrete", 1, 15, 1, v.vFrete, "Frete Unitário"));
    r.push_back(std::move(no));
  }
  AlertaOcorrencias(lista.Count(), 990, "#377", "veicNovos", "Veículos Novos");
  return r;
}

// Unlike the generators that return a list, this one returns a single wrapper holding the linked
// CT-e entries, or null for an empty list so that no bare infServVinc is created.
TCTeXmlWriter::No TCTeXmlWriter::GerarInfServVinc() {
  const auto& lista = CTe().infCTeNorm.infServVinc.infCTeMultimodal;
  if (lista.Count() == 0) return nullptr;
  No no = CriarElemento("infServVinc");
  for (int32_t i = 0; i < lista.Count(); ++i) {
    // AppendChild hands the new element to its parent and returns a plain pointer to it. That
    // pointer is for filling the child while the parent exists and must not be kept or freed.
    TZORoXmlNode* m = no->AppendChild(CriarElemento("infCTeMultimodal"));
    Anexar(*m, GerarNo(tcStr, "#390", "chCTeMultimodal", 44, 44, 1, lista[i].chCTeMultimodal,
                       "Chave do CT-e Multimodal"));
  }
  AlertaOcorrencias(lista.Count(), 999, "#389", "infCTeMultimodal", "Informações do CT-e Multimodal");
  return no;
}

// One infGTVe per referenced document, with its components nested below the key. The inner count
// is checked per document and the outer one once at the end.
TCTeXmlWriter::Nos TCTeXmlWriter::GerarInfGTVe() {
  const auto& lista = CTe().infCTeNorm.infGTVe;
  Nos r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    const auto& g = lista[i];
    No no = CriarElemento("infGTVe");
    Anexar(*no, GerarNo(tcStr, "#390", "chCTe", 44, 44, 1, g.chCTe, "Chave do DFe"));
    for (int32_t j = 0; j < g.Comp.Count(); ++j) {
      const auto& k = g.Comp[j];
      // A component worth exactly zero leaves no Comp element; a negative value passes this test
      // and is written. Skipping before AppendChild avoids an empty element.
      if (k.vComp == vx::Currency()) continue;
      TZORoXmlNode* comp = no->AppendChild(CriarElemento("Comp"));
      Anexar(*comp, GerarNo(tcStr, "#212", "tpComp", 1, 1, 1, TipoCompParaTexto(k.tpComp), "Tipo de Componente"));
      Anexar(*comp, GerarNo(tcDe2, "#213", "vComp", 1, 15, 1, k.vComp, "Valor do Componente"));
      Anexar(*comp, GerarNo(tcStr, "#213", "xComp", 1, 15, 0, k.xComp, "Descrição do Componente"));
    }
    AlertaOcorrencias(g.Comp.Count(), 990, "#211", "Comp", "");
    r.push_back(std::move(no));
  }
  AlertaOcorrencias(lista.Count(), 999, "#", "infGTVe", "Informações do GTVe");
  return r;
}

// Writes the cargo totals, then one infQ per measured quantity. The element is created even if the
// quantity list is empty.
TCTeXmlWriter::No TCTeXmlWriter::GerarInfCarga(const TInfCarga& carga) {
  No no = CriarElemento("infCarga");
  Anexar(*no, GerarNo(tcDe2, "#254", "vCarga", 1, 15, 1, carga.vCarga, "Valor total da mercadoria"));
  Anexar(*no, GerarNo(tcStr, "#255", "proPred", 1, 60, 1, carga.proPred, "Produto predominante"));
  Anexar(*no, GerarNo(tcStr, "#256", "xOutCat", 1, 30, 0, carga.xOutCat, "Outras características da carga"));
  for (int32_t i = 0; i < carga.infQ.Count(); ++i) {
    const auto& q = carga.infQ[i];
    TZORoXmlNode* n = no->AppendChild(CriarElemento("infQ"));
    Anexar(*n, GerarNo(tcStr, "#258", "cUnid", 2, 2, 1, UnidMedParaTexto(q.cUnid), "Código da unidade de medida"));
    Anexar(*n, GerarNo(tcStr, "#259", "tpMed", 1, 20, 1, q.tpMed, "Tipo da Medida"));
    // Quantities use tcDe4, the money fields of this element tcDe2. The type has to follow the
    // field, not the neighbouring line.
    Anexar(*n, GerarNo(tcDe4, "#260", "qCarga", 1, 15, 1, q.qCarga, "Quantidade"));
  }
  AlertaOcorrencias(carga.infQ.Count(), 990, "#257", "infQ", "Informações de quantidades da Carga");
  // vCargaAverb does not exist in version 2.00. It follows the infQ entries in the element
  // sequence, so it has to stay after the loop.
  if (VersaoDF != ve200)
    Anexar(*no, GerarNo(tcDe2, "#250", "vCargaAverb", 1, 15, 0, carga.vCargaAverb, "Valor total da mercadoria"));
  return no;
}

// Shared by infNF and infNFe, which pass their own field identifier so that the alert points to
// the right element. A blank PIN raises no alert because the field is optional, and nothing is
// checked while ValidarInscricoes is off.
void TCTeXmlWriter::ChecarSuframa(const std::string& PIN, const std::string& id) {
  if (Opcoes().ValidarInscricoes && !Vazio(PIN) && !InscricaoSuframaValida(PIN))
    wAlerta(id, "PIN", "Inscrição na SUFRAMA", "Conteúdo inválido");
}

TCTeXmlWriter::No TCTeXmlWriter::GerarInfDoc() {
  const TInfDoc& d = CTe().infCTeNorm.infDoc;
  // An infDoc without children is avoided by testing the four lists together: with only one DC-e
  // stored the element is built, with the four lists empty the result is null. A new kind of
  // document has to be added both to this test and to the calls below.
  if (d.infNF.Count() == 0 && d.infNFe.Count() == 0 && d.infOutros.Count() == 0 && d.infDCe.Count() == 0)
    return nullptr;
  No no = CriarElemento("infDoc");
  Anexar(*no, GerarInfNF());
  Anexar(*no, GerarInfNFe(d.infNFe));
  Anexar(*no, GerarInfOutros());
  Anexar(*no, GerarInfDCe(d.infDCe));
  return no;
}

// Invoices without an electronic key are described by their own data: number, dates, tax bases and
// totals. The cargo and transport units close each node.
TCTeXmlWriter::Nos TCTeXmlWriter::GerarInfNF() {
  const auto& lista = CTe().infCTeNorm.infDoc.infNF;
  Nos r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    const auto& n = lista[i];
    No no = CriarElemento("infNF");
    Anexar(*no, GerarNo(tcStr, "#263", "nRoma", 1, 20, 0, n.nRoma, "Numero do Romaneio"));
    Anexar(*no, GerarNo(tcStr, "#264", "nPed", 1, 20, 0, n.nPed, "Numero do Pedido"));
    Anexar(*no, GerarNo(tcStr, "#265", "mod", 2, 2, 1, ModeloNFParaTexto(n.modelo), "Modelo do Documento Fiscal"));
    Anexar(*no, GerarNo(tcStr, "#266", "serie", 1, 3, 1, n.serie, "Série do Documento Fiscal"));
    // The number is reduced to its digits before writing, so a stored 12.345 becomes 12345. The
    // limit of 20 characters applies to the filtered text.
    Anexar(*no, GerarNo(tcStr, "#267", "nDoc", 1, 20, 1, FiltrarDigitos(n.nDoc), "Número da Nota Fiscal"));
    Anexar(*no, GerarNo(tcDat, "#268", "dEmi", 10, 10, 1, n.dEmi, "Data de emissão"));
    Anexar(*no, GerarNo(tcDe2, "#269", "vBC", 1, 15, 1, n.vBC, "Valor da BC do ICMS"));
    Anexar(*no, GerarNo(tcDe2, "#270", "vICMS", 1, 15, 1, n.vICMS, "Valor do ICMS"));
    Anexar(*no, GerarNo(tcDe2, "#271", "vBCST", 1, 15, 1, n.vBCST, "Valor da BC do ICMS ST"));
    Anexar(*no, GerarNo(tcDe2, "#272", "vST", 1, 15, 1, n.vST, "Valor do ICMS Substituição Tributária"));
    Anexar(*no, GerarNo(tcDe2, "#273", "vProd", 1, 15, 1, n.vProd, "Valor Total Bruto dos Produtos ou Serviços"));
    Anexar(*no, GerarNo(tcDe2, "#274", "vNF", 1, 15, 1, n.vNF, "Valor Total do DF-e"));
    Anexar(*no, GerarNo(tcInt, "#275", "nCFOP", 4, 4, 1, n.nCFOP, "CFOP"));
    Anexar(*no, GerarNo(tcDe3, "#276", "nPeso", 1, 15, 0, n.nPeso, "Peso"));
    Anexar(*no, GerarNo(tcStr, "#277", "PIN", 2, 9, 0, n.PIN, "Inscrição na SUFRAMA"));
    ChecarSuframa(n.PIN, "#277");
    Anexar(*no, GerarNo(tcDat, "#278", "dPrev", 10, 10, 0, n.dPrev, "Data prevista de entrega"));
    // Cargo units carried directly by the invoice come first, then transport units, which may hold
    // cargo units of their own through GerarInfUnidTransp.
    Anexar(*no, GerarInfUnidCarga(n.infUnidCarga));
    Anexar(*no, GerarInfUnidTransp(n.infUnidTransp));
    r.push_back(std::move(no));
  }
  AlertaOcorrencias(lista.Count(), 990, "#262", "infNF", "Informações da Nota Fiscal");
  return r;
}

// The list is passed in so that the same code can serve the model moCTeSimp, whose only difference
// here is the name of the key element.
TCTeXmlWriter::Nos TCTeXmlWriter::GerarInfNFe(const TInfNFeCollection& lista) {
  const std::string tag = ModeloDF == moCTeSimp ? "chNFe" : "chave";
  const std::string desc = "Chave de acesso das NF-e referenciadas";
  Nos r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    const auto& n = lista[i];
    No no = CriarElemento("infNFe");
    Anexar(*no, GerarNo(tcStr, "#298", tag, 44, 44, 1, ChaveAcessoSemPrefixo(n.chave), desc));
    // The tag chosen above is passed to the check as well, so that an alert names the element that
    // was written: chNFe for moCTeSimp, chave otherwise.
    ChecarChave(n.chave, "#298", tag, desc);
    Anexar(*no, GerarNo(tcStr, "#299", "PIN", 2, 9, 0, n.PIN, "Inscrição na SUFRAMA"));
    ChecarSuframa(n.PIN, "#299");
    Anexar(*no, GerarNo(tcDat, "#300", "dPrev", 10, 10, 0, n.dPrev, "Data prevista de entrega"));
    Anexar(*no, GerarInfUnidCarga(n.infUnidCarga));
    Anexar(*no, GerarInfUnidTransp(n.infUnidTransp));
    r.push_back(std::move(no));
  }
  AlertaOcorrencias(lista.Count(), 990, "#297", "infNFe", "Informações da Nota Fiscal Eletrônica");
  return r;
}

// Only tpDoc passes occurrence 1; the other fields of the document pass 0. The number is written
// as stored, whereas infNF filters it down to digits.
TCTeXmlWriter::Nos TCTeXmlWriter::GerarInfOutros() {
  const auto& lista = CTe().infCTeNorm.infDoc.infOutros;
  Nos r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    const auto& n = lista[i];
    No no = CriarElemento("infOutros");
    Anexar(*no, GerarNo(tcStr, "#320", "tpDoc", 2, 2, 1, TipoDocumentoParaTexto(n.tpDoc), "Tipo de documento originário"));
    Anexar(*no, GerarNo(tcStr, "#321", "descOutros", 1, 100, 0, n.descOutros, "Descrição"));
    Anexar(*no, GerarNo(tcStr, "#322", "nDoc", 1, 20, 0, n.nDoc, "Numero do Documento Fiscal"));
    Anexar(*no, GerarNo(tcDat, "#323", "dEmi", 10, 10, 0, n.dEmi, "Data de emissão"));
    Anexar(*no, GerarNo(tcDe2, "#324", "vDocFisc", 1, 15, 0, n.vDocFisc, "Valor do documento"));
    Anexar(*no, GerarNo(tcDat, "#325", "dPrev", 10, 10, 0, n.dPrev, "Data prevista de entrega"));
    Anexar(*no, GerarInfUnidCarga(n.infUnidCarga));
    Anexar(*no, GerarInfUnidTransp(n.infUnidTransp));
    r.push_back(std::move(no));
  }
  AlertaOcorrencias(lista.Count(), 990, "#319", "infOutros", "informações dos demais documentos");
  return r;
}

// Follows the pattern of infNFe with the key alone: no PIN, delivery date or units. It shares the
// identifiers #297 and #298 with infNFe, so the tag is what tells their alerts apart.
TCTeXmlWriter::Nos TCTeXmlWriter::GerarInfDCe(const TInfDCeCollection& lista) {
  const std::string desc = "Chave de acesso das NF-e referenciadas";
  Nos r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    No no = CriarElemento("infDCe");
    Anexar(*no, GerarNo(tcStr, "#298", "chave", 44, 44, 1, ChaveAcessoSemPrefixo(lista[i].chave), desc));
    ChecarChave(lista[i].chave, "#298", "chave", desc);
    r.push_back(std::move(no));
  }
  AlertaOcorrencias(lista.Count(), 990, "#297", "infDCe", "Informações da Nota Fiscal Eletrônica");
  return r;
}

// Seals have the same shape at both unit levels, so the caller supplies the tag and the
// identifier: lacUnidCarga with #295, or lacUnidTransp with #283. No count limit is checked here.
TCTeXmlWriter::Nos TCTeXmlWriter::GerarLacres(const TLacreCollection& lista, const std::string& tag,
                                              const std::string& id) {
  Nos r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    No no = CriarElemento(tag);
    Anexar(*no, GerarNo(tcStr, id, "nLacre", 1, 20, 1, lista[i].nLacre, "Número dos Lacres"));
    r.push_back(std::move(no));
  }
  return r;
}

// Used at two levels: directly below a document, and inside a transport unit. A change to this
// node therefore shows in both places.
TCTeXmlWriter::Nos TCTeXmlWriter::GerarInfUnidCarga(const TinfUnidCargaCollection& lista) {
  Nos r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    const auto& u = lista[i];
    No no = CriarElemento("infUnidCarga");
    Anexar(*no, GerarNo(tcStr, "#292", "tpUnidCarga", 1, 1, 1, UnidCargaParaTexto(u.tpUnidCarga),
                        "Tipo de Unidade de Carga"));
    Anexar(*no, GerarNo(tcStr, "#293", "idUnidCarga", 1, 20, 1, u.idUnidCarga, "Identificação da Unidade de Carga"));
    Anexar(*no, GerarLacres(u.lacUnidCarga, "lacUnidCarga", "#295"));
    // The numeric type of the apportioned quantity comes from TipoCampoQtdRat and is not fixed
    // here. Both unit levels use that call, which keeps their formats the same.
    Anexar(*no, GerarNo(TipoCampoQtdRat(), "#296", "qtdRat", 1, 5, 0, u.qtdRat, "Quantidade Rateada"));
    r.push_back(std::move(no));
  }
  return r;
}

// Nests three levels: the transport unit, its seals and its cargo units, which bring seals of
// their own. qtdRat comes last, after the nested nodes.
TCTeXmlWriter::Nos TCTeXmlWriter::GerarInfUnidTransp(const TinfUnidTranspCollection& lista) {
  Nos r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    const auto& u = lista[i];
    No no = CriarElemento("infUnidTransp");
    Anexar(*no, GerarNo(tcStr, "#280", "tpUnidTransp", 1, 1, 1, UnidTranspParaTexto(u.tpUnidTransp),
                        "Tipo de Unidade de Transporte"));
    Anexar(*no, GerarNo(tcStr, "#281", "idUnidTransp", 1, 20, 1, u.idUnidTransp,
                        "Identificação da Unidade de Transporte"));
    Anexar(*no, GerarLacres(u.lacUnidTransp, "lacUnidTransp", "#283"));
    Anexar(*no, GerarInfUnidCarga(u.infUnidCarga));
    Anexar(*no, GerarNo(TipoCampoQtdRat(), "#296", "qtdRat", 1, 5, 0, u.qtdRat, "Quantidade Rateada"));
    r.push_back(std::move(no));
  }
  return r;
}

// Walks issuers, then their document groups, then the paper and electronic documents of each
// group, appending as it goes. An empty issuer list would still give a docAnt element, so the
// caller tests the count first.
TCTeXmlWriter::No TCTeXmlWriter::GerarDocAnt() {
  const auto& emissores = CTe().infCTeNorm.docAnt.emiDocAnt;
  No no = CriarElemento("docAnt");
  for (int32_t i = 0; i < emissores.Count(); ++i) {
    const auto& e = emissores[i];
    TZORoXmlNode* em = no->AppendChild(CriarElemento("emiDocAnt"));
    Anexar(*em, GerarNoCNPJCPF("#346", "#347", e.CNPJCPF, true, true));
    Anexar(*em, GerarNoIE(e.IE, e.UF));
    Anexar(*em, GerarNo(tcStr, "#349", "UF", 2, 2, 1, e.UF, "Sigla da UF"));
    // This check runs in each case: it does not depend on ValidarInscricoes, unlike the
    // registration checks.
    if (!UFValida(e.UF)) wAlerta("#349", "UF", "Sigla da UF", "Conteúdo inválido");
    Anexar(*em, GerarNo(tcStr, "#350", "xNome", 2, 60, 1, e.xNome, "Razão social ou Nome"));
    for (int32_t j = 0; j < e.idDocAnt.Count(); ++j) {
      const auto& id = e.idDocAnt[j];
      TZORoXmlNode* idn = em->AppendChild(CriarElemento("idDocAnt"));
      // Paper documents of a group are written before the electronic ones. Both lists may be
      // filled, and both then go into the same idDocAnt.
      for (int32_t k = 0; k < id.idDocAntPap.Count(); ++k) {
        const auto& p = id.idDocAntPap[k];
        TZORoXmlNode* pap = idn->AppendChild(CriarElemento("idDocAntPap"));
        Anexar(*pap, GerarNo(tcStr, "#353", "tpDoc", 2, 2, 1, TipoDocumentoAnteriorParaTexto(p.tpDoc),
                             "Tipo do Documento Fiscal"));
        Anexar(*pap, GerarNo(tcStr, "#354", "serie", 1, 3, 1, p.serie, "Série do Documento Fiscal"));
        Anexar(*pap, GerarNo(tcStr, "#355", "subser", 1, 2, 0, p.subser, "Série do Documento Fiscal"));
        Anexar(*pap, GerarNo(tcStr, "#356", "nDoc", 1, 30, 1, p.nDoc, "Numero do Documento Fiscal"));
        Anexar(*pap, GerarNo(tcDat, "#357", "dEmi", 10, 10, 1, p.dEmi, "Data de emissão"));
      }
      AlertaOcorrencias(id.idDocAntPap.Count(), 990, "#352", "idDocAntPap", "Documentos de transporte anterior de Papel");
      // Version 2.00 names the key chave and other versions chCTe. The tag and the source field
      // below follow the same test and must be changed together, or the key of one layout would be
      // written under the tag of the other.
      const std::string tagEle = VersaoDF == ve200 ? "chave" : "chCTe";
      for (int32_t k = 0; k < id.idDocAntEle.Count(); ++k) {
        const auto& el = id.idDocAntEle[k];
        const std::string& valor = VersaoDF == ve200 ? el.chave : el.chCTe;
        TZORoXmlNode* ele = idn->AppendChild(CriarElemento("idDocAntEle"));
        Anexar(*ele, GerarNo(tcStr, "#359", tagEle, 44, 44, 1, ChaveAcessoSemPrefixo(valor), "Chave do DFe"));
        ChecarChave(valor, "#359", tagEle, "Chave de acesso do CT-e referenciado");
      }
      AlertaOcorrencias(id.idDocAntEle.Count(), 990, "#358", "idDocAntEle",
                        "Documentos de transporte anterior eletrônicos");
    }
    // An issuer is checked against 2 groups, far below the 990 used for the lists inside a group.
    AlertaOcorrencias(e.idDocAnt.Count(), 2, "#351", "idDocAnt", "Documentos de transporte anterior", "02");
  }
  AlertaOcorrencias(emissores.Count(), 990, "#345", "emiDocAnt", "Emissor do documento anterior");
  return no;
}

}  // namespace cte
