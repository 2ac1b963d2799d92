// The table-backed rule provider over real rows: keys, trimming, cached empty
// rules, the rate row chosen, one query per key, a lost connection, and the
// engine's IBS/CBS beside the in-memory provider holding the same rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MoedaTeste.h"
#include "ProvedorRegrasMemoria.h"
#include "RTDbFixture.h"
#include "framework/dao/EvxDAO.h"
#include "tax/TMotorFiscal.h"
#include "tax/rt/TCacheRT.h"
#include "tax/rt/TController_Cst_Classtrib_Consulta_Gov.h"
#include "tax/rt/TProvedorRegrasRT_ORM.h"

namespace {

using namespace tax;
using namespace tax::rt;
using tax::teste::C;
using vx::TDateTime;

// Starts each test with no CST or classification rows, so a test sees just the ones it inserts. In
// the rates table only rows described as 'teste...' are removed, because the schema's own rate row
// is what several tests fall back on. The cache belongs to the process and its counters survive
// Limpar, so tests compare them with values read beforehand.
class ProvedorRT : public rtteste::RTDb {
 protected:
  void SetUp() override {
    RTDb::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    conn().ExecuteRaw("delete from rt_cst");
    conn().ExecuteRaw("delete from rt_cclasstrib");
    conn().ExecuteRaw("delete from rt_aliquota where descricao like 'teste%'");
  }
  TCacheRT& cache() { return TCacheRT::Instancia(); }
  TProvedorRegrasRT_ORM prov;
};

// The two rows hold opposite, alternating flags, so reading a column into its neighbour's field
// would show.
TEST_F(ProvedorRT, CstFlagsInOrderAndBlanksAreNeitherReadNorCached) {
  conn().ExecuteRaw("insert into rt_cst (cst, indibscbs, indredbc, indredaliq, indtransfcred, inddif, "
                    "indajustecompet, indibscbsmono, indcredpresibszfm) values ('000', true, false, true, false, "
                    "true, false, true, false), ('410', false, true, false, true, false, true, false, true)");
  const TRegraCST a = prov.ObterCST("000");
  EXPECT_EQ(a, (TRegraCST{"000", true, false, true, false, true, false, true, false}));
  EXPECT_EQ(prov.ObterCST("410"), (TRegraCST{"410", false, true, false, true, false, true, false, true}));

  // Read after the two real lookups, so any change from here on could come only from the blank
  // code.
  const int64_t faltas = cache().Faltas();
  const int32_t itens = cache().TotalItens();
  // A blank code comes back as given with every flag false. The counters show that the cache was
  // not asked for it and gained no entry.
  const TRegraCST branco = prov.ObterCST("   ");
  EXPECT_EQ(branco, (TRegraCST{"   "}));
  EXPECT_EQ(cache().Faltas(), faltas);
  EXPECT_EQ(cache().TotalItens(), itens);
}

TEST_F(ProvedorRT, UntrimmedCodesQueryAsGivenAndCacheTrimmed) {
  conn().ExecuteRaw("insert into rt_cst (cst, indibscbs) values ('01 ', true), ('02', true)");
  // The stored code carries the blank: found, and kept under "01".
  EXPECT_EQ(prov.ObterCST("01 "), (TRegraCST{"01 ", true}));
  // The stored code has none: not found, an empty rule kept under "02".
  EXPECT_EQ(prov.ObterCST("02 "), TRegraCST{});
  // With the rows gone, only the cache can answer the lookups below.
  conn().ExecuteRaw("delete from rt_cst");
  const int64_t acertos = cache().Acertos();
  // The key was trimmed but the record was not: asking for "01" returns the rule whose code is
  // still "01 ".
  EXPECT_EQ(prov.ObterCST("01"), (TRegraCST{"01 ", true}));
  // A row '02' did exist until the delete, yet the empty rule stored by the earlier lookup of "02
  // " answers for the trimmed code.
  EXPECT_EQ(prov.ObterCST("02"), TRegraCST{});
  EXPECT_EQ(cache().Acertos(), acertos + 2);
}

// The columns hold five decimals and the currency type four, so the fifth has to be rounded. All
// four percentages end exactly on half a unit, the only place where rounding to even differs from
// rounding away from zero.
TEST_F(ProvedorRT, ClassificationRuleAndTiesToEvenPercentages) {
  conn().ExecuteRaw(
      "insert into rt_cclasstrib (cst, cclasstrib, predibs, predcbs, indtribregular, indcredpresoper, indestornocred, "
      "monofasiapadrao, monofasiaretidaant, monofasiasujeitaretencao, indpercentualdiferencabiocombustivel, "
      "tipoaliquota, anexo) values "
      "('200', '200001', 60.00005, 2.50005, true, false, true, false, true, false, true, 'Fixa', 4), "
      "('200', '200002', 60.00015, 33.33335, false, true, false, true, false, true, false, 'Padrão', null)");
  TRegraClassTrib esperado;
  esperado.CClassTrib = "200001";
  esperado.Cst = "200";
  // 600000.5 and 25000.5 go to the even neighbour, not away from zero.
  esperado.PRedIBS = vx::Currency::FromRaw(600000);
  esperado.PRedCBS = vx::Currency::FromRaw(25000);
  esperado.IndTribRegular = true;
  esperado.IndEstornoCred = true;
  esperado.MonofasiaRetidaAnt = true;
  esperado.IndPercentualDiferencaBioCombustivel = true;
  esperado.TipoAliquota = "Fixa";
  EXPECT_EQ(prov.ObterClassTrib("200001"), esperado);  // Anexo stays 0

  const TRegraClassTrib b = prov.ObterClassTrib("200002");
  // 60.00015 is 600001.5 units and goes up to the even 600002; 33.33335 is 333333.5 and goes up to
  // 333334. The first row's values go down, so the pair rules out both plain truncation and always
  // rounding up.
  EXPECT_EQ(b.PRedIBS.Raw(), 600002);
  EXPECT_EQ(b.PRedCBS.Raw(), 333334);
  EXPECT_TRUE(b.IndCredPresOper && b.MonofasiaPadrao && b.MonofasiaSujeitaRetencao);
}

// A class that is not in the table costs one query, after which its absence is remembered. The
// price is that a row inserted directly into the table stays unseen while the entry is cached.
TEST_F(ProvedorRT, MissingClassificationIsQueriedOnceAndCachedEmpty) {
  const int64_t faltas = cache().Faltas(), acertos = cache().Acertos();
  const TRegraClassTrib a = prov.ObterClassTrib("999999");
  EXPECT_EQ(a, TRegraClassTrib{});
  EXPECT_EQ(cache().Faltas(), faltas + 1);
  // Now a row appears: the cached empty rule still answers, without a query.
  conn().ExecuteRaw("insert into rt_cclasstrib (cst, cclasstrib) values ('000', '999999')");
  const TRegraClassTrib b = prov.ObterClassTrib("999999");
  EXPECT_EQ(b.CClassTrib, "");
  EXPECT_EQ(cache().Acertos(), acertos + 1);

  // A blank class code is handed back as given and leaves the miss counter where the first lookup
  // put it.
  const TRegraClassTrib branco = prov.ObterClassTrib("  ");
  EXPECT_EQ(branco.CClassTrib, "  ");
  EXPECT_EQ(cache().Faltas(), faltas + 1);
}

TEST_F(ProvedorRT, RateRowInForceForDayAndPlace) {
  // With the seed row alone, then with rows for a state, a municipality and
  // another state; the national row starts later than the municipal one.
  const auto T = [](int y, int m, int d) { return TDateTime::Encode(y, m, d, 15, 30); };
  // The rates of the row that comes with the schema. They are also expected for a date before that
  // row begins, where no row is in force.
  const TAliquotasRT inicio{C("0.9"), C("0.1"), C("0"), C("0")};
  struct Caso {
    const char* nome;
    TDateTime data;
    const char* uf;
    const char* mun;
    TAliquotasRT esperado;
  };
  const Caso semente[] = {
      {"seed, first day", T(2026, 1, 1), "SP", "3550308", inicio},
      {"seed, later", T(2031, 7, 9), "RS", "", inicio},
      {"before every row", T(2025, 12, 31), "SP", "3550308", inicio},
  };
  for (const auto& c : semente) EXPECT_EQ(prov.ObterAliquotasVigentes(c.data, c.uf, c.mun), c.esperado) << c.nome;

  // Rates cached in the first round would go on answering for their keys and hide the rows
  // inserted next.
  cache().Limpar();
  conn().ExecuteRaw(
      "insert into rt_aliquota (dtinivig, dtfimvig, uf, codmunicipio, pcbs, pibsuf, pibsmun, pis, descricao) values "
      "('2027-01-01', null, '', '', 8.8, 0.1, 0.0, 0.0, 'teste nacional'), "
      "('2026-06-01', '2027-06-30', 'SP', '3550308', 1.1, 2.2, 3.3, 4.4, 'teste municipal'), "
      "('2026-06-01', '2026-12-31', 'SP', '', 5.5, 6.6, 0, 0.25, 'teste estadual'), "
      "('2026-01-01', null, 'RJ', '', 7.7, 7.7, 7.7, 7.7, 'teste outro estado')");
  // Place outranks start date: on 2027-03-01 both the municipal row and the later national row are
  // in force, and the municipal 1.1 is chosen. On 2027-01-01 the state row has just ended, so the
  // national 8.8 applies. In August 2026 the national row has not begun, so MG gets the seed's
  // rates, even with a municipality code that belongs to the SP row.
  const Caso casos[] = {
      {"municipal wins over a later national row", T(2027, 3, 1), "SP", "3550308", {C("1.1"), C("2.2"), C("3.3"), C("4.4")}},
      {"state row for another municipality", T(2026, 8, 1), "SP", "3509502", {C("5.5"), C("6.6"), C("0"), C("0.25")}},
      {"end day still applies", T(2026, 12, 31), "SP", "3509502", {C("5.5"), C("6.6"), C("0"), C("0.25")}},
      {"after the state row ended", T(2027, 1, 1), "SP", "3509502", {C("8.8"), C("0.1"), C("0"), C("0")}},
      {"another state's row never qualifies", T(2026, 8, 1), "MG", "3106200", inicio},
      {"municipality code without its state", T(2026, 8, 1), "MG", "3550308", inicio},
  };
  for (const auto& c : casos) EXPECT_EQ(prov.ObterAliquotasVigentes(c.data, c.uf, c.mun), c.esperado) << c.nome;
}

TEST_F(ProvedorRT, RepeatedLookupsAnswerFromTheCacheAfterTheRowsWent) {
  conn().ExecuteRaw("insert into rt_cst (cst, indibscbs) values ('000', true)");
  conn().ExecuteRaw("insert into rt_cclasstrib (cst, cclasstrib, predibs) values ('000', '000001', 10)");
  conn().ExecuteRaw("insert into rt_aliquota (dtinivig, uf, pcbs, descricao) values ('2026-02-01', 'PR', 3, 'teste')");
  const TDateTime dia = TDateTime::Encode(2026, 2, 10, 8);
  const TRegraCST cst = prov.ObterCST("000");
  const TRegraClassTrib cl = prov.ObterClassTrib("000001");
  const TAliquotasRT al = prov.ObterAliquotasVigentes(dia, "PR", "4106902");
  EXPECT_EQ(al.PCBS, C("3"));
  // The rows are removed behind the cache's back, so correct answers afterwards cannot have come
  // from the tables.
  conn().ExecuteRaw("delete from rt_cst");
  conn().ExecuteRaw("delete from rt_cclasstrib");
  conn().ExecuteRaw("delete from rt_aliquota where descricao = 'teste'");
  // Another provider object: the cache is the process's.
  TProvedorRegrasRT_ORM outro;
  // The leading blank is trimmed for the key, so this finds the entry stored under "000".
  EXPECT_EQ(outro.ObterCST(" 000"), cst);
  EXPECT_EQ(outro.ObterClassTrib("000001"), cl);
  // The same day at another hour is the same key.
  EXPECT_EQ(outro.ObterAliquotasVigentes(TDateTime::Encode(2026, 2, 10, 23, 59), "PR", "4106902"), al);
  // Unlike the rule codes, the state is not trimmed in the key: "PR " and "PR" are separate
  // entries.
  EXPECT_EQ(TCacheRT::ChaveAliquotas(dia, "PR ", "4106902"), "20260210|PR |4106902");
}

// The first lookup caches 60. The second import therefore has to drop the cached rule as well as
// replace the row, or the last lookup would still return 60.
TEST_F(ProvedorRT, ReplacedTablesTakeEffectAtTheNextLookup) {
  TController_Cst_Classtrib_Consulta_Gov::AtualizarByJson(
      R"([{"CST":"200","classificacoesTributarias":[{"cClassTrib":"200001","pRedIBS":60,"pRedCBS":60}]}])");
  EXPECT_EQ(prov.ObterClassTrib("200001").PRedIBS, C("60"));
  TController_Cst_Classtrib_Consulta_Gov::AtualizarByJson(
      R"([{"CST":"200","classificacoesTributarias":[{"cClassTrib":"200001","pRedIBS":30,"pRedCBS":30}]}])");
  EXPECT_EQ(prov.ObterClassTrib("200001").PRedIBS, C("30"));
}

// The engine's reform taxes with the rules of the fixture rows.
class MotorComTabelas : public ProvedorRT {
 protected:
  void SetUp() override {
    ProvedorRT::SetUp();
    // The parent's early return does not stop this function, so the same check is needed again
    // before using the connection.
    if (IsSkipped() || HasFatalFailure()) return;
    conn().ExecuteRaw("insert into rt_cst (cst, indibscbs, indredaliq) values ('000', true, false), "
                      "('200', true, true)");
    conn().ExecuteRaw("insert into rt_cclasstrib (cst, cclasstrib, predibs, predcbs, indtribregular) values "
                      "('000', '000001', 0, 0, false), ('200', '200001', 60, 40, false), "
                      "('000', '000002', 0, 0, true)");
    conn().ExecuteRaw("insert into rt_aliquota (dtinivig, uf, codmunicipio, pcbs, pibsuf, pibsmun, descricao) "
                      "values ('2027-01-01', 'SC', '', 8.8, 0.05, 0.05, 'teste')");
    // From here the in-memory provider gets the same rules as the rows above. A rule changed on
    // one side must be changed on the other, or the comparison of the two loses its meaning.
    memoria = std::make_shared<teste::ProvedorRegrasMemoria>();
    memoria->AdicionarCST({"000", true});
    // The flags are positional: the third is the rate reduction, the indredaliq of the row, and
    // the false before it is the base reduction.
    memoria->AdicionarCST({"200", true, false, true});
    TRegraClassTrib c;
    c.CClassTrib = "000001";
    c.Cst = "000";
    memoria->AdicionarClasse(c);
    c.CClassTrib = "200001";
    c.Cst = "200";
    c.PRedIBS = C("60");
    c.PRedCBS = C("40");
    memoria->AdicionarClasse(c);
    // A fresh record, so that the 60 and 40 reductions of the previous class do not carry over to
    // 000002, whose row has none.
    c = TRegraClassTrib{};
    c.CClassTrib = "000002";
    c.Cst = "000";
    c.IndTribRegular = true;
    memoria->AdicionarClasse(c);
    memoria->aliquotasPorUF["SC"] = {C("8.8"), C("0.05"), C("0.05"), C("0")};

    item.VProd = C("1234.56");
    item.ICMS.CstCsosn = "00";
    item.ICMS.PICMS = C("12");
    op.Tributos = {tiICMS, tiIBSCBS};
    dest.UF = "SC";
    // The rates row for SC has no municipality, so this code has to be served by the state row.
    dest.CodMunicipio = "4205407";
  }
  std::shared_ptr<teste::ProvedorRegrasMemoria> memoria;
  TItemFiscal item;
  TPerfilFiscal emit, dest;
  TOperacaoFiscal op;
};

// The three cases cover a plain class in 2026, a class with different IBS and CBS reductions in
// 2027, and a class with regular taxation, which needs a second class code for the regular
// calculation.
TEST_F(MotorComTabelas, ReformTaxesEqualThoseOfTheInMemoryProvider) {
  struct Caso {
    const char* classe;
    const char* regular;
    TDateTime data;
  };
  const Caso casos[] = {
      {"000001", "", TDateTime::Encode(2026, 3, 1)},
      {"200001", "", TDateTime::Encode(2027, 3, 1)},
      {"000002", "000001", TDateTime::Encode(2027, 3, 1)},
  };
  auto tabelas = std::make_shared<TProvedorRegrasRT_ORM>();
  for (const auto& c : casos) {
    item.Reforma.CClassTrib = c.classe;
    item.Reforma.CClassTribReg = c.regular;
    op.DataEmissao = c.data;
    // The in-memory provider keeps one rate set a state; the 2026 phase has the seed's.
    if (c.data < TDateTime::Encode(2027, 1, 1)) memoria->aliquotasPorUF.erase("SC");
    else memoria->aliquotasPorUF["SC"] = {C("8.8"), C("0.05"), C("0.05"), C("0")};
    // Both engines get identical input and differ only in their provider, so a difference in the
    // result points to the table lookups.
    const auto porTabela = TMotorFiscal(tabelas).Calcular(item, emit, dest, op);
    const auto porMemoria = TMotorFiscal(memoria).Calcular(item, emit, dest, op);
    ASSERT_NE(porTabela, nullptr);
    EXPECT_EQ(*porTabela, *porMemoria) << c.classe;
    // Two results that are both zero would also be equal; this makes sure there was a tax to
    // compare.
    EXPECT_FALSE(porTabela->CBS.VTrib.IsZero()) << c.classe;
  }
}

// A failed query must not pass for a missing rule. If it did, an empty rule would be cached and
// would go on answering after the connection came back.
TEST_F(MotorComTabelas, ALostConnectionRaisesThroughTheEngineAndCachesNothing) {
  item.Reforma.CClassTrib = "200001";
  op.DataEmissao = TDateTime::Encode(2027, 3, 1);
  const int32_t itens = cache().TotalItens();
  {
    auto outra = database().Connect();
    // A second connection ends the server process behind the first, so the provider's next query
    // fails in the middle of a calculation, as in a real loss.
    outra->Execute("select pg_terminate_backend(:pid)", {{"pid", static_cast<std::int32_t>(conn().backendPid())}});
  }
  auto tabelas = std::make_shared<TProvedorRegrasRT_ORM>();
  EXPECT_THROW((void)TMotorFiscal(tabelas).Calcular(item, emit, dest, op), vx::EvxDAO);
  EXPECT_EQ(cache().TotalItens(), itens);

  // On a new connection the same look-ups read the tables.
  auto nova = database().Connect();
  // The provider object is the one that failed before. It picks up the new main connection without
  // being created again.
  vx::TConexaoDAO::Define(nova.get());
  const auto r = TMotorFiscal(tabelas).Calcular(item, emit, dest, op);
  EXPECT_EQ(*r, *TMotorFiscal(memoria).Calcular(item, emit, dest, op));
  EXPECT_GT(cache().TotalItens(), itens);
  // nova is destroyed when this body returns, before TearDown runs, so the registered pointer is
  // cleared while the connection still exists.
  vx::TConexaoDAO::Define(nullptr);
}

}  // namespace
