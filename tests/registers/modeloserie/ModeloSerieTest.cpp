// The model-and-series register over the program's own schema: its list,
// edit, search and history forms, a new series starting at number 1, the
// refusal of a second row of one model and series number, and the series
// lookup with its empty entry and its client filter.
#include <gtest/gtest.h>

#include "../RegistroTeste.h"
#include "app/forms/TFCadastroRegistro.h"
#include "app/forms/TFHistoricoPadrao.h"
#include "app/forms/TFListaRegistro.h"
#include "app/forms/TFPesquisaRegistro.h"
#include "app/kit/TDBCheckBoxC.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBGridC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "registers/modeloserie/TFuncoesModuloModelo_Serie.h"
#include "ui_TFCadastroPadrao.h"
#include "ui_TFHistoricoPadrao.h"
#include "ui_TFListaPadrao.h"
#include "ui_TFPesquisaPadrao.h"

namespace {

namespace db = platform::db;
using app::forms::TFCadastroRegistro;
using app::forms::TFHistoricoPadrao;
using app::forms::TFListaRegistro;
using app::forms::TFPesquisaRegistro;
using app::kit::TDBCheckBoxC;
using app::kit::TDBEditC;
using app::kit::TDBLookupComboBoxC;
using registers::TFuncoesModuloModelo_Serie;
using namespace registrostest;

// The tests share one pattern: a lambda is queued in acoes before the call that opens a form,
// receives that form as its QWidget, and works it before the call returns. What a lambda captures
// by reference is therefore still alive when it runs. The table starts each test empty.
class ModeloSerie : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    // Emptied so that exact counts hold later, such as the single row after one insert and the
    // four entries of the lookup.
    conn().ExecuteRaw("delete from modeloserie");
    Conduzir(TFuncoesModuloModelo_Serie::CriarDM());
  }
  // Fills and confirms the open edit form.
  static void Preencher(QWidget& f, const char* modelo, const char* serie, const char* subserie = nullptr) {
    // The click on BtnConfirmar is left to the caller, which can clear the alerts between typing
    // and confirming.
    Digitar(Filho<TDBEditC>(f, "edModelo"), modelo);
    Digitar(Filho<TDBEditC>(f, "edSerie"), serie);
    // A null subserie leaves the edit untouched, which is how the first test reaches the column's
    // blank default.
    if (subserie != nullptr) Digitar(Filho<TDBEditC>(f, "edSubserie"), subserie);
  }
  // Gives the entries in display order, so one comparison checks both the texts and their sorting.
  std::vector<std::string> Itens(const TDBLookupComboBoxC& combo) {
    std::vector<std::string> r;
    for (int i = 0; i < combo.count(); ++i) r.push_back(combo.itemText(i).toStdString());
    return r;
  }
};

TEST_F(ModeloSerie, NewSeriesStartsAtOne) {
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    EXPECT_EQ(f.windowTitle(), "Cadastro Modelo Série");
    auto& numero = Filho<TDBEditC>(f, "edNumero");
    EXPECT_EQ(numero.text(), "1") << "a new series starts at number 1";
    EXPECT_FALSE(Filho<TDBCheckBoxC>(f, "ckNotaManual").isChecked());
    // Confirmed while model and series are both empty: the model is the one reported, and the form
    // stays open to be filled in below.
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(Mensagem(), "Modelo Não Informado");
    Foto(f, "modeloserie-cadastro-novo");
    Preencher(f, "57", "1");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  // Everything queued above runs inside this call; the form is already closed when it returns.
  ASSERT_TRUE(TFuncoesModuloModelo_Serie::Novo(nullptr));
  // Read back from the table rather than from the form; the field indexes below follow the order
  // of this select list.
  const auto r = conn().ExecuteRaw(
      "select modelo, serie, numeroinicionf, subserie, notamanual from modeloserie order by codmodeloserie");
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_EQ(r.field(0, 0).AsText(), "57");
  // The column is blank-padded to three characters, so a typed "1" comes back with two blanks
  // after it.
  EXPECT_EQ(r.field(0, 1).AsText(), "1  ");
  EXPECT_EQ(r.field(0, 2).AsInt64(), 1);
  EXPECT_EQ(r.field(0, 3).AsText(), "  ") << "the column default, a blank";
  EXPECT_FALSE(r.field(0, 4).AsBool());
  // One entry only: the confirmation refused for want of a model recorded nothing.
  EXPECT_EQ(Historico(), (std::vector<std::string>{"Inserção"}));
  EXPECT_EQ(Historico("modulo")[0], "Modelo Série");
}

