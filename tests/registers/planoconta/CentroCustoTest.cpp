// The cost centres: their edit form with the duplicate description, their
// search (whose "Novo" opens the edit form) filling the account form's combo,
// and their lookup by description.
#include <gtest/gtest.h>

#include "../RegistroTeste.h"
#include "app/forms/TFCadastroRegistro.h"
#include "app/forms/TFPesquisaRegistro.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "platform/dataset/DataSet.h"
#include "registers/planoconta/TFuncoesModuloCentro_de_Custo.h"
#include "ui_TFCadastroPadrao.h"
#include "ui_TFPesquisaPadrao.h"

namespace {

using app::forms::TFCadastroRegistro;
using app::forms::TFPesquisaRegistro;
using app::kit::TDBEditC;
using app::kit::TDBLookupComboBoxC;
using registers::TFuncoesModuloCentro_de_Custo;
using namespace registrostest;

// Starts each test with no cost centres, so the keys and the order of the combo's items depend
// only on what the test inserts.
class CentroCusto : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    conn().ExecuteRaw("delete from centrocusto");
    Conduzir(TFuncoesModuloCentro_de_Custo::CriarDM());
  }
};

// Three steps nest here: the search is opened for the combo, its "Novo" opens the edit form, and
// the row saved there is chosen back in the search.
TEST_F(CentroCusto, NewFromTheSearchIsCheckedSavedAndChosenInTheCombo) {
  conn().ExecuteRaw("insert into centrocusto (codcentrocusto, descricao) values (7, 'Oficina')");
  // The explicit key 7 did not move the sequence. After setval the next key is 8, which the rest
  // of the test counts on.
  conn().ExecuteRaw("select setval('centrocusto_codcentrocusto_seq', 7)");
  TDBLookupComboBoxC combo;
  TFuncoesModuloCentro_de_Custo::Lista(combo);
  ASSERT_EQ(combo.count(), 1);
  acoes.push_back([&](QWidget& w) {
    auto& pesquisa = static_cast<TFPesquisaRegistro&>(w);
    EXPECT_EQ(pesquisa.windowTitle(), "Pesquisa Centro de Custo");
    EXPECT_EQ(pesquisa.DSPesquisa->DataSet()->FieldByName("datacadastro").AsString().size(), 10u) << "DD/MM/YYYY";
    Foto(pesquisa, "centrocusto-pesquisa");
    // Queued from inside the first action, just before the click on "Novo", so that it meets the
    // edit form and not the search.
    acoes.push_back([&](QWidget& c) {
      auto& f = static_cast<TFCadastroRegistro&>(c);
      EXPECT_EQ(f.windowTitle(), "Cadastro Centro de Custo");
      auto& descricao = Filho<TDBEditC>(f, "edDescricao");
      EXPECT_EQ(descricao.LimiteCaracteres(), 45);
      f.ui().BtnConfirmar->click();
      EXPECT_EQ(Mensagem(), "Descrição Não Informado");
      // The stored row reads "Oficina", so the refusal shows that the comparison ignores letter
      // case.
      Digitar(descricao, "OFICINA");
      f.ui().BtnConfirmar->click();
      EXPECT_EQ(Mensagem(), "Descrição OFICINA já Informado no Código 7");
      Digitar(descricao, "Administração 'Sede' 10%");
      Foto(f, "centrocusto-cadastro");
      f.ui().BtnConfirmar->click();
      EXPECT_FALSE(f.isVisible()) << Mensagem();
    });
    pesquisa.ui().BtnNovo->click();
    // The search must already offer the row saved a moment ago, without being reopened.
    ASSERT_TRUE(pesquisa.DSPesquisa->DataSet()->Locate("codcentrocusto", {platform::db::Value(std::int64_t{8})}));
    pesquisa.ui().BtnConfirma->click();
  });
  // Returns the chosen key; the combo must show the new row too, although it was filled before
  // that row existed.
  EXPECT_EQ(TFuncoesModuloCentro_de_Custo::Pesquisa(combo), 8);
  EXPECT_EQ(combo.currentText(), "Administração 'Sede' 10%");
  EXPECT_EQ(ItensDe(combo), (std::vector<std::string>{"Administração 'Sede' 10%", "Oficina"})) << "by description";
  // Exactly one entry: the two refused attempts left none, and neither did the row inserted by
  // SQL.
  EXPECT_EQ(Historico("modulo"), std::vector<std::string>{"Centro de Custo"});
}

}  // namespace
