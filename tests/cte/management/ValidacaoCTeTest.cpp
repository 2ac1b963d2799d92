// The checks before a transmission: each rule alone on an otherwise sound CT-e,
// the amounts with and without value components, and what reaches the caller.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DocumentoBase.h"
#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TvxCTe.h"
#include "tax/rt/TCacheRT.h"

using namespace cte::gestao;

namespace {

class ValidacaoCTe : public ctetest::DocumentoBase {
 protected:
  // A CT-e every rule accepts, with the columns given over it.
  int CTe(const std::map<std::string, std::string>& colunas = {}) {
    std::map<std::string, std::string> c = {{"tiposervico", "'Normal'"}, {"tipotomador", "'Remetente'"},
                                            {"tipomodal", "'Rodoviário'"}, {"tiporemetente", "'Com Remetente'"},
                                            {"tipodestinatario", "'Com Destinatário'"},
                                            {"numerocte", std::to_string(++numero)}};
    for (const auto& [k, v] : colunas) c[k] = v;
    return NovoCTe(c);
  }
  std::vector<std::string> Erros(int codcte) {
    TvxCTe s(0, false);
    std::vector<std::string> erros, avisos{"antigo"};
    const bool ok = s.ValidarCTeAntesTransmissao(codcte, erros, avisos);
    EXPECT_EQ(ok, erros.empty());
    EXPECT_TRUE(avisos.empty()) << "no rule warns, and the list comes back emptied";
    return erros;
  }
  std::string ErrosValores(int codcte, bool* ok = nullptr) {
    TvxCTe s(0, false);
    std::string erros = "antigo";
    const bool r = s.ValidarValoresCTe(codcte, erros);
    if (ok) *ok = r;
    EXPECT_EQ(r, erros.empty());
    return erros;
  }
  void Componente(int codcte, const std::string& valor) {
    Inserir("cteoutrosvalores", codcte, "descricao, valortotal", "'FRETE', " + valor);
  }
  int numero = 1000;
};

TEST_F(ValidacaoCTe, UmCTeCorretoPassa) { EXPECT_EQ(Erros(CTe()), std::vector<std::string>{}); }

TEST_F(ValidacaoCTe, CadaRegraSozinha) {
  struct Caso {
    std::map<std::string, std::string> colunas;
    std::vector<std::string> erros;
  };
  const std::vector<Caso> casos = {
      {{{"codmodeloserie", "null"}}, {"Modelo/série do CT-e não definido."}},
      {{{"numerocte", "0"}}, {"Número do CT-e inválido."}},
      {{{"numerocte", "-3"}}, {"Número do CT-e inválido."}},
      {{{"codcidadeinicioprestacao", "null"}}, {"Cidade de início da prestação não definida."}},
      {{{"codcidadefimprestacao", "null"}}, {"Cidade de fim da prestação não definida."}},
      {{{"codcfop", "null"}}, {"CFOP não definido."}},
      {{{"tiposervico", "'  '"}}, {"Tipo de serviço não definido."}},
      // An empty taker kind says only that, whatever the taker.
      {{{"tipotomador", "''"}}, {"Tipo de tomador não definido."}},
      {{{"tipotomador", "'OUTROS'"}}, {"Tipo de tomador = \"Outros\" exige cadastro do tomador."}},
      {{{"tipotomador", "'Outros'"}, {"codtomador", "0"}}, {"Tipo de tomador = \"Outros\" exige cadastro do tomador."}},
      {{{"codremetente", "null"}}, {"Remetente marcado como \"Com Remetente\" mas não cadastrado."}},
      {{{"codremetente", "null"}, {"tiporemetente", "'Sem Remetente'"}}, {}},
      {{{"coddestinatario", "null"}}, {"Destinatário marcado como \"Com Destinatário\" mas não cadastrado."}},
      {{{"coddestinatario", "null"}, {"tipodestinatario", "'Sem Destinatário'"}}, {}},
      // The RNTRC as the authority takes it: digits, a leading zero dropped.
      {{{"rntrc", "'012345678'"}}, {}},
      {{{"rntrc", "'12345678'"}}, {}},
      {{{"rntrc", "'1234567'"}}, {"RNTRC inválido (deve ter 8 dígitos numéricos)."}},
      {{{"rntrc", "''"}}, {"RNTRC inválido (deve ter 8 dígitos numéricos)."}},
      {{{"rntrc", "null"}, {"tipomodal", "'Rodoviario'"}}, {"RNTRC inválido (deve ter 8 dígitos numéricos)."}},
      {{{"rntrc", "null"}, {"tipomodal", "'Aéreo'"}}, {}},
      // A CT-e OS has no sender, recipient or RNTRC: what model 57's defaults say is not asked of it.
      {{{"rntrc", "'1234567'"}, {"codmodeloserie", std::to_string(codSerie67)}}, {}},
      {{{"rntrc", "null"}, {"codremetente", "null"}, {"coddestinatario", "null"}, {"codmodeloserie", std::to_string(codSerie67)}},
       {}},
      {{{"valortotal", "0"}},
       {"Valores inconsistentes: \r\n- Valor total da prestação (vTPrest) deve ser maior que zero.\r\n"}},
  };
  for (const auto& c : casos) {
    std::string nome;
    for (const auto& [k, v] : c.colunas) nome += k + "=" + v + " ";
    EXPECT_EQ(Erros(CTe(c.colunas)), c.erros) << nome;
  }
}

TEST_F(ValidacaoCTe, VariosErrosNaOrdemDasRegras) {
  const int cod = CTe({{"codcfop", "null"}, {"numerocte", "0"}, {"tiposervico", "null"}, {"rntrc", "'1'"},
                       {"valorreceber", "-1"}, {"valoricms", "-2"}});
  EXPECT_EQ(Erros(cod), (std::vector<std::string>{
                            "Número do CT-e inválido.", "CFOP não definido.", "Tipo de serviço não definido.",
                            "RNTRC inválido (deve ter 8 dígitos numéricos).",
                            "Valores inconsistentes: \r\n- Valor a receber não pode ser negativo.\r\n- Valor do ICMS "
                            "não pode ser negativo.\r\n"}));
}

TEST_F(ValidacaoCTe, ClassificacaoTributariaSoComRegrasDaReforma) {
  TabelasReforma();
  const int cod = CTe({{"ibscbs_cclasstrib", "'  '"}});
  EXPECT_EQ(Erros(cod), std::vector<std::string>{}) << "reform rules off: a blank classification is accepted";
  conn().ExecuteRaw("update configuracao2 set ativaregrasreforma = true");
  EXPECT_EQ(Erros(cod), std::vector<std::string>{"Classificação Tributária do IBS/CBS (cClassTrib) não informada."});
  EXPECT_EQ(Erros(CTe({{"ibscbs_cclasstrib", "'000001'"}, {"ibscbs_cst", "'000'"}})), std::vector<std::string>{});
}

// With the reform rules on, a classification the reform tables do not hold (a
// new company before "Atualizar Tabelas Oficiais"), or whose CST they do not
// hold, would go out as a full taxation at 0 %: the check names it and the
// command; so does a CT-e whose values were stored before the tables came.
TEST_F(ValidacaoCTe, ReformaSemAsTabelasDaClassificacao) {
  const std::string comando = "Configurações > Fiscais > Reforma Tributária > Atualizar Tabelas Oficiais";
  const std::string fora = " não está nas tabelas da Reforma Tributária: baixe-as em " + comando + ".";
  const std::string semCalculo =
      "IBS/CBS da Classificação Tributária 000001 não calculado (o CT-e foi gravado sem as tabelas da Reforma "
      "Tributária): abra o CT-e e grave-o novamente.";
  struct Caso {
    const char* nome;
    const char* tabelas;  // SQL over the filled tables; nullptr leaves them empty
    std::string cst;      // ibscbs_cst as stored
    std::vector<std::string> erros;
  };
  const std::vector<Caso> casos = {
      {"new company, empty tables", nullptr, "''", {"Classificação Tributária 000001" + fora}},
      {"the classification's CST missing", "delete from rt_cst where cst = '000'", "'000'",
       {"CST 000 da Classificação Tributária 000001" + fora}},
      {"tables there, values stored before them", "select 1", "''", {semCalculo}},
      {"tables there, values stored before them (null)", "select 1", "null", {semCalculo}},
      {"computed from the tables", "select 1", "'000'", {}},
  };
  conn().ExecuteRaw("update configuracao2 set ativaregrasreforma = true");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    tax::rt::TCacheRT::Instancia().Limpar();
    conn().ExecuteRaw("truncate rt_cst, rt_cclasstrib");
    if (c.tabelas != nullptr) {
      ctetest::PreencherTabelasReforma(conn());
      conn().ExecuteRaw(c.tabelas);
    }
    EXPECT_EQ(Erros(CTe({{"ibscbs_cclasstrib", "'000001'"}, {"ibscbs_cst", c.cst}})), c.erros);
  }
  // The rules off: the tables are not asked for.
  conn().ExecuteRaw("update configuracao2 set ativaregrasreforma = false");
  conn().ExecuteRaw("truncate rt_cst, rt_cclasstrib");
  tax::rt::TCacheRT::Instancia().Limpar();
  EXPECT_EQ(Erros(CTe({{"ibscbs_cclasstrib", "'000001'"}, {"ibscbs_cst", "''"}})), std::vector<std::string>{});
}