// CT-e are numbered per row: a second row of the same model and series number
// would hand out the same numbers, and is refused naming both.
TEST_F(ModeloSerie, ASecondRowOfTheSameModelAndSeriesNumberIsRefused) {
  conn().ExecuteRaw("insert into modeloserie (modelo, serie, subserie) values ('57', '1', '0')");
  // The table held no other row, so the maximum is the key of the row just inserted. Each refusal
  // below must name it.
  const auto primeira = Contagem("select max(codmodeloserie) from modeloserie");
  struct Caso {
    const char *modelo, *serie, *subserie;
    bool aceito;
  };
  // Accepted rows stay in the table, so a case must not collide with the accepted ones above it
  // either. With three accepted, the table ends with 4 rows.
  const Caso casos[] = {
      {"57", "1", nullptr, false},
      {"57", "001", nullptr, false},  // the same series number
      {"57", "1", "1", false},        // another subseries numbers the same CT-e
      {"67", "1", nullptr, true},     // another model
      {"57", "2", nullptr, true},
      {"57", "10", nullptr, true},    // not series 1 with a zero after it
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.modelo) + "/" + c.serie + "/" + (c.subserie != nullptr ? c.subserie : "-"));
    // Counted again for each case because accepted ones raise it: 1 before each of the first four
    // cases, then 2, then 3.
    const auto antes = Contagem("select count(*) from modeloserie");
    acoes.push_back([&](QWidget& w) {
      auto& f = static_cast<TFCadastroRegistro&>(w);
      Preencher(f, c.modelo, c.serie, c.subserie);
      // Without this, a message left by an earlier case could satisfy the check after the click.
      programa.alerta.Limpar();
      f.ui().BtnConfirmar->click();
      if (!c.aceito) {
        // The series is quoted as typed, not as compared: the second case expects "Modelo 57 e
        // Série 001", although it collides with the stored series 1.
        EXPECT_EQ(Mensagem(), std::string("Modelo ") + c.modelo + " e Série " + c.serie + " já Informados no Código " +
                                  std::to_string(primeira));
        EXPECT_EQ(QApplication::focusWidget(), &Filho<TDBEditC>(f, "edSerie"));
        // A refused form stays open, so it has to be cancelled before Novo can return.
        f.ui().BtnCancelar->click();
      }
      EXPECT_FALSE(f.isVisible()) << Mensagem();
    });
    // Novo gives true for a cancelled form too, so only the row count below tells an accepted case
    // from a refused one.
    ASSERT_TRUE(TFuncoesModuloModelo_Serie::Novo(nullptr));
    EXPECT_EQ(Contagem("select count(*) from modeloserie"), antes + (c.aceito ? 1 : 0));
  }
  // The row itself, changed in its other fields, is no duplicate of itself.
  auto& lista = TFuncoesModuloModelo_Serie::CriarDM().QLista();
  // Reopened so that the query reads the rows as they now stand in the table.
  lista.Close();
  lista.Open();
  // Alterar is given the query and no key, so the cursor must stand on the row to be edited.
  ASSERT_TRUE(lista.Locate("codmodeloserie", {db::Value(primeira)}));
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Digitar(Filho<TDBEditC>(f, "edNumero"), "40");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloModelo_Serie::Alterar(&lista));
  EXPECT_EQ(Contagem("select numeroinicionf from modeloserie where codmodeloserie = " + std::to_string(primeira)), 40);
}

