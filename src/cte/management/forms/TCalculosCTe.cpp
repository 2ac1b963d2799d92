/*
 * Recomputes the money columns of one CT-e row in place: each routine reads columns of the edit
 * query, calculates, and writes the results back into the same row. The order matters, because
 * CalcularTotais stores valortotal and both the IBS/CBS and the ICMS calculations read it from
 * there. RecalcularParaGravar runs the whole chain before a save. Two flags, set from outside,
 * decide whether the figures of CST 60 may be overwritten. Configuration, issuer and CFOP rows are
 * fetched when a routine needs them.
 */
#include "cte/management/forms/TCalculosCTe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "app/shell/TConexaoPrincipal.h"
#include "cte/management/core/TCalculoIBSCBSCTe.h"
#include "cte/management/core/TRegrasICMSCTe.h"
#include "cte/management/forms/TDMCTE.h"
#include "cte/management/forms/TDMCadastroCTE.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/types/Currency.h"
#include "platform/types/NumeroTexto.h"
#include "tax/TMotorFiscal.h"
#include "tax/rt/TController_TipoOperacao.h"

namespace cte::gestao::telas {

namespace ds = platform::dataset;
namespace db = platform::db;

namespace {

// Trims both ends. A text of blanks is emptied by the first erase, which leaves the second nothing
// to do. The unsigned char parameter matters because isspace is undefined for negative values,
// which accented bytes can be.
std::string Aparado(std::string s) {
  const auto branco = [](unsigned char c) { return std::isspace(c) != 0; };
  s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), branco));
  s.erase(std::find_if_not(s.rbegin(), s.rend(), branco).base(), s.end());
  return s;
}

// A column goes to the engine at 4 decimals and comes back the same way.
vx::Currency Moeda(const ds::DataField& f) { return vx::Currency::FromDouble(f.AsFloat()); }

void Gravar(ds::DataSet& d, const std::string& campo, vx::Currency valor) {
  d.FieldByName(campo).SetValue(db::Value(valor.ToDouble()));
}
void Gravar(ds::DataSet& d, const std::string& campo, double valor) { d.FieldByName(campo).SetValue(db::Value(valor)); }
void Gravar(ds::DataSet& d, const std::string& campo, const std::string& texto) {
  d.FieldByName(campo).SetValue(db::Value(texto));
}

}  // namespace

// The three arguments are kept as references, so they must outlive this object.
TCalculosCTe::TCalculosCTe(ds::DataSet& tabCTE, TDMCTE& dm, TDMCadastroCTE& consultas)
    : tab_(tabCTE), dm_(dm), consultas_(consultas) {}

bool TCalculosCTe::Editando() const { return tab_.Active() && tab_.Editing(); }

// Opens the configuration only when it is closed, so an open one is used as last read. A table
// with no row counts as the switch being off.
bool TCalculosCTe::ReformaAtiva() {
  ds::DataSet& c2 = dm_.TabConfiguracao2();
  if (!c2.Active()) dm_.AbrirConfiguracao();
  return !c2.IsEmpty() && c2.FieldByName("ativaregrasreforma").AsBoolean();
}

// Value and OldValue are compared for the given field and for valorcte, and one difference is
// enough. A closed query reports no change.
bool TCalculosCTe::AlteradoDesdeLeitura(const char* campo) const {
  if (!tab_.Active()) return false;
  for (const char* nome : {campo, "valorcte"}) {
    const ds::DataField& f = tab_.FieldByName(nome);
    if (!(f.Value() == f.OldValue())) return true;
  }
  return false;
}

// The row must already be in edit, since the writes here are not guarded by Editando. With
// valorcte 100.10, outrosvalores 20.20 and vinss 10.30, valortotal and vtotdfe become 120.30 and
// valorreceber 110.00 when the configuration subtracts the INSS, or 120.30 when it does not.
void TCalculosCTe::CalcularTotais() {
  ds::DataSet& conf = dm_.TabConfiguracaoCTE();
  if (!conf.Active()) dm_.AbrirConfiguracao();
  // Sums of cents held as binary fractions: stored as the cents they stand for.
  const double soma =
      vx::NumeroTexto::Centavos(tab_.FieldByName("valorcte").AsFloat() + tab_.FieldByName("outrosvalores").AsFloat());
  double receber = soma;
  const double inss = tab_.FieldByName("vinss").AsFloat();
  if (!conf.IsEmpty() && conf.FieldByName("subtrairinssdovalorareceber").AsBoolean() && inss > 0)
    receber = vx::NumeroTexto::Centavos(receber - inss);
  Gravar(tab_, "valortotal", soma);
  Gravar(tab_, "valorreceber", receber);
  Gravar(tab_, "vtotdfe", soma);
  // Must follow the writes above: it takes its base from the stored valortotal, not from a
  // parameter.
  CalcularIBSCBS();
}

// Null columns stay null instead of turning into zero, and a column already at whole cents is not
// written again.
void TCalculosCTe::ArredondarMoeda() {
  if (!Editando()) return;
  for (int i = 0; i < tab_.FieldCount(); ++i) {
    ds::DataField& f = tab_.Fields(i);
    if (!f.currency() || f.IsNull()) continue;
    const double v = f.AsFloat();
    if (const double c = vx::NumeroTexto::Centavos(v); c != v) f.SetValue(db::Value(c));
  }
}