TEST_F(ValidacaoCTe, Valores) {
  struct Caso {
    std::map<std::string, std::string> colunas;
    std::string erros;
  };
  const std::vector<Caso> casos = {
      {{}, ""},
      {{{"valortotal", "0"}}, "- Valor total da prestação (vTPrest) deve ser maior que zero.\r\n"},
      {{{"valortotal", "-10"}}, "- Valor total da prestação (vTPrest) deve ser maior que zero.\r\n"},
      {{{"valorreceber", "0"}}, ""},
      {{{"valorreceber", "-0.01"}}, "- Valor a receber não pode ser negativo.\r\n"},
      {{{"baseicms", "-1"}}, "- Base de cálculo do ICMS não pode ser negativa.\r\n"},
      {{{"valoricms", "-1"}}, "- Valor do ICMS não pode ser negativo.\r\n"},
      {{{"valortotal", "0"}, {"valorreceber", "-1"}, {"baseicms", "-1"}, {"valoricms", "-1"}},
       "- Valor total da prestação (vTPrest) deve ser maior que zero.\r\n- Valor a receber não pode ser "
       "negativo.\r\n- Base de cálculo do ICMS não pode ser negativa.\r\n- Valor do ICMS não pode ser negativo.\r\n"},
  };
  for (const auto& c : casos) {
    std::string nome;
    for (const auto& [k, v] : c.colunas) nome += k + "=" + v + " ";
    EXPECT_EQ(ErrosValores(CTe(c.colunas)), c.erros) << nome;
  }
}