TEST_F(ModeloSerie, NextNumberTakesDigitsOnly) {
  conn().ExecuteRaw("insert into modeloserie (modelo, serie, numeroinicionf) values ('57', '1', 10)");
  auto& lista = TFuncoesModuloModelo_Serie::CriarDM().QLista();
  // The table has a single row, so opening the query is enough to stand on it and no Locate is
  // needed.
  lista.Open();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    auto& numero = Filho<TDBEditC>(f, "edNumero");
    Digitar(numero, "2x0");
    EXPECT_EQ(numero.text(), "20") << "a typed letter never appears";
    // Pasting gets past the filter on typed keys. The letter O reaches the edit and is caught only
    // at the confirmation.
    Colar(numero, "2O");
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(Mensagem(), "Nº Próx. Nota: \"2O\" não é um número inteiro");
    EXPECT_TRUE(f.isVisible());
    // All digits, but above 2147483647, so the complaint is about the range and not about the form
    // of the number.
    Colar(numero, "99999999999");
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(Mensagem(), "Nº Próx. Nota: número fora do limite (de -2147483648 a 2147483647)");
    Colar(numero, "21");
    // The row was inserted without notamanual, which starts as false, so one click makes it true.
    Filho<TDBCheckBoxC>(f, "ckNotaManual").click();
    Foto(f, "modeloserie-cadastro-alterar");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloModelo_Serie::Alterar(&lista));
  const auto r = conn().ExecuteRaw("select numeroinicionf, notamanual from modeloserie");
  EXPECT_EQ(r.field(0, 0).AsInt64(), 21);
  EXPECT_TRUE(r.field(0, 1).AsBool());
  // The query is not reopened here: after Alterar it already carries the saved value, and the
  // boolean is displayed as "Sim".
  EXPECT_EQ(lista.FieldByName("notamanual").DisplayText(), "Sim");
}

TEST_F(ModeloSerie, ListSearchAndHistory) {
  conn().ExecuteRaw("insert into modeloserie (modelo, serie, numeroinicionf) values ('57', '1', 10), ('67', '2', 5)");
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFListaRegistro&>(w);
    EXPECT_EQ(f.windowTitle(), "Lista Modelo Série");
    EXPECT_EQ(f.Painel(2).text(), "Registros : 2");
    auto* grade = f.ui().DGLista;
    EXPECT_EQ(grade->model()->headerData(grade->ColunaDoCampo("numeroinicionf"), Qt::Horizontal).toString(),
              "Nº Próx. Nota");
    Foto(f, "modeloserie-lista");
    // Sorted by model so that Last() surely stands on the "67" row, the one the deletion must
    // take.
    OrdenarAscendente(*grade, "modelo");
    f.DSLista->DataSet()->Last();
    // The answer has to be ready before the click, since the question is asked and answered within
    // it.
    programa.alerta.Responder(true);
    f.ui().BtnApagar->click();
    EXPECT_EQ(f.DSLista->DataSet()->RecordCount(), 1);
    // Queued just before the click that opens the search, so the next window to appear is the one
    // this lambda expects. The history below follows the same order.
    acoes.push_back([&](QWidget& p) {
      auto& pesquisa = static_cast<TFPesquisaRegistro&>(p);
      EXPECT_EQ(pesquisa.windowTitle(), "Pesquisa Modelo Série");
      Foto(pesquisa, "modeloserie-pesquisa");
      pesquisa.ui().BtnConfirma->click();
    });
    f.ui().BtnPesquisa->click();
    acoes.push_back([&](QWidget& h) {
      auto& historico = static_cast<TFHistoricoPadrao&>(h);
      EXPECT_EQ(historico.windowTitle(), "Histórico Modelo Série");
      // The deleted row is no longer in the list, whose cursor can only stand on the remaining
      // one, so the history is widened beyond the current row.
      historico.ui().rbRegistroTodos->click();
      auto& q = TFuncoesModuloModelo_Serie::CriarDM().QHistorico();
      // The two rows were inserted by plain SQL, which left no history; the deletion is the only
      // entry.
      ASSERT_EQ(q.RecordCount(), 1);
      EXPECT_EQ(q.FieldByName("descricao").AsString(), "Excluído");
      Foto(historico, "modeloserie-historico");
      // The history must close before the clicks that follow, and BtnSair then closes the list so
      // that ChamaLista returns.
      historico.done(QDialog::Rejected);
    });
    f.ui().BtnHistorico->click();
    f.ui().BtnSair->click();
  });
  TFuncoesModuloModelo_Serie::ChamaLista();
  // Window names are recorded in the order of opening, which also proves that each queued lambda
  // met the form it casts to.
  EXPECT_EQ(janelas, (std::vector<std::string>{"FListaModelo Série", "FPesquisaModelo Série", "FHistoricoModelo Série"}));
  EXPECT_EQ(Contagem("select count(*) from modeloserie where modelo = '67'"), 0);
  EXPECT_EQ(Historico(), std::vector<std::string>{"Exclusão"});
}

