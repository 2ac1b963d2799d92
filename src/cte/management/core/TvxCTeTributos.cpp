// Filling the document tree of a stored CT-e: ICMS by the stored CST text, the
// IBS/CBS group, federal taxes, and the groups that depend on the model (road
// modal, cargo, previous and carried documents for model 57; referenced
// documents, service, vehicle and chartering for model 67). Values are copied
// as stored; nothing is computed here.
#include "cte/management/core/ColunasReformaCTe.h"
#include "cte/management/core/ConversoesCTe.h"
#include "cte/management/core/FuncoesDFE.h"
#include "cte/management/core/TController_CteDocAnterior.h"
#include "cte/management/core/TController_CteInfDocRef.h"
#include "cte/management/core/TController_CteNf.h"
#include "cte/management/core/TController_QtdCargaCet.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/model/TCTe.h"
#include "dfe/codes/Conversao.h"
#include "framework/TextoHelper.h"
#include "framework/controllers/TController_Configuracao2.h"
#include "framework/controllers/TController_MdfeVeiculo.h"
#include "framework/controllers/TController_Participante.h"

namespace cte::gestao {

using vx::Trim;

namespace {
// Wraps the raw numeric value of a date without testing it, so callers decide beforehand whether
// the date is set: by a value above zero for the document rows, by HasValue for the optional
// column.
vx::TDateTime DataHora(const vx::TDate& d) { return vx::TDateTime(d.value); }
}  // namespace

// The whole text is compared with ==, so accents, case and spacing count. A text that matches no
// branch leaves the ICMS group as it came in and reports nothing. SituTrib and the CST inside the
// chosen group are set together, except for Simples Nacional, where the group gets only its
// indicator.
void TvxCTe::PreencherICMS(const TCTE& CTe, cte::TCTe& doc) const {
  cte::TICMS& icms = doc.imp.ICMS;
  const std::string& cst = CTe.Cst;
  if (cst == "00 - Tributação Normal ICMS") {
    icms.SituTrib = dfe::cst00;
    icms.ICMS00.CST = dfe::cst00;
    icms.ICMS00.vBC = Moeda(CTe.Baseicms);
    icms.ICMS00.pICMS = Moeda(CTe.Aliquotaicms);
    icms.ICMS00.vICMS = Moeda(CTe.Valoricms);
  } else if (cst == "20 - Tributação Com BC Reduzida do ICMS") {
    icms.SituTrib = dfe::cst20;
    icms.ICMS20.CST = dfe::cst20;
    icms.ICMS20.pRedBC = Moeda(CTe.Reducao);
    icms.ICMS20.vBC = Moeda(CTe.Baseicms);
    icms.ICMS20.pICMS = Moeda(CTe.Aliquotaicms);
    icms.ICMS20.vICMS = Moeda(CTe.Valoricms);
  } else if (cst == "40 - ICMS Isenção") {
    // CST 40, 41 and 51 share the ICMS45 group and differ only in the code. Just the CST goes out:
    // a base, rate or amount stored with one of these texts is not carried over.
    icms.SituTrib = icms.ICMS45.CST = dfe::cst40;
  } else if (cst == "41 - ICMS Não Tributada") {
    icms.SituTrib = icms.ICMS45.CST = dfe::cst41;
  } else if (cst == "51 - ICMS Diferido") {
    icms.SituTrib = icms.ICMS45.CST = dfe::cst51;
  } else if (cst == "60 - ICMS Cobrado por Substituição Tributária") {
    // Without its group such a CT-e could never pass the schema: the editor
    // keeps the retained base, rate and amount and the presumed credit in the
    // ICMS columns for this CST.
    icms.SituTrib = dfe::cst60;
    icms.ICMS60.CST = dfe::cst60;
    icms.ICMS60.vBCSTRet = Moeda(CTe.Baseicms);
    icms.ICMS60.pICMSSTRet = Moeda(CTe.Aliquotaicms);
    icms.ICMS60.vICMSSTRet = Moeda(CTe.Valoricms);
    icms.ICMS60.vCred = Moeda(CTe.Creditopresumido);
  } else if (cst == "90 - ICMS Outros") {
    // Three stored texts begin with "90", so the number alone cannot pick the group. The words
    // after it decide between ICMS90, ICMSOutraUF and ICMSSN.
    icms.SituTrib = dfe::cst90;
    icms.ICMS90.CST = dfe::cst90;
    icms.ICMS90.pRedBC = Moeda(CTe.Reducao);
    icms.ICMS90.vBC = Moeda(CTe.Baseicms);
    icms.ICMS90.pICMS = Moeda(CTe.Aliquotaicms);
    icms.ICMS90.vICMS = Moeda(CTe.Valoricms);
    icms.ICMS90.vCred = Moeda(CTe.Creditopresumido);
  } else if (cst == "90 - ICMS Outra UF") {
    icms.SituTrib = dfe::cstICMSOutraUF;
    icms.ICMSOutraUF.CST = dfe::cstICMSOutraUF;
    icms.ICMSOutraUF.pRedBCOutraUF = Moeda(CTe.Reducao);
    icms.ICMSOutraUF.vBCOutraUF = Moeda(CTe.Baseicms);
    icms.ICMSOutraUF.pICMSOutraUF = Moeda(CTe.Aliquotaicms);
    icms.ICMSOutraUF.vICMSOutraUF = Moeda(CTe.Valoricms);
  } else if (cst == "90 - ICMS Simples Nacional") {
    icms.SituTrib = dfe::cstICMSSN;
    icms.ICMSSN.indSN = 1;
  }
}

// Gives false when no configuration record is found. The filling of the IBS/CBS group and the
// checks made before sending both ask here, so they switch on and off together.
bool TvxCTe::RegrasReformaAtivas() const {
  auto conf = vx::TController_Configuracao2::Get();
  return conf && conf->AtivaRegrasReforma;
}

// The record is taken non-const because the CST adjustment is called on it. That call has to come
// before the CST is read below, otherwise the document would get the value from before the
// adjustment.
void TvxCTe::PreencherIBSCBS(TCTE& CTe, cte::TCTe& doc) const {
  if (!RegrasReformaAtivas()) return;
  CTe.AjustaIbsCbs_CSTbyCclassTrib();
  // With a blank classification neither the IBS/CBS group nor vTotDFe is touched.
  if (Trim(CTe.Ibscbs_cclasstrib).empty()) return;

  // A stored total of zero or less falls back to the service total: Vtotdfe 0 with Valortotal 1500
  // gives 1500, while Vtotdfe 1530 gives 1530.
  doc.imp.vTotDFe = CTe.Vtotdfe > 0 ? CTe.Vtotdfe : CTe.Valortotal;
  cte::TIBSCBS& t = doc.imp.IBSCBS;
  t.CST = dfe::TextoParaCSTIBSCBS(CTe.Ibscbs_cst);
  t.cClassTrib = CTe.Ibscbs_cclasstrib;
  t.indDoacao = dfe::tieNenhum;

  cte::TgIBSCBS& g = t.gIBSCBS;
  // Each table entry pairs a column of the record, held as a member pointer, with a function that
  // yields the matching field of g. A further value column therefore belongs in that table, not
  // here. The regular-taxation codes are set separately below, since the CST has to be converted
  // from text.
  for (const auto& c : ColunasReforma()) c.campo(g) = CTe.*c.coluna;
  g.gTribRegular.CSTReg = dfe::TextoParaCSTIBSCBS(CTe.Ibscbs_gibscbs_gtribregular_cstreg);
  g.gTribRegular.cClassTribReg = CTe.Ibscbs_gibscbs_gtribregular_cclasstribreg;
}

void TvxCTe::PreencherTributosFederais(const TCTE& CTe, cte::TCTe& doc) const {
  cte::TinfTribFed& f = doc.imp.infTribFed;
  f.vPIS = Moeda(CTe.Vpis);
  f.vCOFINS = Moeda(CTe.Vcofins);
  f.vIR = Moeda(CTe.Vir);
  f.vINSS = Moeda(CTe.Vinss);
  f.vCSLL = Moeda(CTe.Vcsll);
}

void TvxCTe::PreencherRodoviario(const TCTE& CTe, cte::TCTe& doc) const {
  // The check before sending measures the result of this same normalisation and wants 8
  // characters, so the text checked and the text written agree.
  doc.infCTeNorm.rodo.RNTRC = NormalizarRNTRC(CTe.Rntrc);
  cte::TInfCarga& carga = doc.infCTeNorm.infCarga;
  carga.vCarga = Moeda(CTe.Valordacarga);
  carga.proPred = CTe.Produtopredominante;
  carga.xOutCat = CTe.Outrascaracteristicas;
  carga.vCargaAverb = Moeda(CTe.Valordacargaaverbacao);
  PreencherQuantidadesCarga(CTe, doc);
  // Rows of previous documents stored under another service type stay out of the document.
  if (MesmoTexto(CTe.Tiposervico, "Subcontratação")) PreencherDocAnteriores(CTe, doc);
  PreencherDocumentos(CTe, doc);
}

void TvxCTe::PreencherQuantidadesCarga(const TCTE& CTe, cte::TCTe& doc) const {
  auto lista = TController_QtdCargaCet::ListarPorCte(CTe.Codcte);
  for (const auto& linha : *lista) {
    const auto& q = *linha;
    auto& item = doc.infCTeNorm.infCarga.infQ.New();
    item.cUnid = DescricaoParaUnidadeMedida(q.Unidade);
    item.tpMed = q.Tipomedida;
    item.qCarga = Moeda(q.Quantidade);
  }
}

void TvxCTe::PreencherDocAnteriores(const TCTE& CTe, cte::TCTe& doc) const {
  auto lista = TController_CteDocAnterior::ListarPorCte(CTe.Codcte);
  for (const auto& linha : *lista) {
    const auto& d = *linha;
    // Every row opens its own issuer entry with a single key, so two rows of the same participant
    // give two entries rather than one entry with two keys.
    auto& emissor = doc.infCTeNorm.docAnt.emiDocAnt.New();
    if (d.Codparticipante.HasValue()) {
      auto p = vx::TController_Participante::Get(d.Codparticipante.Value());
      if (p && p->Codparticipante > 0) {
        emissor.CNPJCPF = p->Cnpjcpf;
        emissor.IE = p->Inscricaoestadualrg;
        emissor.UF = p->Uf;
        emissor.xNome = p->Razaossocialnome;
      }
    }
    // The key is written even when no participant was found; the issuer fields then keep their
    // defaults.
    emissor.idDocAnt.New().idDocAntEle.New().chCTe = d.Chave;
  }
}

// The document type is a property of the CT-e, not of the row, so its rows all go into one of the
// three groups. A type outside these three returns before the list is loaded.
void TvxCTe::PreencherDocumentos(const TCTE& CTe, cte::TCTe& doc) const {
  cte::TInfDoc& docs = doc.infCTeNorm.infDoc;
  const bool nfe = MesmoTexto(CTe.Tipodocumentos, "NF-e");
  const bool nf = MesmoTexto(CTe.Tipodocumentos, "Nota Fiscal");
  const bool outros = MesmoTexto(CTe.Tipodocumentos, "Outros Documentos");
  if (!nfe && !nf && !outros) return;
  auto lista = TController_CteNf::ListarPorCte(CTe.Codcte);
  for (const auto& linha : *lista) {
    const auto& n = *linha;
    // A date value of zero means not set. Testing it here keeps an empty column from being written
    // as a real date.
    const bool temEntrega = n.Dataentrega.value > 0;
    const bool temEmissao = n.Dataemissao.value > 0;
    if (nfe) {
      auto& i = docs.infNFe.New();
      i.chave = n.Chaveacesso;
      i.PIN = n.Pin;
      if (temEntrega) i.dPrev = DataHora(n.Dataentrega);
    } else if (nf) {
      auto& i = docs.infNF.New();
      i.nRoma = n.Numeroromaneio;
      i.nPed = n.Numeropedido;
      i.modelo = DescricaoParaModeloNF(n.Modelo);
      i.serie = n.Serie;
      // Number 0 leaves nDoc empty instead of writing the text "0".
      if (n.Numero > 0) i.nDoc = std::to_string(n.Numero);
      if (temEmissao) i.dEmi = DataHora(n.Dataemissao);
      i.vBC = Moeda(n.Baseicms);
      i.vICMS = Moeda(n.Valoricms);
      i.vBCST = Moeda(n.Basest);
      i.vST = Moeda(n.Valorst);
      i.vProd = Moeda(n.Valorprodutos);
      i.vNF = Moeda(n.Valortotal);
      if (n.Cfop > 0) i.nCFOP = n.Cfop;
      i.nPeso = Moeda(n.Pesototal);
      i.PIN = n.Pin;
      if (temEntrega) i.dPrev = DataHora(n.Dataentrega);
    } else {
      auto& i = docs.infOutros.New();
      i.tpDoc = DescricaoParaTipoDocumentoOutros(n.Tipooutrosdoc);
      i.descOutros = n.Descricao;
      if (n.Numero > 0) i.nDoc = std::to_string(n.Numero);
      if (temEmissao) i.dEmi = DataHora(n.Dataemissao);
      i.vDocFisc = Moeda(n.Valortotal);
      if (temEntrega) i.dPrev = DataHora(n.Dataentrega);
    }
  }
}

void TvxCTe::PreencherDocReferenciados(const TCTE& CTe, cte::TCTe& doc) const {
  auto lista = TController_CteInfDocRef::ListarPorCte(CTe.Codcte);
  for (const auto& linha : *lista) {
    const auto& r = *linha;
    auto& i = doc.infCTeNorm.infDocRef.New();
    i.nDoc = r.Ndoc;
    i.serie = r.Serie;
    i.subserie = r.Subserie;
    if (r.Demi.HasValue()) i.dEmi = DataHora(r.Demi.Value());
    i.vDoc = Moeda(r.Vdoc);
    i.chBPe = r.Chbpe;
  }
}

void TvxCTe::PreencherServicoOS(const TCTE& CTe, cte::TCTe& doc) const {
  cte::TRodoOS& os = doc.infCTeNorm.rodoOS;
  os.TAF = CTe.Taf;
  os.NroRegEstadual = CTe.Nroregestadual;
  doc.infCTeNorm.infServico.xDescServ = CTe.Xdescserv;
  // A quantity of zero or less leaves the field at its default.
  if (CTe.Qcarga > 0) doc.infCTeNorm.infServico.qCarga = Moeda(CTe.Qcarga);
  if (CTe.Codveiculonomdfe.HasValue()) PreencherVeiculoOS(CTe.Codveiculonomdfe.Value(), doc);
  // The chartering group depends on two texts: the service must be passenger transport, and the
  // type must then be one of the two known ones. The trip date and time go only with "Eventual".
  if (MesmoTexto(CTe.Tiposervico, "Transporte de Pessoas")) {
    if (MesmoTexto(CTe.Tpfretamento, "Eventual")) {
      os.infFretamento.tpFretamento = cte::tfEventual;
      if (CTe.Dhviagem.HasValue()) os.infFretamento.dhViagem = CTe.Dhviagem.Value();
    } else if (MesmoTexto(CTe.Tpfretamento, "Contínuo")) {
      os.infFretamento.tpFretamento = cte::tpContinuo;
    }
  }
  // Both fields are reset whatever they hold, so a step that fills them for a model 67 document
  // must run after this method or its values are lost.
  doc.imp.infAdFisco.clear();
  doc.imp.vTotTrib = vx::Currency();
}

void TvxCTe::PreencherVeiculoOS(int32_t codveiculomdfe, cte::TCTe& doc) const {
  auto v = vx::TController_MdfeVeiculo::Get(codveiculomdfe);
  // An unknown vehicle leaves the vehicle group untouched, without an error.
  if (!v || v->Codveiculomdfe <= 0) return;
  cte::TVeicOS& veic = doc.infCTeNorm.rodoOS.veic;
  veic.placa = Trim(v->Placa);
  veic.RENAVAM = Trim(v->Renanvan);
  veic.UF = Trim(v->Ufplaca);
  // A vehicle of the issuer carries no owner group.
  if (MesmoTexto(Trim(v->Emitenteproprietario), "Emitente")) return;
  cte::TPropOS& prop = veic.prop;
  prop.CNPJCPF = SomenteLetrasNumerosMaiusculas(v->Cpfcnpj);
  prop.xNome = Trim(v->Nome);
  prop.UF = Trim(v->Uf);
  prop.TAF = Trim(v->Taf);
  prop.NroRegEstadual = Trim(v->Nroregestadual);
  // The digits only decide whether a registration exists; what is written is the trimmed original.
  // "12.345-6" stays as it is, while an empty text or one without digits becomes "ISENTO".
  prop.IE = SomenteNumeros(v->Ie).empty() ? std::string("ISENTO") : Trim(v->Ie);
  prop.tpProp = DescricaoParaTipoProprietario(Trim(v->Tipoproprietario));
}

}  // namespace cte::gestao