// The total is "Valor CTE" plus the components, as the entry form makes it:
// components alone (with "Valor CTE" 0) or a freight value with a toll.
TEST_F(ValidacaoCTe, SomaDosComponentes) {
  struct Caso {
    std::string valorcte, total;
    std::vector<std::string> componentes;
    std::string erros;
  };
  const std::vector<Caso> casos = {
      {"0", "100", {}, ""},  // no components: the sum rule is skipped
      {"0", "100", {"100.005"}, ""},
      {"0", "100", {"60", "40.01"}, ""},  // a difference of exactly one cent passes
      {"0", "100", {"99.99"}, ""},
      {"0", "100", {"100.02"}, "- Soma dos componentes (100,02) difere do valor total da prestação (100,00).\r\n"},
      {"0", "100", {"60", "30"}, "- Soma dos componentes (90,00) difere do valor total da prestação (100,00).\r\n"},
      {"0", "100", {"0"}, "- Soma dos componentes (0,00) difere do valor total da prestação (100,00).\r\n"},
      // "Valor CTE" 1000 with a toll and a risk fee.
      {"1000", "1049.99", {"35.50", "14.49"}, ""},
      {"1000", "1100", {"35.50", "14.49"},
       "- Soma dos componentes (1049,99) difere do valor total da prestação (1100,00).\r\n"},
      // The components alone no longer stand for the total beside a freight value.
      {"1000", "49.99", {"35.50", "14.49"},
       "- Soma dos componentes (1049,99) difere do valor total da prestação (49,99).\r\n"},
  };
  for (const auto& c : casos) {
    const int cod = CTe({{"valorcte", c.valorcte}, {"valortotal", c.total}, {"valorreceber", c.total}});
    std::string nome = c.valorcte + ": ";
    for (const auto& v : c.componentes) {
      Componente(cod, v);
      nome += v + " ";
    }
    EXPECT_EQ(ErrosValores(cod), c.erros) << nome;
  }
}

