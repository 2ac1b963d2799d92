// Complement, substitution, billing, payments, totals, authorised downloaders,
// technical contact, and the GTV-e and CT-e Simplificado groups of the CT-e writer.
#include "cte/model/CampoVazio.h"
#include "cte/model/ConversaoCTe.h"
#include "cte/model/TCTeXmlWriter.h"
#include "dfe/codes/Conversao.h"
#include "dfe/core/AssinaturaDocumento.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/core/VerificacoesDFe.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"

namespace cte {

using namespace dfe;

namespace {


// Shared by the key checks of the groups below. Keys of CT-e and of NF-e take the same text, so
// the ID and the tag tell them apart in an alert. The checks follow one pattern: the element
// receives the key through ChaveAcessoSemPrefixo, while ChecarChave receives the value as the tree
// holds it.
const char* const kDescChaveRef = "Chave de acesso das NF-e referenciadas";

}  // namespace

// Builds one infCteComp per complemented key, in list order, and returns an empty list for any
// other CT-e type, even if the tree still holds keys. Exceeding the limit cuts nothing: with 11
// keys, 11 elements come back and one alert is added.
TCTeXmlWriter::Nos TCTeXmlWriter::GerarInfCteComp10() {
  Nos r;
  if (CTe().ide.tpCTe != tcComplemento) return r;
  const auto& lista = CTe().infCteComp10;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    No no = CriarElemento("infCteComp");
    Anexar(*no, GerarNo(tcStr, "#383", "chCTe", 44, 44, 1, ChaveAcessoSemPrefixo(lista[i].chCTe), "Chave do DFe"));
    ChecarChave(lista[i].chCTe, "#383", "chCTe", kDescChaveRef);
    r.push_back(std::move(no));
  }
  AlertaOcorrencias(lista.Count(), 10, "#382", "infCteComp", "");
  return r;
}

// Single-key form of the complement group, read from infCteComp instead of the infCteComp10 list.
// The element name depends on the writer's VersaoDF, so that must be set before generation: ve200
// gives "chave", any other version "chCTe". The same name goes into the check, which keeps an
// alert in line with the XML.
TCTeXmlWriter::No TCTeXmlWriter::GerarInfCteComp() {
  if (CTe().ide.tpCTe != tcComplemento) return nullptr;
  const std::string tag = VersaoDF == ve200 ? "chave" : "chCTe";
  const std::string& chave = CTe().infCteComp.chave;
  No no = CriarElemento("infCteComp");
  Anexar(*no, GerarNo(tcStr, "#411", tag, 44, 44, 1, ChaveAcessoSemPrefixo(chave), "Chave do DFe"));
  ChecarChave(chave, "#411", tag, kDescChaveRef);
  return no;
}

TCTeXmlWriter::No TCTeXmlWriter::GerarInfCteAnu() {
  if (CTe().ide.tpCTe != tcAnulacao) return nullptr;
  const TInfCteAnu& a = CTe().infCteAnu;
  No no = CriarElemento("infCteAnu");
  // The tag is spelled chCte here and in infCteSub, but chCTe in the complement groups. XML names
  // are case-sensitive, so the spellings must not be unified.
  Anexar(*no, GerarNo(tcStr, "#413", "chCte", 44, 44, 1, ChaveAcessoSemPrefixo(a.chCTe), "Chave do DFe"));
  ChecarChave(a.chCTe, "#413", "chCte", kDescChaveRef);
  Anexar(*no, GerarNo(tcDat, "#414", "dEmi", 10, 10, 1, a.dEmi, "Data de emissão"));
  return no;
}