void TCalculosCTe::RecalcularParaGravar() {
  if (!Editando()) return;
  ArredondarMoeda();
  // Compares whole cents as integers. As doubles, 0.10 + 0.20 differs from 0.30 and would look
  // like a broken total; here it is 10 + 20 against 30.
  const auto centavos = [this](const char* campo) { return std::llround(tab_.FieldByName(campo).AsFloat() * 100.0); };
  const long long soma = centavos("valorcte") + centavos("outrosvalores");
  // CalcularTotais ends by computing the IBS/CBS itself, so the other branch calls it directly and
  // it runs once either way.
  if (centavos("valortotal") != soma || centavos("vtotdfe") != soma) CalcularTotais();
  // Totals that add up say nothing of the IBS/CBS (a CT-e stored before its
  // classification's values were computed): they are computed all the same.
  else CalcularIBSCBS();
  // With no CST chosen, the ICMS columns keep what they hold. This comes after the totals because
  // the base is taken from valortotal.
  if (!CodigoCST().empty()) CalcularICMS();
  // The document has nowhere to carry a credit under this CST: it is not stored either.
  const std::string cst = tab_.FieldByName("cst").AsString();
  const TRegrasICMSCTe::TRegra regra = TRegrasICMSCTe::Regra(cst);
  ds::DataField& credito = tab_.FieldByName("creditopresumido");
  // A CST the rules do not recognise leaves the credit alone; it is zeroed only where the rule is
  // known and has no credit.
  if (regra.tributacao != TRegrasICMSCTe::TTributacao::Desconhecida && !regra.credito && credito.AsFloat() != 0)
    credito.SetValue(db::Value(0.0));
}

// With the switch off or the row not in edit this returns silently and the columns keep their
// earlier values. Callers that change the total or the classification must store it in the row
// first.
void TCalculosCTe::CalcularIBSCBS() {
  if (!ReformaAtiva() || !Editando()) return;
  GravarColunas(TCalculoIBSCBSCTe::Calcular(tab_.FieldByName("valortotal").AsFloat(),
                                            tab_.FieldByName("ibscbs_cclasstrib").AsString()));
}

void TCalculosCTe::LimparIBSCBS() { GravarColunas(TCalculoIBSCBSCTe::Limpar()); }

std::string TCalculosCTe::AvisoReforma() {
  // An empty query still counts as showing a row while it is editing. ReformaAtiva is tested last
  // because it may have to open the configuration.
  if (!tab_.Active() || (tab_.IsEmpty() && !tab_.Editing()) || !ReformaAtiva()) return {};
  return TCalculoIBSCBSCTe::ForaDasTabelas(tab_.FieldByName("ibscbs_cclasstrib").AsString());
}

void TCalculosCTe::GravarColunas(const TColunasCTe& colunas) {
  for (const auto& [coluna, valor] : colunas) tab_.FieldByName(coluna).SetValue(valor);
}

// An operation type without a classification leaves the row's present one in place. The row must
// be in edit, as the classification is written before CalcularIBSCBS makes its own check.
void TCalculosCTe::AlterarTipoOperacao() {
  const int64_t tipo = tab_.FieldByName("codtipooperacao").AsInteger();
  if (tipo <= 0) return;
  const std::string classificacao = Aparado(tax::rt::TController_TipoOperacao::GetCClassTrib(static_cast<int32_t>(tipo)));
  if (classificacao.empty()) return;
  Gravar(tab_, "ibscbs_cclasstrib", classificacao);
  CalcularIBSCBS();
}

void TCalculosCTe::ArredondarPercentuais() {
  if (!Editando()) return;
  for (const char* campo : {"aliquotaicms", "reducao"}) {
    ds::DataField& f = tab_.FieldByName(campo);
    if (f.IsNull()) continue;
    const double v = f.AsFloat();
    if (const double p = TRegrasICMSCTe::Percentual(v); p != v) f.SetValue(db::Value(p));
  }
}

