// "Gerar CT-e de Substituição" and "Gerar CT-e de Complemento de Valores" of
// the CT-e list: the question, the refusals, and the new CT-e opened in the
// entry form with the list on it.
#include "ListaCTeBase.h"
#include "cte/management/forms/TSubstituicaoCTe.h"
#include "platform/dataset/Query.h"

namespace {

using namespace ctelista;
using cte::gestao::telas::TSubstituicaoCTe;

class SubstituicaoCTeForm : public ListaCTeBase {
 protected:
  void SetUp() override {
    ListaCTeBase::SetUp();
    if (HasFatalFailure()) return;
    lista = std::make_unique<platform::dataset::Query>(app::GetConn());
    lista->SetSQL("select c.codcte, c.numerocte from cte c order by c.codcte");
  }
  void Posicionar(int codcte) {
    if (lista->Active()) lista->Refresh();
    else lista->Open();
    ASSERT_TRUE(lista->Locate("codcte", {db::Value(codcte)}));
  }
  std::unique_ptr<platform::dataset::Query> lista;
};

TEST_F(SubstituicaoCTeForm, NovoCTeAbertoNoCadastro) {
  const int ref = Cte(41, "2026-02-01 10:00:00");
  Xml(ref, "Transmitida");
  Posicionar(ref);
  programa.alerta.Responder(true);
  acoes.push_back([&](QWidget& w) {
    // The entry form's row is the new CT-e, numbered and referring to the old one.
    EXPECT_EQ(lista->FieldByName("numerocte").AsInteger(), 42);
    registrostest::Foto(w, "cte_substituicao");
  });
  TSubstituicaoCTe::GerarCTeSubstitutoComplementar("57", lista.get(), true);
  EXPECT_EQ(Mensagem(), "Deseja Gerar um CT-e de Substituição Para o CT-e Selecionado?");
  EXPECT_EQ(modelos, std::vector<std::string>{"57"});
  EXPECT_EQ(Contagem("select count(*) from cte where numerocte = 42 and codctesubistituido = " + std::to_string(ref) +
                     " and finalidade = 'Substituição'"),
            1);
}

TEST_F(SubstituicaoCTeForm, PerguntaERecusas) {
  const int ref = Cte(41, "2026-02-01 10:00:00");
  Xml(ref, "transmitida");
  Posicionar(ref);
  programa.alerta.Responder(false);
  TSubstituicaoCTe::GerarCTeSubstitutoComplementar("57", lista.get(), false);
  EXPECT_EQ(Mensagem(), "Deseja Gerar um CT-e de Complemento de Valores Para o CT-e Selecionado?");
  programa.alerta.Responder(true);
  TSubstituicaoCTe::GerarCTeSubstitutoComplementar("57", lista.get(), false);
  EXPECT_EQ(Mensagem(), "CT-e Complementado deve estar Transmitido!");
  EXPECT_EQ(Contagem("select count(*) from cte"), 1);
  EXPECT_TRUE(modelos.empty());
}

}  // namespace