TEST_F(ModeloSerie, LookupWithItsEmptyEntryAndClientFilter) {
  // Inserted out of order on purpose for the sorting check: neither the models nor the two series
  // of model 57 arrive in ascending order.
  conn().ExecuteRaw(
      "insert into modeloserie (modelo, serie, subserie) values ('67', '1', ' '), ('57', '2', 'A'), "
      "('55', '1', ' '), ('57', '1', ' ')");
  TDBLookupComboBoxC combo;
  TFuncoesModuloModelo_Serie::Lista(combo, "", true);
  // Model, series and subseries are joined by " | ". The separator stays when the subseries is
  // blank, hence "55 | 1 | " with nothing after it.
  EXPECT_EQ(Itens(combo), (std::vector<std::string>{"", "55 | 1 | ", "57 | 1 | ", "57 | 2 | A", "67 | 1 | "}))
      << "the empty entry first, then by the text; trailing blanks gone";
  EXPECT_FALSE(combo.itemData(0).isValid() && !combo.itemData(0).toString().isEmpty()) << "the empty entry has no key";
  TFuncoesModuloModelo_Serie::Lista(combo, "modelo in ('57', '67')", false);
  EXPECT_EQ(Itens(combo), (std::vector<std::string>{"57 | 1 | ", "57 | 2 | A", "67 | 1 | "}));
  // The filter of the previous call does not linger, and with false as the last argument there is
  // no empty entry: 4 entries, not 5.
  TFuncoesModuloModelo_Serie::Lista(combo, "", false);
  EXPECT_EQ(combo.count(), 4) << "an empty filter shows every series again";
  // Without the empty entry, index 0 is the first series by text, model 55, and its data is that
  // row's key.
  EXPECT_EQ(combo.itemData(0).toLongLong(),
            Contagem("select codmodeloserie from modeloserie where modelo = '55'"));

  // Anything but the filter language is an error logged under "Lista", never SQL.
  for (const char* ruim : {"modelo in ('57') ; delete from modeloserie", "1=1", "modelo = '57' or true"}) {
    // Cleared on each pass so that every bad filter has to raise a message of its own.
    programa.alerta.Limpar();
    TFuncoesModuloModelo_Serie::Lista(combo, ruim, false);
    EXPECT_FALSE(programa.alerta.Mensagens().empty()) << ruim;
  }
  EXPECT_NE(programa.LerLog().find("Função      : Lista"), std::string::npos);
  EXPECT_NE(programa.LerLog().find("Modulo      : Modelo Série"), std::string::npos);
  // All four rows are still there, so the delete carried by the first bad filter never ran.
  EXPECT_EQ(Contagem("select count(*) from modeloserie"), 4);
}

}  // namespace
