// The tax-regime register over the program's own schema: reached only through
// the search of a regime combo, whose "Novo" and "Alterar" open the edit form;
// names compared ignoring case; the lookup in name order.
#include <gtest/gtest.h>

#include <memory>

#include "../RegistroTeste.h"
#include "app/forms/TFCadastroRegistro.h"
#include "app/forms/TFPesquisaRegistro.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBGridC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/MemDataSet.h"
#include "registers/regimetributario/TFuncoesModuloRegime_Tributario.h"
#include "ui_TFCadastroPadrao.h"
#include "ui_TFPesquisaPadrao.h"

namespace {

namespace db = platform::db;
using app::forms::TFCadastroRegistro;
using app::forms::TFPesquisaRegistro;
using app::kit::TDBEditC;
using app::kit::TDBLookupComboBoxC;
using registers::TFuncoesModuloRegime_Tributario;
using namespace registrostest;

// Works the regime register through a lookup combo bound to a one-row dataset in memory, so that a
// search's result can be checked in the combo, in the field and in the database. SetUp joins
// dataset, source and combo; each case then fills the combo with Lista and calls Pesquisa. The
// callbacks in acoes work the windows that open during that call, so they are pushed before it,
// and a nested one just before the click that opens its form.
class RegimeTributario : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    Conduzir(TFuncoesModuloRegime_Tributario::CriarDM());
    dados.AddColumn("codregime", db::FieldType::Integer);
    // One row with an empty value: the combo starts with no regime and has a record to write the
    // chosen code into.
    dados.AddRow({db::Value()});
    dados.Open();
    fonte.SetDataSet(&dados);
    caixa = std::make_unique<TDBLookupComboBoxC>();
    caixa->setDataField("codregime");
    caixa->SetDataSource(&fonte);
  }
  void TearDown() override {
    // The fixture's members outlive TearDown, so the combo is released here, before the base class
    // tears down and while the source and dataset it is bound to still exist.
    caixa.reset();
    RegistroTeste::TearDown();
  }
  // The issuing company's regime field and its combo (made once the application exists).
  platform::dataset::MemDataSet dados;
  app::kit::TDataSource fonte;
  std::unique_ptr<TDBLookupComboBoxC> caixa;
};

TEST_F(RegimeTributario, SearchOpensTheEditFormForNewAndChangedRegimes) {
  auto& combo = *caixa;
  // Read from the database instead of assumed, because the duplicate message quotes this code.
  const std::int64_t simples = Contagem("select codregime from regimetributario where nomeregime = 'Simples'");
  TFuncoesModuloRegime_Tributario::Lista(combo);
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFPesquisaRegistro&>(w);
    EXPECT_EQ(f.windowTitle(), "Pesquisa Regime_Tributário");
    EXPECT_EQ(f.DSPesquisa->DataSet()->RecordCount(), 3);
    Foto(f, "regime-pesquisa");
    acoes.push_back([&](QWidget& c) {
      auto& cadastro = static_cast<TFCadastroRegistro&>(c);
      EXPECT_EQ(cadastro.windowTitle(), "Cadastro Regime_Tributário");
      Digitar(Filho<TDBEditC>(cadastro, "edNome"), "simples");
      // The comma is the decimal separator: this is read back as 4.5 at the end, so it must also
      // survive the refused confirmation and the later renaming.
      Digitar(Filho<TDBEditC>(cadastro, "edAliquota"), "4,5");
      Foto(cadastro, "regime-cadastro-novo");
      cadastro.ui().BtnConfirmar->click();
      EXPECT_EQ(Mensagem(), "Regime Tributário simples já Informado no Código " + std::to_string(simples))
          << "names differing only in case are the same regime";
      // Contains the stored name "Simples" without being equal to it, so only whole names count as
      // duplicates. The same form is still open after the refusal.
      Digitar(Filho<TDBEditC>(cadastro, "edNome"), "Simples Nacional MEI");
      cadastro.ui().BtnConfirmar->click();
      EXPECT_FALSE(cadastro.isVisible()) << Mensagem();
    });
    f.ui().BtnNovo->click();
    EXPECT_EQ(f.DSPesquisa->DataSet()->RecordCount(), 4) << "the search shows the new regime";
    // The search must stand on the row just inserted, since BtnAlterar below edits the current
    // one.
    EXPECT_EQ(f.DSPesquisa->DataSet()->FieldByName("nomeregime").AsString(), "Simples Nacional MEI");
    acoes.push_back([&](QWidget& c) {
      auto& cadastro = static_cast<TFCadastroRegistro&>(c);
      auto& nome = Filho<TDBEditC>(cadastro, "edNome");
      EXPECT_EQ(nome.text(), "Simples Nacional MEI");
      Digitar(nome, "MEI");
      Foto(cadastro, "regime-cadastro-alterar");
      cadastro.ui().BtnConfirmar->click();
      EXPECT_FALSE(cadastro.isVisible()) << Mensagem();
    });
    f.ui().BtnAlterar->click();
    f.ui().BtnConfirma->click();
  });
  // The queued callbacks run inside this call, so the checks after it see the finished insert and
  // renaming.
  const std::int64_t mei = TFuncoesModuloRegime_Tributario::Pesquisa(combo);
  const auto r = conn().ExecuteRaw("select codregime, aliquota from regimetributario where nomeregime = 'MEI'");
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_EQ(mei, r.field(0, 0).AsInt64()) << "the search returns the regime it stands on";
  EXPECT_DOUBLE_EQ(r.field(0, 1).AsDouble(), 4.5);
  EXPECT_EQ(dados.FieldByName("codregime").AsInteger(), mei) << "the combo's field took it";
  EXPECT_EQ(combo.currentText(), "MEI");
  // Two entries for three confirmations: the refused duplicate leaves no history.
  EXPECT_EQ(Historico(), (std::vector<std::string>{"Inserção", "Alteração"}));
  EXPECT_EQ(Historico("modulo")[0], "Regime_Tributário");
  EXPECT_EQ(Historico("tabelabanco")[0], "regimetributario");
}

TEST_F(RegimeTributario, LookupListsTheRegimesByNameWhateverTheStoredOrder) {
  auto& combo = *caixa;
  // Added out of name order and after the three regimes already there, so a list in stored order
  // would fail the comparison below.
  conn().ExecuteRaw("insert into regimetributario (nomeregime) values ('Zona Franca'), ('Arbitrado'), ('MEI')");
  TFuncoesModuloRegime_Tributario::Lista(combo);
  std::vector<std::string> itens;
  for (int i = 0; i < combo.count(); ++i) itens.push_back(combo.itemText(i).toStdString());
  EXPECT_EQ(itens, (std::vector<std::string>{"Arbitrado", "Lucro Presumido", "Lucro Real", "MEI", "Simples",
                                             "Zona Franca"}));
  EXPECT_TRUE(combo.isEnabled());
  dados.Post();
  dados.FieldByName("codregime").setReadOnly(true);
  // Lista is called again after the field turns read-only, and the combo must then be disabled.
  TFuncoesModuloRegime_Tributario::Lista(combo);
  EXPECT_FALSE(combo.isEnabled());
  // No callback is queued for this call, and 0 stands for no regime chosen.
  EXPECT_EQ(TFuncoesModuloRegime_Tributario::Pesquisa(combo), 0);
  EXPECT_TRUE(janelas.empty()) << "a read-only field opens no search";
}

}  // namespace