// Serves both substitution types, normal and Simplificado, and takes the group as a parameter
// instead of reading it from the tree. For other types it returns nullptr and the data in sub are
// ignored. The substituted key comes first in every layout; what follows it depends on VersaoDF.
TCTeXmlWriter::No TCTeXmlWriter::GerarInfCteSub(const TInfCteSub& sub) {
  const TzcteTipoCTe tipo = CTe().ide.tpCTe;
  if (tipo != tcSubstituto && tipo != tcSubstCTeSimpl) return nullptr;
  No no = CriarElemento("infCteSub");
  Anexar(*no, GerarNo(tcStr, "#395", "chCte", 44, 44, 1, ChaveAcessoSemPrefixo(sub.chCte), "Chave do DFe"));
  ChecarChave(sub.chCte, "#395", "chCte", kDescChaveRef);
  // The older layouts name the taker's documents; 4.00 dropped them.
  if (VersaoDF == ve200) {
    // In 2.00 an annulment key wins over the taker's documents: once refCteAnu is filled, tomaICMS
    // is not written even if it holds data. With no annulment key, tomaICMS is written without
    // testing whether it has content.
    if (!Vazio(sub.tomaNaoICMS.refCteAnu)) {
      TZORoXmlNode* x = no->AppendChild(CriarElemento("tomaNaoICMS"));
      Anexar(*x, GerarNo(tcStr, "#409", "refCteAnu", 44, 44, 1, ChaveAcessoSemPrefixo(sub.tomaNaoICMS.refCteAnu),
                         "Chave do DFe"));
      ChecarChave(sub.tomaNaoICMS.refCteAnu, "#409", "refCteAnu", kDescChaveRef);
    } else {
      Anexar(*no, GerarTomaICMS(sub.tomaICMS));
    }
  } else if (VersaoDF == ve300) {
    // 3.00 makes the same choice from another field, sub.refCteAnu instead of
    // sub.tomaNaoICMS.refCteAnu, and puts the key directly under infCteSub with no tomaNaoICMS
    // around it. A value stored in the field of the other layout has no effect.
    if (!Vazio(sub.refCteAnu)) {
      Anexar(*no, GerarNo(tcStr, "#372", "refCteAnu", 44, 44, 1, ChaveAcessoSemPrefixo(sub.refCteAnu), "Chave do DFe"));
      ChecarChave(sub.refCteAnu, "#372", "refCteAnu", kDescChaveRef);
    } else {
      Anexar(*no, GerarTomaICMS(sub.tomaICMS));
    }
  }
  // Written for 3.00 and 4.00 alike, and only for a yes; any other value leaves the element out
  // instead of writing a no.
  if (VersaoDF != ve200 && sub.indAlteraToma == tiSim)
    Anexar(*no, GerarNo(tcStr, "#385", "indAlteraToma", 1, 1, 0, IndicadorParaTexto(sub.indAlteraToma),
                        "Indicador de alteração de Tomador"));
  return no;
}

// Picks exactly one reference, in the order refNFe, refNF, refCte. With both an NF-e key and a
// refNF filled, the NF-e key alone is written. refCte is the fallback and is not tested for
// content, so an empty toma still reaches its field writer and its key check.
TCTeXmlWriter::No TCTeXmlWriter::GerarTomaICMS(const TTomaICMS& toma) {
  No no = CriarElemento("tomaICMS");
  if (!Vazio(toma.refNFe)) {
    Anexar(*no, GerarNo(tcStr, "#397", "refNFe", 44, 44, 1, ChaveAcessoSemPrefixo(toma.refNFe), "Chave do DFe"));
    ChecarChave(toma.refNFe, "#397", "refNFe", kDescChaveRef);
  } else if (!Vazio(toma.refNF.CNPJCPF)) {
    const TRefNF& r = toma.refNF;
    TZORoXmlNode* x = no->AppendChild(CriarElemento("refNF"));
    Anexar(*x, GerarNoCNPJCPF("#399", "#400", r.CNPJCPF, true, true));
    Anexar(*x, GerarNo(tcStr, "#401", "mod", 2, 2, 1, r.modelo, "Modelo do Documento Fiscal"));
    Anexar(*x, GerarNo(tcInt, "#402", "serie", 1, 3, 1, r.serie, "Série do Documento Fiscal"));
    Anexar(*x, GerarNo(tcInt, "#403", "subserie", 1, 3, 0, r.subserie, "Série do Documento Fiscal"));
    Anexar(*x, GerarNo(tcInt, "#404", "nro", 1, 6, 1, r.nro, "Numero do Documento Fiscal"));
    Anexar(*x, GerarNo(tcDe2, "#405", "valor", 1, 15, 1, r.valor, "Valor do documento"));
    Anexar(*x, GerarNo(tcDat, "#406", "dEmi", 10, 10, 1, r.dEmi, "Data de emissão"));
  } else {
    Anexar(*no, GerarNo(tcStr, "#407", "refCte", 44, 44, 1, ChaveAcessoSemPrefixo(toma.refCte), "Chave do DFe"));
    ChecarChave(toma.refCte, "#407", "refCte", kDescChaveRef);
  }
  return no;
}