// Two paths end here: retained ICMS is worked out locally and returns early, everything else goes
// through the engine. Percentages are rounded first so the stored rate is the one the value was
// computed with.
void TCalculosCTe::CalcularICMS() {
  if (!Editando()) return;
  ArredondarPercentuais();
  const TRegrasICMSCTe::TRegra regra = TRegrasICMSCTe::Regra(tab_.FieldByName("cst").AsString());
  if (regra.retido || CodigoCST() == "60") {
    // The engine charges no own ICMS here: the retained figures are the
    // clerk's, and the base the CT-e's own total until the clerk types one
    // (a complement's is its own value, never its original's).
    if (!baseRetidaDigitada_)
      Gravar(tab_, "baseicms", vx::NumeroTexto::Centavos(tab_.FieldByName("valortotal").AsFloat()));
    // Reads baseicms back from the row, so it must come after the base is settled. A total of
    // 1000.00 at 12% gives 120.00; if the clerk typed a base of 800.00, it gives 96.00.
    if (!valorRetidoDigitado_)
      Gravar(tab_, "valoricms",
             TRegrasICMSCTe::ValorDaBase(tab_.FieldByName("baseicms").AsFloat(), tab_.FieldByName("aliquotaicms").AsFloat()));
    return;
  }
  // The CST names the document's ICMS group: a taxed one is computed as that
  // CST whatever the issuer's regime (a Simples issuer's own group is "90 -
  // ICMS Simples Nacional"; the Simples calculator gives a normal CST no base).
  const tax::TRegimeTributario regime =
      regra.tributacao == TRegrasICMSCTe::TTributacao::Tributada ? tax::rtNormal : RegimeEmitente();
  const tax::TMotorFiscal motor;
  tax::TItemFiscal item;
  // The whole CT-e is presented to the engine as a single item worth its total. The CST goes in as
  // the bare code, without the description stored beside it in the row.
  item.VProd = Moeda(tab_.FieldByName("valortotal"));
  item.ICMS.CstCsosn = CodigoCST();
  item.ICMS.PICMS = Moeda(tab_.FieldByName("aliquotaicms"));
  item.ICMS.PReducaoICMS = Moeda(tab_.FieldByName("reducao"));
  // The row is written only after the engine has returned, so an exception leaves the previous
  // base and value in place.
  const std::unique_ptr<tax::TResultadoFiscal> r =
      TCalculoIBSCBSCTe::CalcularItem(motor, item, regime, tax::tiICMS);
  Gravar(tab_, "baseicms", r->ICMS.VBC);
  Gravar(tab_, "valoricms", r->ICMS.VICMS);
}

// The code is what precedes the first " -", whatever its length; without that separator, the first
// two characters are taken. A blank text gives an empty code, which RecalcularParaGravar uses to
// skip the ICMS.
std::string TCalculosCTe::CodigoCST(const std::string& cst) {
  const std::string t = Aparado(cst);
  const auto pos = t.find(" -");
  if (pos != std::string::npos && pos >= 1) return Aparado(t.substr(0, pos));
  return t.substr(0, 2);
}

std::string TCalculosCTe::CodigoCST() { return CodigoCST(tab_.FieldByName("cst").AsString()); }

tax::TRegimeTributario TCalculosCTe::RegimeEmitente() {
  ds::Query& e = app::TConexaoPrincipal::Instancia().TabEmitente();
  if (!e.Active()) e.Open();
  const int64_t regime = e.IsEmpty() ? 0 : e.FieldByName("codregime").AsInteger();
  // Codes 1 and 4 select the Simples calculation. Every other code, and a missing issuer row (read
  // as 0), selects the normal one.
  return regime == 1 || regime == 4 ? tax::rtSimplesNacional : tax::rtNormal;
}

// The type is matched exactly, including case and accent. The matching party query must already be
// open, since it is not opened here; closed or empty, it gives an empty state.
std::string TCalculosCTe::UFTomador() {
  const std::string tipo = tab_.FieldByName("tipotomador").AsString();
  ds::Query* q = nullptr;
  if (tipo == "Remetente") q = &consultas_.QDadosRemetente();
  else if (tipo == "Expeditor") q = &consultas_.QDadosExpeditor();
  else if (tipo == "Recebedor") q = &consultas_.QDadosRecebedor();
  else if (tipo == "Destinatário") q = &consultas_.QDadosDestinatario();
  else if (tipo == "Outros") q = &consultas_.QDadosTomador();
  if (q == nullptr || !q->Active() || q->IsEmpty()) return {};
  return q->FieldByName("uf").AsString();
}

// Starts from the configured rate and replaces it only when a better source is found. With 12
// configured and 18 in the CFOP's column for the state, the result is 18; a null or zero column
// leaves 12.
double TCalculosCTe::AliquotaICMSPadrao() {
  ds::DataSet& conf = dm_.TabConfiguracaoCTE();
  if (!conf.Active()) dm_.AbrirConfiguracao();
  if (conf.IsEmpty()) return 0;
  double aliquota = conf.FieldByName("aliquotaicmspadra").AsFloat();
  if (!conf.FieldByName("aliquotaporcfop").AsBoolean()) return aliquota;
  std::string uf = Aparado(UFTomador());
  std::transform(uf.begin(), uf.end(), uf.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Tocantins' column is named to_2 ("to" is a reserved word of the database).
  if (uf == "to") uf = "to_2";
  consultas_.AbrirCfop(tab_.FieldByName("codcfop").AsInteger());
  ds::Query& cfop = consultas_.QCfop();
  // The state text is used as a column name, so its presence is checked before FieldByName is
  // asked for it. A missing state, CFOP row or column falls back to the configured rate.
  if (uf.empty() || cfop.IsEmpty() || cfop.FindField(uf) < 0) return aliquota;
  const ds::DataField& f = cfop.FieldByName(uf);
  if (!f.IsNull() && f.AsFloat() > 0) aliquota = f.AsFloat();
  return aliquota;
}

}  // namespace cte::gestao::telas
