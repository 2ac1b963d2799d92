// Substitution and value-complement CT-e: who may be referred to, and the new
// CT-e as one whole (row, number, copied sub-records) or nothing at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/types/NumeroTexto.h"
#include "BancoCTe.h"
#include "app/shell/TRelogio.h"
#include "cte/management/core/TCTE.h"
#include "cte/management/core/TCalculoIBSCBSCTe.h"
#include "cte/management/core/TGeracaoCTeSubstituto.h"
#include "platform/db/DbError.h"

namespace {

using cte::gestao::TGeracaoCTeSubstituto;

// Drives TGeracaoCTeSubstituto against a real database and reads the result back with plain SQL.
// SetUp stores one transmitted CT-e (`ref`) and five participants. A case then asks Recusa whether
// `ref` may be referred to (an empty string means yes), or calls Gerar, which returns the code of
// the new CT-e, or 0 when none was made. The boolean in both calls picks substitution (true) or
// value complement (false). The cases share the fixture's members and expect `ref` to hold number
// 41 in series 57, so a new CT-e there takes 42.
class SubstituicaoCTe : public ctetest::BancoCTe {
 protected:
  void SetUp() override {
    BancoCTe::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Gerar stamps the new CT-e with the program's clock, so the clock is fixed here for the issue
    // date to be compared as an exact text.
    app::TRelogio::Fixar(vx::TDateTime::Encode(2026, 3, 2, 14, 30, 0));
    rem = Participante("REMETENTE");
    exp = Participante("EXPEDIDOR");
    rec = Participante("RECEBEDOR");
    des = Participante("DESTINATARIO");
    out = Participante("OUTRO TOMADOR");
    // Comes after the participants, because Referenciado writes their codes into the row; before
    // that they are still 0. The taker type "Recebedor" differs from the participant in
    // codtomador, which is `out`, so a case can tell which of the two was used.
    ref = Referenciado(codSerie57, 41, "Recebedor");
  }
  // The name goes into the SQL text as it is, so it must not contain an apostrophe.
  int Participante(const std::string& nome) {
    return Id("insert into participante (razaossocialnome) values ('" + nome + "') returning codparticipante");
  }
  // A transmitted CT-e with every copied column set, values that must not be
  // copied, and rows of every sub-record.
  int Referenciado(int serie, int numero, const std::string& tomador, const std::string& status = "Transmitida") {
    // The amounts agree with each other: 1000 of freight plus 30 of other values gives 1030, and
    // 12 % of that is 123.6 of ICMS. The 30 is also the sum of the two cteoutrosvalores rows below
    // (20 + 10). The columns from cnf onwards hold values that must not reach the new CT-e;
    // vtotdfe is 999 and not 1030 so that a copied total would show.
    const int c = Id(
        "insert into cte (codmodeloserie, numerocte, datahoraemissao, rntrc, cst, aliquotaicms, outrosvalores, codcfop, "
        "codcidadeinicioprestacao, codcidadefimprestacao, tipomodal, tiposervico, finalidade, codtomador, codremetente, "
        "codexpeditor, codrecebedor, coddestinatario, tipotomador, tiporemetente, tipoexpeditor, tiporecebedor, "
        "tipodestinatario, valordacarga, valordacargaaverbacao, produtopredominante, outrascaracteristicas, "
        "tipodocumentos, valorcte, valortotal, valorreceber, valoribpt, reducao, baseicms, valoricms, creditopresumido, "
        "observacoesgerais, indicadordepagamento, cnf, vinss, xcaracad, qcarga, ibscbs_cclasstrib, vtotdfe) values (" +
        std::to_string(serie) + ", " + std::to_string(numero) + ", '2026-01-05 08:00', '12345678', '00', 12, 30, " +
        std::to_string(codCfop) + ", " + std::to_string(codSP) + ", " + std::to_string(codRJ) +
        ", 'Rodoviário', 'Normal', 'Normal', " + std::to_string(out) + ", " + std::to_string(rem) + ", " +
        std::to_string(exp) + ", " + std::to_string(rec) + ", " + std::to_string(des) + ", '" + tomador +
        "', 'Com Remetente', 'Com Expeditor', 'Com Recebedor', 'Com Destinatário', 5000, 5100, 'ROUPAS', 'FRAGIL', "
        "'NF-e', 1000, 1030, 1030, 33.5, 0, 1030, 123.6, 0, 'OBS GERAL', 'Pago', 12345678, 15, 'AUX', 7, "
        "'000001', 999) returning codcte");
    const std::string k = std::to_string(c);
    conn().ExecuteRaw("insert into cteoutrosvalores (codcte, descricao, valortotal) values (" + k + ", 'PEDAGIO', 20), (" +
                      k + ", 'DESCARGA', 10)");
    conn().ExecuteRaw("insert into qtdcargacet (codcte, unidade, tipomedida, quantidade) values (" + k +
                      ", 'KG', 'PESO BRUTO', 1500.5)");
    conn().ExecuteRaw(
        "insert into ctenf (codcte, serie, numero, dataemissao, cfop, modelo, numeroromaneio, numeropedido, "
        "dataentrega, baseicms, valoricms, basest, valorst, valorprodutos, valortotal, pesototal, pin, tipounidade, "
        "chaveacesso, tipooutrosdoc, descricao) values (" + k +
        ", '1', 77, '2026-01-04', 5102, 'NF-e', 'R1', 'P1', '2026-01-09', 1, 2, 3, 4, 5, 6, 7, '1234', 'UN', "
        "'35260112345678000195550010000000771000000770', 'Outros', 'DESC')");
    conn().ExecuteRaw("insert into obscte (codcte, tipo, xcampo, xtexto) values (" + k + ", 'Contribuinte', 'C', 'T')");
    conn().ExecuteRaw("insert into infodocanterior (codcte, codparticipante, chave) values (" + k + ", " +
                      std::to_string(exp) + ", '35260112345678000195570010000000011000000010')");
    conn().ExecuteRaw("insert into cte_percurso (codcte, ufper) values (" + k + ", 'MG')");
    conn().ExecuteRaw("insert into cte_seg (codcte, xseg) values (" + k + ", 'SEGURADORA')");
    // An empty status leaves the CT-e with no xmlcte row, which is how a CT-e that was never sent
    // looks to Recusa.
    if (!status.empty()) conn().ExecuteRaw("insert into xmlcte (codcte, status) values (" + k + ", '" + status + "')");
    return c;
  }
  // Reads the first column of the first row. No row and a null value both give "<null>", so a null
  // cannot be mistaken for an empty text.
  std::string Valor(const std::string& sql) {
    const auto r = conn().ExecuteRaw(sql);
    return r.rowCount() == 0 || r.field(0, 0).IsNull() ? "<null>" : r.field(0, 0).AsText();
  }
  long long Contar(const std::string& sql) { return conn().ExecuteRaw(sql).field(0, 0).AsInt64(); }
  // The rows of a sub-record table of a CT-e without their keys, in key order.
  std::string Linhas(const std::string& tabela, const std::string& colunas, int codcte) {
    // Relies on each sub-record table naming its key "cod" plus the table name. With no rows
    // string_agg yields null, so the result is "<null>". concat_ws leaves out null columns
    // together with their separator, so a null and an empty text give different results.
    return Valor("select string_agg(concat_ws('|', " + colunas + "), ';' order by cod" + tabela + ") from " + tabela +
                 " where codcte = " + std::to_string(codcte));
  }
  int rem = 0, exp = 0, rec = 0, des = 0, out = 0, ref = 0;
};

// Tries a CT-e without a status row, one in lower case, another status, and one with a trailing
// space. All must be refused for both kinds, so the comparison neither folds case nor trims.
TEST_F(SubstituicaoCTe, SoDeCTeTransmitidaComparacaoExata) {
  for (const std::string status : {"", "transmitida", "Cancelada", "Transmitida "}) {
    const int c = Referenciado(codSerie57, 50, "Remetente", status);
    EXPECT_EQ(TGeracaoCTeSubstituto::Recusa(c, true), "CT-e Substituído deve estar Transmitido!") << status;
    EXPECT_EQ(TGeracaoCTeSubstituto::Recusa(c, false), "CT-e Complementado deve estar Transmitido!") << status;
    conn().ExecuteRaw("delete from xmlcte where codcte = " + std::to_string(c));
    // The CT-e row stays, but giving up its number lets the next round insert number 50 in the
    // same series again.
    conn().ExecuteRaw("update cte set numerocte = 0 where codcte = " + std::to_string(c));
  }
  EXPECT_EQ(TGeracaoCTeSubstituto::Recusa(ref, true), "");
  EXPECT_EQ(TGeracaoCTeSubstituto::Recusa(ref, false), "");
}

// What blocks a second substitution is the status of the first one, not its mere existence. The
// same `ref` is asked about before and after that status is written.
TEST_F(SubstituicaoCTe, SubstituicaoTransmitidaImpedeOutraMasNaoOComplemento) {
  const int sub = TGeracaoCTeSubstituto::Gerar(ref, true, 1);
  ASSERT_GT(sub, 0);
  // Untransmitted substitutions do not count: several may exist.
  EXPECT_EQ(TGeracaoCTeSubstituto::Recusa(ref, true), "");
  // Stands for the sending of the substitution: the xmlcte row is all that changes between the two
  // answers.
  conn().ExecuteRaw("insert into xmlcte (codcte, status) values (" + std::to_string(sub) + ", 'Transmitida')");
  EXPECT_EQ(TGeracaoCTeSubstituto::Recusa(ref, true), "Já Existe CT-e de Substituição para o CT-e Informado!");
  EXPECT_EQ(TGeracaoCTeSubstituto::Recusa(ref, false), "");
}

// The complement is marked as transmitted first, so that the refusal comes from its purpose and
// not from a missing status. Complementing a complement remains allowed.
TEST_F(SubstituicaoCTe, ComplementoNaoPodeSerSubstituido) {
  const int comp = TGeracaoCTeSubstituto::Gerar(ref, false, 1);
  conn().ExecuteRaw("insert into xmlcte (codcte, status) values (" + std::to_string(comp) + ", 'Transmitida')");
  EXPECT_EQ(TGeracaoCTeSubstituto::Recusa(comp, true),
            "CT-e a Ser Substituído Deve Ter a Finalizada Normal Substituição!");
  EXPECT_EQ(TGeracaoCTeSubstituto::Recusa(comp, false), "");
}

// Compares the new row with `ref` in three groups: what Gerar sets itself, what it copies, and
// what it leaves at the column default. A column added to the copy belongs in the list below and
// in Referenciado with a value that is not its default, or the comparison proves nothing.
TEST_F(SubstituicaoCTe, NovoCTeCopiaColunasESubRegistros) {
  const int novo = TGeracaoCTeSubstituto::Gerar(ref, true, 1);
  ASSERT_GT(novo, 0);
  const std::string n = std::to_string(novo), r = std::to_string(ref);
  // The next number of the referenced CT-e's series, now, and the reference.
  EXPECT_EQ(Valor("select numerocte || '|' || datahoraemissao || '|' || finalidade || '|' || codctesubistituido || "
                  "'|' || codtomadororiginal from cte where codcte = " + n),
            "42|2026-03-02 14:30:00|Substituição|" + r + "|" + std::to_string(rec));
  const std::string copiadas =
      "codmodeloserie, rntrc, cst, aliquotaicms, outrosvalores, codcfop, codcidadeinicioprestacao, "
      "codcidadefimprestacao, tipomodal, tiposervico, codtomador, codremetente, codexpeditor, codrecebedor, "
      "coddestinatario, tipotomador, tiporemetente, tipoexpeditor, tiporecebedor, tipodestinatario, valordacarga, "
      "valordacargaaverbacao, produtopredominante, outrascaracteristicas, tipodocumentos, valorcte, valortotal, "
      "valorreceber, valoribpt, reducao, baseicms, valoricms, creditopresumido, observacoesgerais, "
      "indicadordepagamento";
  EXPECT_EQ(Valor("select concat_ws('|', " + copiadas + ") from cte where codcte = " + n),
            Valor("select concat_ws('|', " + copiadas + ") from cte where codcte = " + r));
  // What is not copied takes the column's default.
  EXPECT_EQ(Valor("select concat_ws('|', coalesce(cnf, 0), coalesce(vinss, 0), coalesce(xcaracad, '-'), "
                  "coalesce(qcarga, 0), coalesce(ibscbs_cclasstrib, '-'), coalesce(vtotdfe, 0)) from cte where codcte = " + n),
            "0|0.00||0|-|0");
  const std::vector<std::pair<std::string, std::string>> sub = {
      {"cteoutrosvalores", "descricao, valortotal"},
      {"qtdcargacet", "unidade, tipomedida, quantidade"},
      {"ctenf", "serie, numero, dataemissao, cfop, modelo, numeroromaneio, numeropedido, dataentrega, baseicms, "
                "valoricms, basest, valorst, valorprodutos, valortotal, pesototal, pin, tipounidade, chaveacesso, "
                "tipooutrosdoc, descricao"},
      {"obscte", "tipo, xcampo, xtexto"},
      {"infodocanterior", "codparticipante, chave"}};
  for (const auto& [tabela, colunas] : sub) {
    // Without this check two empty tables would compare as equal and the copy would pass untested.
    EXPECT_NE(Linhas(tabela, colunas, ref), "<null>") << tabela;
    EXPECT_EQ(Linhas(tabela, colunas, novo), Linhas(tabela, colunas, ref)) << tabela;
  }
  // Pins the order as well as the content: the new keys must rise in the order of the original
  // rows.
  EXPECT_EQ(Linhas("cteoutrosvalores", "descricao", novo), "PEDAGIO;DESCARGA");
  // Route and insurance rows stay with the referenced CT-e; its status too.
  EXPECT_EQ(Contar("select count(*) from cte_percurso where codcte = " + n), 0);
  EXPECT_EQ(Contar("select count(*) from cte_seg where codcte = " + n), 0);
  EXPECT_EQ(Contar("select count(*) from xmlcte where codcte = " + n), 0);
  EXPECT_EQ(Valor("select status from xmlcte where codcte = " + r), "Transmitida");
}

TEST_F(SubstituicaoCTe, TomadorOriginalPeloTipoDoTomador) {
  // The type text picks the participant. The last two entries show the fallback: a type in the
  // wrong case or an unknown one gives the sender. codtomador is `out` in each round, so simply
  // copying it would match in the "Outros" round alone.
  const std::vector<std::pair<std::string, int*>> casos = {{"Remetente", &rem},    {"Expeditor", &exp},
                                                           {"Recebedor", &rec},    {"Destinatário", &des},
                                                           {"Outros", &out},       {"destinatário", &rem},
                                                           {"Qualquer", &rem}};
  int numero = 100;  // apart by 10: each new CT-e takes the next number
  for (const auto& [tipo, esperado] : casos) {
    // Uses series 67, where `ref` takes no number. The first round stores 100 and generates 101,
    // the second stores 110 and generates 111, so no stored number meets a generated one.
    const int c = Referenciado(codSerie67, numero, tipo);
    numero += 10;
    const int novo = TGeracaoCTeSubstituto::Gerar(c, false, 1);
    EXPECT_EQ(Valor("select codtomadororiginal || '|' || finalidade from cte where codcte = " + std::to_string(novo)),
              std::to_string(*esperado) + "|Complemento de Valores")
        << tipo;
  }
}

// The third argument of Gerar counts only when the series has no numbered CT-e; number 0 is
// treated as not numbered.
TEST_F(SubstituicaoCTe, SerieVaziaUsaOPrimeiroNumeroDado) {
  // A referenced CT-e whose series has no numbered CT-e (as after a reset).
  conn().ExecuteRaw("update cte set numerocte = 0 where codcte = " + std::to_string(ref));
  // With neither a number in the series nor a first number given, Gerar returns 0 without throwing
  // and writes no row; the one CT-e counted next is `ref`.
  EXPECT_EQ(TGeracaoCTeSubstituto::Gerar(ref, true, 0), 0);
  EXPECT_EQ(Contar("select count(*) from cte"), 1);
  const int novo = TGeracaoCTeSubstituto::Gerar(ref, true, 900);
  EXPECT_EQ(Valor("select numerocte from cte where codcte = " + std::to_string(novo)), "900");
  // The series now holds 900, so the 5 is ignored and the next number is 901.
  EXPECT_EQ(Valor("select numerocte from cte where codcte = " + std::to_string(TGeracaoCTeSubstituto::Gerar(ref, false, 5))),
            "901");
}

TEST_F(SubstituicaoCTe, FalhaNaCopiaNaoDeixaCTeNemNumero) {
  // Living in pg_temp, the function belongs to this session's temporary schema. The trigger is
  // created after SetUp has stored the rows of `ref`, so it hits the copy and not the original.
  conn().ExecuteRaw("create function pg_temp.recusa() returns trigger language plpgsql as $$ begin "
                    "raise exception 'falha na cópia'; end $$");
  conn().ExecuteRaw("create trigger recusa before insert on obscte for each row execute function pg_temp.recusa()");
  EXPECT_THROW((void)TGeracaoCTeSubstituto::Gerar(ref, true, 1), platform::db::DbError);
  EXPECT_EQ(Contar("select count(*) from cte"), 1);
  // Looks for rows of any CT-e other than `ref`, which finds leftovers even though the code of the
  // failed CT-e is unknown.
  for (const char* t : {"cteoutrosvalores", "qtdcargacet", "ctenf", "obscte", "infodocanterior"})
    EXPECT_EQ(Contar(std::string("select count(*) from ") + t + " where codcte <> " + std::to_string(ref)), 0) << t;
  conn().ExecuteRaw("drop trigger recusa on obscte");
  const int novo = TGeracaoCTeSubstituto::Gerar(ref, true, 1);
  // The failed attempt did not use up a number: `ref` has 41 and the retry still gets 42.
  EXPECT_EQ(Valor("select numerocte from cte where codcte = " + std::to_string(novo)), "42");
}

// With the reform on, the new CT-e carries the model's classification, the
// totals of its own values and the IBS/CBS the entry form computes for them
// (TCalculoIBSCBSCTe, with the program's rule tables, no stand-in).
TEST_F(SubstituicaoCTe, ReformaLigadaClassificacaoDoModeloETotaisRecalculados) {
  TabelasReforma();
  conn().ExecuteRaw("update configuracao2 set ativaregrasreforma = true");
  // The defaults differ per model, so the result shows which was used: `a`, from series 57, takes
  // 200001 and `b`, from series 67, takes 000002.
  conn().ExecuteRaw("update configuracaocte set cclasstribpadraocte = '200001', cclasstribpadraocteos = '000002'");
  const int os = Referenciado(codSerie67, 7, "Remetente");
  const int a = TGeracaoCTeSubstituto::Gerar(ref, true, 1);
  const int b = TGeracaoCTeSubstituto::Gerar(os, false, 1);
  // The referenced CT-e's totals were 1030 too, but its vtotdfe (999) is not taken.
  EXPECT_EQ(Valor("select concat_ws('|', ibscbs_cclasstrib, valortotal, valorreceber, vtotdfe) from cte where codcte = " +
                  std::to_string(b)),
            "000002|1030|1030|1030.00");
  // 1030 at 0.1 % (IBS UF), 0.2 % (IBS Mun) and 0.9 % (CBS); 200001 takes 60 % off the IBS rates and 40 % off the CBS's.
  EXPECT_EQ(Valor("select concat_ws('|', ibscbs_cst, ibscbs_gibscbs_vbc, ibscbs_gibscbs_gibsuf_vibs, "
                  "ibscbs_gibscbs_gibsmun_vibs, ibscbs_gibscbs_vibs, ibscbs_gibscbs_gcbs_vcbs, "
                  "ibscbs_gibscbs_gtribregular_cstreg) from cte where codcte = " + std::to_string(a)),
            "200|1030.00|0.41|0.82|1.23|5.56|");
  // Here the rates apply in full: 1030 at 0.1 % is 1.03 and at 0.9 % is 9.27.
  EXPECT_EQ(Valor("select concat_ws('|', ibscbs_cst, ibscbs_gibscbs_gibsuf_vibs, ibscbs_gibscbs_gcbs_vcbs) from cte "
                  "where codcte = " + std::to_string(b)),
            "000|1.03|9.27");
  // Every column as the entry form's calculation gives it for the same total and classification.
  for (const auto& [codcte, classe] : {std::pair{a, "200001"}, std::pair{b, "000002"}})
    for (const auto& [coluna, valor] : cte::gestao::TCalculoIBSCBSCTe::Calcular(1030, classe)) {
      const auto r = conn().ExecuteRaw("select " + coluna + " from cte where codcte = " + std::to_string(codcte));
      const auto guardado = r.field(0, 0);
      // Stored at the column's scale (cents for amounts).
      if (const std::string* texto = valor.text())
        EXPECT_EQ(guardado.IsNull() ? "" : guardado.AsText(), *texto) << classe << " " << coluna;
      else
        EXPECT_NEAR(guardado.AsDouble(), *valor.get_if<double>(), 0.005) << classe << " " << coluna;
    }
  // Switch off: the totals are the referenced CT-e's and nothing is recomputed.
  conn().ExecuteRaw("update configuracao2 set ativaregrasreforma = false");
  const int c = TGeracaoCTeSubstituto::Gerar(ref, false, 1);
  EXPECT_EQ(Valor("select coalesce(ibscbs_cclasstrib, '-') || '|' || valortotal || '|' || valorreceber || '|' || "
                  "valoricms || '|' || coalesce(ibscbs_gibscbs_vibs, 0) from cte where codcte = " + std::to_string(c)),
            "-|1030|1030|123.6|0");
}

// With the reform on and the classification tables still empty (a new
// company), the new CT-e takes its classification and totals but no IBS/CBS:
// nothing is computed from tables that are not there, where the engine would
// have given 0,00 of a full taxation (the check before sending names it).
TEST_F(SubstituicaoCTe, ReformaSemTabelasNadaCalculado) {
  // Rules already read into this process-wide cache could outlive the truncate, so it is emptied
  // as well.
  tax::rt::TCacheRT::Instancia().Limpar();
  conn().ExecuteRaw("truncate rt_cst, rt_cclasstrib");
  conn().ExecuteRaw("update configuracao2 set ativaregrasreforma = true");
  conn().ExecuteRaw("update configuracaocte set cclasstribpadraocte = '000001'");
  for (const bool substituicao : {true, false}) {
    SCOPED_TRACE(substituicao ? "substituição" : "complemento");
    const int novo = TGeracaoCTeSubstituto::Gerar(ref, substituicao, 1);
    // The coalesce to 'nulo' tells an amount that was not computed from a computed zero, and keeps
    // concat_ws from dropping it. ibscbs_cst has no such guard: its empty place means an empty
    // text is stored.
    EXPECT_EQ(Valor("select concat_ws('|', ibscbs_cclasstrib, ibscbs_cst, valortotal, "
                    "coalesce(ibscbs_gibscbs_vbc::text, 'nulo'), coalesce(ibscbs_gibscbs_gibsuf_pibs::text, 'nulo'), "
                    "coalesce(ibscbs_gibscbs_vibs::text, 'nulo'), coalesce(ibscbs_gibscbs_gcbs_vcbs::text, 'nulo')) "
                    "from cte where codcte = " + std::to_string(novo)),
              "000001||1030|nulo|nulo|nulo|nulo");
  }
}

// A failure of the reform calculation (here its tables are gone) fails the
// whole generation: no CT-e and no number are left behind.
TEST_F(SubstituicaoCTe, FalhaDoCalculoDaReformaNaoDeixaCTe) {
  TabelasReforma();
  conn().ExecuteRaw("update configuracao2 set ativaregrasreforma = true");
  conn().ExecuteRaw("update configuracaocte set cclasstribpadraocte = '000001'");
  // Renamed and not dropped, so that the same table with its rows can come back for the second
  // attempt.
  conn().ExecuteRaw("alter table rt_cclasstrib rename to rt_cclasstrib_fora");
  const long long antes = Contar("select count(*) from cte");
  // Accepts any exception: what matters is that the error reaches the caller and the counts below
  // stay as they were.
  EXPECT_ANY_THROW((void)TGeracaoCTeSubstituto::Gerar(ref, true, 1));
  conn().ExecuteRaw("alter table rt_cclasstrib_fora rename to rt_cclasstrib");
  EXPECT_EQ(Contar("select count(*) from cte"), antes);
  // The number it would have taken is the next one still.
  const int novo = TGeracaoCTeSubstituto::Gerar(ref, true, 1);
  EXPECT_EQ(Valor("select numerocte from cte where codcte = " + std::to_string(novo)), "42");
}

}  // namespace