TCTeXmlWriter::No TCTeXmlWriter::GerarCobr(const TCobr& cobr) {
  const TFat& f = cobr.fat;
  const vx::Currency zero;
  // One filled field is enough to open fat, for instance a discount of 10.00 with no invoice
  // number. The amounts must be above zero, so a negative one does not open it by itself.
  const bool comFat = !Vazio(f.nFat) || f.vOrig > zero || f.vDesc > zero || f.vLiq > zero;
  // The instalments count separately: two dup items with an empty invoice give a cobr holding two
  // dup and no fat. nullptr comes back only when both parts are missing.
  if (!comFat && cobr.dup.Count() == 0) return nullptr;
  No no = CriarElemento("cobr");
  if (comFat) {
    // AppendChild takes the new element into the tree and returns a plain pointer to it, used here
    // to fill the children. The pointer is not to be deleted or kept beyond the life of the
    // parent.
    TZORoXmlNode* fat = no->AppendChild(CriarElemento("fat"));
    Anexar(*fat, GerarNo(tcStr, "#386", "nFat", 1, 60, 0, f.nFat, "Número da fatura"));
    Anexar(*fat, GerarNo(tcDe2, "#387", "vOrig", 1, 15, 0, f.vOrig, "Valor Original da Fatura"));
    Anexar(*fat, GerarNo(tcDe2, "#388", "vDesc", 1, 15, 0, f.vDesc, "Valor do desconto"));
    Anexar(*fat, GerarNo(tcDe2, "#389", "vLiq", 1, 15, 0, f.vLiq, "Valor Líquido da Fatura"));
  }
  for (int32_t i = 0; i < cobr.dup.Count(); ++i) {
    const auto& d = cobr.dup[i];
    TZORoXmlNode* dup = no->AppendChild(CriarElemento("dup"));
    Anexar(*dup, GerarNo(tcStr, "#391", "nDup", 1, 60, 0, d.nDup, "Número da duplicata"));
    Anexar(*dup, GerarNo(tcDat, "#392", "dVenc", 10, 10, 0, d.dVenc, "Data de vencimento"));
    Anexar(*dup, GerarNo(tcDe2, "#393", "vDup", 1, 15, 0, d.vDup, "Valor da duplicata"));
  }
  return no;
}

// Does not return nullptr: an empty payment list still yields a pgtoVinc element, without
// children. Leaving the group out therefore has to be decided before the call.
TCTeXmlWriter::No TCTeXmlWriter::GerarPgtoVinc() {
  const auto& lista = CTe().pgtoVinc.pgto;
  No no = CriarElemento("pgtoVinc");
  for (int32_t i = 0; i < lista.Count(); ++i) {
    const auto& p = lista[i];
    TZORoXmlNode* pg = no->AppendChild(CriarElemento("pgto"));
    // The number comes from the payment itself, not from its position, so gaps or repeats in the
    // tree reach the XML unchanged.
    pg->SetAttribute("nPag", std::to_string(p.nPag));
    pg->SetAttribute("idTransacao", p.idTransacao);
    Anexar(*pg, GerarNo(tcStr, "#44", "tpMeioPgto", 2, 2, 1, p.tpMeioPgto, "Meio de pagamento utilizado"));
    Anexar(*pg, GerarNo(tcStr, "#44", "CNPJReceb", 14, 14, 1, FiltrarLetrasDigitosMaiusculas(p.CNPJReceb),
                        "CNPJ do recebedor do pagamento"));
    Anexar(*pg, GerarNo(tcStr, "#44", "CNPJBasePSP", 8, 8, 1, FiltrarLetrasDigitosMaiusculas(p.CNPJBasePSP),
                        "CNPJ base da instituição financeira"));
  }
  AlertaOcorrencias(lista.Count(), 99, "#42", "pgto", "");
  return no;
}

