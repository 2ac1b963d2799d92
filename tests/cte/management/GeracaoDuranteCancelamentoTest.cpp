// A substitution or complement CT-e generated from a CT-e another station is
// cancelling: station A a process of its own sending the cancellation to the
// local authority (which holds its reply while B acts), station B this process
// on its own connection, several runs. B's generation, while A waits for the
// reply or after it, is refused and stores nothing: no CT-e, no sub-record, no
// number taken. From a CT-e nobody holds it still works.
#include <string>

#include "EstacoesTransmissao.h"
#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TGeracaoCTeSubstituto.h"
#include "cte/management/core/TNumeracaoCTe.h"
#include "cte/management/core/TTravaCTe.h"

namespace {

using namespace ctetest;
using cte::gestao::EvxCTe;
using cte::gestao::TGeracaoCTeSubstituto;
using cte::gestao::TNumeracaoCTe;
using cte::gestao::TTravaCTe;
using cte::gestao::TvxCTe;

constexpr int kRodadas = 4;
constexpr const char* kJustificativa = "Valor do frete digitado errado";

struct Caso {
  const char* nome;
  bool substituicao;
  bool duranteAResposta;
};

class GeracaoDuranteCancelamento : public EstacoesTransmissao, public ::testing::WithParamInterface<Caso> {
 protected:
  // B's generation; the refusal's text, or "" when a CT-e was stored.
  std::string Gerar(int original) {
    try {
      return TGeracaoCTeSubstituto::Gerar(original, GetParam().substituicao, 1) > 0 ? "" : "(nada gerado)";
    } catch (const EvxCTe& e) {
      return e.what();
    }
  }
  // Every CT-e and sub-record row there is, to see that a refusal wrote none.
  std::string Linhas() {
    std::string r;
    for (const char* t : {"cte", "cteoutrosvalores", "qtdcargacet", "ctenf", "obscte", "infodocanterior"})
      r += std::string(t) + "=" + std::to_string(Contar(std::string("select count(*) from ") + t)) + " ";
    return r;
  }
};

TEST_P(GeracaoDuranteCancelamento, RecusadaENadaGravado) {
  const Caso caso = GetParam();
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    const int numero = 8000 + rodada * 10;
    const int original = CTeRodoviario(numero);
    conn().ExecuteRaw("insert into obscte (codcte, tipo, xcampo, xtexto) values (" + std::to_string(original) +
                      ", 'Contribuinte', 'C', 'T')");
    std::string msg;
    ASSERT_TRUE(Servico()->Transmitir(original, msg)) << msg;
    // B checked the CT-e before A began: nothing refused it then.
    ASSERT_EQ(TGeracaoCTeSubstituto::Recusa(original, caso.substituicao), "");
    const std::string antes = Linhas();
    const int32_t ultimo = TNumeracaoCTe::UltimoNumero(conn(), codSerie57);

    const auto [ra, recusa] = DuranteOuDepois(
        caso.duranteAResposta, original, [&] { return Gerar(original); },
        [](TvxCTe& s, int c, std::string& m) { return s.Cancelar(c, kJustificativa, m); });
    ASSERT_TRUE(ra.ok) << ra.mensagem;
    EXPECT_EQ(Xml(original).status, "Cancelada");
    if (caso.duranteAResposta)
      EXPECT_EQ(recusa, TTravaCTe::MensagemOcupado(numero, cte::gestao::TAtividadeCTe::Transmissao));
    else
      EXPECT_EQ(recusa, caso.substituicao ? "CT-e Substituído deve estar Transmitido!"
                                          : "CT-e Complementado deve estar Transmitido!");
    EXPECT_EQ(Linhas(), antes);
    EXPECT_EQ(Contar("select count(*) from cte where codctesubistituido = " + std::to_string(original)), 0);
    EXPECT_EQ(TNumeracaoCTe::UltimoNumero(conn(), codSerie57), ultimo);
  }
}

// While A cancels one CT-e, B's substitute of another (authorised, held by
// nobody) is stored whole with the series' next number, its sub-records copied.
TEST_P(GeracaoDuranteCancelamento, DeOutroCTeGeraNormalmente) {
  const Caso caso = GetParam();
  const int cancelado = CTeRodoviario(8500);
  const int outro = CTeRodoviario(8501);
  std::string msg;
  ASSERT_TRUE(Servico()->Transmitir(cancelado, msg)) << msg;
  ASSERT_TRUE(Servico()->Transmitir(outro, msg)) << msg;
  int novo = 0;
  const auto [ra, recusa] = DuranteOuDepois(
      caso.duranteAResposta, cancelado,
      [&] {
        novo = TGeracaoCTeSubstituto::Gerar(outro, caso.substituicao, 1);
        return std::string();
      },
      [](TvxCTe& s, int c, std::string& m) { return s.Cancelar(c, kJustificativa, m); });
  ASSERT_TRUE(ra.ok) << ra.mensagem;
  ASSERT_GT(novo, 0);
  const std::string n = std::to_string(novo);
  EXPECT_EQ(Coluna(novo, "numerocte"), "8502");
  EXPECT_EQ(Coluna(novo, "codctesubistituido"), std::to_string(outro));
  EXPECT_EQ(Coluna(novo, "finalidade"), caso.substituicao ? TGeracaoCTeSubstituto::kSubstituicao
                                                          : TGeracaoCTeSubstituto::kComplemento);
  EXPECT_EQ(Contar("select count(*) from qtdcargacet where codcte = " + n), 1);
  EXPECT_EQ(Xml(outro).status, "Transmitida");
  // The generation held the CT-e only while it ran.
  EXPECT_EQ(Contar("select count(*) from " + TravasDoCTe(outro)), 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, GeracaoDuranteCancelamento,
                         ::testing::Values(Caso{"substituicao_durante_a_resposta", true, true},
                                           Caso{"substituicao_depois_da_resposta", true, false},
                                           Caso{"complemento_durante_a_resposta", false, true},
                                           Caso{"complemento_depois_da_resposta", false, false}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