// An ICMS the entry form would not store is not sent: a taxed CST at 0 % (a
// new company's configuration without a rate), out of range, or a value that
// is not base × the rate the document writes.
TEST_F(ValidacaoCTe, ICMS) {
  struct Caso {
    std::map<std::string, std::string> colunas;
    std::string erros;
  };
  const std::string normal = "'00 - Tributação Normal ICMS'", st = "'60 - ICMS Cobrado por Substituição Tributária'";
  const std::vector<Caso> casos = {
      {{{"aliquotaicms", "0"}, {"valoricms", "0"}}, "- % ICMS Não Informado.\r\n"},
      {{{"aliquotaicms", "null"}, {"valoricms", "0"}}, "- % ICMS Não Informado.\r\n"},
      {{{"aliquotaicms", "150"}, {"valoricms", "2250"}}, "- % ICMS deve estar entre 0,01 e 100,00.\r\n"},
      {{{"aliquotaicms", "12.345"}, {"baseicms", "1000"}, {"valoricms", "123.45"}},
       "- Valor ICMS (123,45) não confere com Base ICMS × % ICMS (123,50).\r\n"},
      {{{"aliquotaicms", "12.345"}, {"baseicms", "1000"}, {"valoricms", "123.5"}}, ""},
      {{{"cst", "'20 - Tributação Com BC Reduzida do ICMS'"}, {"reducao", "100"}, {"baseicms", "0"}, {"valoricms", "0"}},
       "- % Redução deve estar entre 0,00 e 99,99.\r\n"},
      {{{"cst", st}, {"baseicms", "1000"}, {"aliquotaicms", "12"}, {"valoricms", "120"}}, ""},
      // A taxed CST on a base of nothing: CST 60 with nothing typed, a Simples
      // company's CST 00, as the form stored them before.
      {{{"cst", st}, {"baseicms", "0"}, {"aliquotaicms", "12"}, {"valoricms", "120"}}, "- Base ICMS Não Informado.\r\n"},
      {{{"cst", st}, {"baseicms", "0"}, {"aliquotaicms", "12"}, {"valoricms", "0"}}, "- Base ICMS Não Informado.\r\n"},
      {{{"baseicms", "0"}, {"aliquotaicms", "12"}, {"valoricms", "0"}}, "- Base ICMS Não Informado.\r\n"},
      // A base of fractions of a cent goes out as its cents: the value is their tax.
      {{{"valorcte", "100.455"}, {"valortotal", "100.455"}, {"baseicms", "100.455"}, {"aliquotaicms", "12"},
        {"valoricms", "12.05"}},
       "- Valor ICMS (12,05) não confere com Base ICMS × % ICMS (12,06).\r\n"},
      // Without ICMS nothing of it is asked.
      {{{"cst", "'40 - ICMS Isenção'"}, {"aliquotaicms", "0"}, {"baseicms", "0"}, {"valoricms", "0"}}, ""},
  };
  for (const auto& c : casos) {
    std::string nome;
    for (const auto& [k, v] : c.colunas) nome += k + "=" + v + " ";
    EXPECT_EQ(ErrosValores(CTe(c.colunas)), c.erros) << nome;
  }
  EXPECT_EQ(Erros(CTe({{"cst", normal}, {"aliquotaicms", "0"}, {"valoricms", "0"}})),
            std::vector<std::string>{"Valores inconsistentes: \r\n- % ICMS Não Informado.\r\n"});
}

TEST_F(ValidacaoCTe, CTeInexistenteChegaAoChamador) {
  TvxCTe s(0, false);
  std::vector<std::string> erros, avisos;
  std::string texto;
  try {
    (void)s.ValidarCTeAntesTransmissao(987, erros, avisos);
    ADD_FAILURE() << "no exception";
  } catch (const EvxCTe& e) {
    EXPECT_STREQ(e.what(), "CT-e 987 não encontrado.");
  }
  EXPECT_THROW((void)s.ValidarValoresCTe(987, texto), EvxCTe);
}

TEST_F(ValidacaoCTe, AsVerificacoesNaoMudamNada) {
  const int cod = CTe({{"numerocte", "0"}});
  const std::string antes = conn().ExecuteRaw("select cte::text from cte where codcte = " + std::to_string(cod))
                                .field(0, 0).AsText();
  (void)Erros(cod);
  EXPECT_EQ(conn().ExecuteRaw("select cte::text from cte where codcte = " + std::to_string(cod)).field(0, 0).AsText(),
            antes);
  EXPECT_EQ(conn().ExecuteRaw("select count(*) from xmlcte").field(0, 0).AsInt32(), 0);
}

}  // namespace