TCTeXmlWriter::No TCTeXmlWriter::GerarTotal() {
  const TCTe& c = CTe();
  No no = CriarElemento("total");
  Anexar(*no, GerarNo(tcDe2, "#209", "vTPrest", 1, 15, 1, c.total.vTPrest, "Valor total da prestação do serviço"));
  Anexar(*no, GerarNo(tcDe2, "#210", "vTRec", 1, 15, 1, c.total.vTRec, "Valor a Receber"));
  // Both conditions must hold: a 4.00 document of another model has no vTotDFe here. The amount is
  // taken from the tax group imp, not from total like the two above.
  if (VersaoDF == ve400 && ModeloDF == moCTeSimp)
    Anexar(*no, GerarNo(tcDe2, "#250", "vTotDFe", 1, 15, 0, c.imp.vTotDFe, "Valor total do documento fiscal"));
  return no;
}

TCTeXmlWriter::Nos TCTeXmlWriter::GerarAutXML() {
  const auto& lista = CTe().autXML;
  Nos r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    No no = CriarElemento("autXML");
    Anexar(*no, GerarNoCNPJCPF("F02", "F03", lista[i].CNPJCPF, true, true));
    r.push_back(std::move(no));
  }
  AlertaOcorrencias(lista.Count(), 10, "F01", "autXML", "");
  return r;
}

TCTeXmlWriter::No TCTeXmlWriter::GerarInfRespTec() {
  const TinfRespTec& t = CTe().infRespTec;
  // The CNPJ switches the whole group. A contact, e-mail or phone without it is not written.
  if (t.CNPJ.empty()) return nullptr;
  No no = CriarElemento("infRespTec");
  Anexar(*no, GerarNoCNPJ("#82", t.CNPJ, 1058, true));
  Anexar(*no, GerarNo(tcStr, "#083", "xContato", 2, 60, 1, t.xContato, "Nome da pessoa a ser contatada"));
  Anexar(*no, GerarNo(tcStr, "#084", "email", 6, 60, 1, t.email, "Endereço de E-mail"));
  Anexar(*no, GerarNo(tcStr, "#085", "fone", 7, 12, 1, t.fone, "Telefone"));
  // The identifier and the hash go out as a pair or not at all, so an IdCSRT with an empty CSRT
  // writes neither.
  if (IdCSRT != 0 && !CSRT.empty()) {
    Anexar(*no, GerarNo(tcInt, "#086", "idCSRT", 3, 3, 1, IdCSRT,
                        "Identificador do código de segurança do responsável técnico"));
    // The hash covers the access key, so chaveCTe_ must already hold this document's key when this
    // runs; generated earlier, the hash would belong to an empty or previous key.
    Anexar(*no, GerarNo(tcStr, "#087", "hashCSRT", 28, 28, 1, CalcularHashCSRT(CSRT, chaveCTe_),
                        "Hash do token do código de segurança do responsável técnico"));
  }
  return no;
}

// Returns an element even when both lists are empty, since qCarga is passed on regardless. The
// calls fix the child order: the infEspecie items, then qCarga, then the infVeiculo items.
TCTeXmlWriter::No TCTeXmlWriter::GerarDetGTV() {
  const TdetGTV& d = CTe().detGTV;
  No no = CriarElemento("detGTV");
  for (int32_t i = 0; i < d.infEspecie.Count(); ++i) {
    const auto& e = d.infEspecie[i];
    TZORoXmlNode* x = no->AppendChild(CriarElemento("infEspecie"));
    Anexar(*x, GerarNo(tcStr, "#139", "tpEspecie", 1, 1, 1, EspecieParaTexto(e.tpEspecie), "Tipo de Espécie"));
    Anexar(*x, GerarNo(tcDe2, "#140", "vEspecie", 1, 15, 1, e.vEspecie, "Valor em Espécie"));
    Anexar(*x, GerarNo(tcStr, "#141", "tpNumerario", 1, 1, 1, TipoNumerarioParaTexto(e.tpNumerario),
                       "Tipo de Numerário"));
    Anexar(*x, GerarNo(tcStr, "#142", "xMoedaEstr", 2, 60, 0, e.xMoedaEstr, "Nome da Moeda Estrangeira"));
  }
  AlertaOcorrencias(d.infEspecie.Count(), 999, "#138", "infEspecie", "");
  Anexar(*no, GerarNo(tcDe4, "#143", "qCarga", 1, 15, 1, d.qCarga, ""));
  for (int32_t i = 0; i < d.infVeiculo.Count(); ++i) {
    const auto& v = d.infVeiculo[i];
    TZORoXmlNode* x = no->AppendChild(CriarElemento("infVeiculo"));
    Anexar(*x, GerarNo(tcStr, "#145", "placa", 1, 7, 1, v.placa, "Placa do Veículo"));
    Anexar(*x, GerarNo(tcStr, "#146", "UF", 2, 2, 0, v.UF, "Sigla da UF"));
    Anexar(*x, GerarNo(tcStr, "#147", "RNTRC", 8, 8, 0, v.RNTRC,
                       "Registro Nacional de Transportadores Rodoviários de Carga"));
  }
  AlertaOcorrencias(d.infVeiculo.Count(), 999, "#148", "infVeiculo", "");
  return no;
}

// Builds one det per item of the Simplificado, nesting previous documents inside the item and
// partially carried NF-e inside each previous document. Components and NF-e go through the shared
// list writers, which receive this item's own lists.
TCTeXmlWriter::Nos TCTeXmlWriter::GerarDet() {
  const auto& lista = CTe().det;
  const std::string descMun = "Código do Município onde o CT-e está sendo emitido";
  Nos r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    const auto& d = lista[i];
    No no = CriarElemento("det");
    // Numbering follows list position from 1, so the third item gets nItem 3, and removing or
    // reordering items renumbers those after them.
    no->SetAttribute("nItem", std::to_string(i + 1));
    Anexar(*no, GerarNo(tcInt, "#027", "cMunIni", 7, 7, 1, d.cMunIni, descMun));
    // An invalid code is reported but stays in the element, and the item goes on being written.
    // Start and end municipality share one description, so the tag tells which of them failed.
    if (!CodigoMunicipioValido(d.cMunIni)) wAlerta("#027", "cMunIni", descMun, "Conteúdo inválido");
    Anexar(*no, GerarNoMunicipio("#028", "xMunIni", 1, d.xMunIni));
    Anexar(*no, GerarNo(tcInt, "#030", "cMunFim", 7, 7, 1, d.cMunFim, descMun));
    if (!CodigoMunicipioValido(d.cMunFim)) wAlerta("#030", "cMunFim", descMun, "Conteúdo inválido");
    Anexar(*no, GerarNoMunicipio("#031", "xMunFim", 1, d.xMunFim));
    Anexar(*no, GerarNo(tcDe2, "#209", "vPrest", 1, 15, 1, d.vPrest, "Valor total da prestação do serviço"));
    Anexar(*no, GerarNo(tcDe2, "#210", "vRec", 1, 15, 1, d.vRec, "Valor a Receber"));
    Anexar(*no, GerarListaComp(d.Comp));
    Anexar(*no, GerarInfNFe(d.infNFe));
    for (int32_t j = 0; j < d.infdocAnt.Count(); ++j) {
      const auto& a = d.infdocAnt[j];
      TZORoXmlNode* x = no->AppendChild(CriarElemento("infDocAnt"));
      Anexar(*x, GerarNo(tcStr, "#298", "chCTe", 44, 44, 1, ChaveAcessoSemPrefixo(a.chCTe), kDescChaveRef));
      ChecarChave(a.chCTe, "#298", "chCTe", kDescChaveRef);
      Anexar(*x, GerarNo(tcStr, "#349", "tpPrest", 1, 1, 1, TipoPrestParaTexto(a.tpPrest), "Tipo de Prestação"));
      for (int32_t k = 0; k < a.infNFeTranspParcial.Count(); ++k) {
        const std::string& ch = a.infNFeTranspParcial[k].chNFe;
        TZORoXmlNode* p = x->AppendChild(CriarElemento("infNFeTranspParcial"));
        Anexar(*p, GerarNo(tcStr, "#298", "chNFe", 44, 44, 1, ChaveAcessoSemPrefixo(ch), kDescChaveRef));
        ChecarChave(ch, "#298", "chNFe", kDescChaveRef);
      }
      // Counted per previous document, not per item: two previous documents with 600 NF-e each
      // raise no alert, while one with 1000 does.
      AlertaOcorrencias(a.infNFeTranspParcial.Count(), 999, "#351", "infNFeTranspParcial",
                        "Documentos de transporte anterior");
    }
    // This limit likewise starts afresh for each det; the one after the loop covers the number of
    // det items.
    AlertaOcorrencias(d.infdocAnt.Count(), 990, "#345", "infDocAnt", "");
    r.push_back(std::move(no));
  }
  AlertaOcorrencias(lista.Count(), 999, "#148", "det", "");
  return r;
}

}  // namespace cte
