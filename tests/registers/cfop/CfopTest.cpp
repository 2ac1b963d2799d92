// The CFOP register: its four-tab edit form (the specific-taxation tab under
// the simple regime, the stock / point-of-sale boxes, the tax type stored in
// its ten-character form), the lookup and search narrowed by kind of
// operation, what the CT-e service reads back, and what the table cannot take.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTabWidget>

#include "../RegistroTeste.h"
#include "app/forms/TFCadastroRegistro.h"
#include "app/forms/TFPesquisaRegistro.h"
#include "app/kit/TDBCheckBoxC.h"
#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDBRadioGroupC.h"
#include "framework/controllers/TConexaoDAO.h"
#include "framework/controllers/TController_CFOP.h"
#include "framework/dao/TvxPoolQuery.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/dataset/Query.h"
#include "registers/cfop/TFuncoesModuloCFOP.h"
#include "ui_TFCadastroPadrao.h"
#include "ui_TFPesquisaPadrao.h"

namespace {

namespace db = platform::db;
namespace ds = platform::dataset;
using app::forms::TFCadastroRegistro;
using app::kit::TDBCheckBoxC;
using app::kit::TDBComboBoxC;
using app::kit::TDBEditC;
using app::kit::TDBRadioGroupC;
using registers::TFuncoesModuloCFOP;
using registers::TTipoCFOP;
using namespace registrostest;

// Drives the CFOP edit form, lookup and search through the same module calls a register screen
// makes, against a real database, and checks both what the form shows and what the table holds. A
// test queues a lambda in acoes and only then calls Novo, Alterar or Pesquisa, because that call
// opens the form and the lambda runs on it and must close it. The lambdas capture locals by
// reference, which works because they run before the opening call returns. All tests share the
// data module's list query and the base fixture's connection.
class Cfop : public RegistroTeste {
 protected:
  // The base fixture comes first because it provides conn(). Both tables are emptied so that a
  // test sees only its own rows: several tests count cfop without a condition, and the form takes
  // the tax regime from emitente, so a leftover row there would change which controls it offers.
  void SetUp() override {
    RegistroTeste::SetUp();
    Conduzir(TFuncoesModuloCFOP::CriarDM());
    conn().ExecuteRaw("delete from cfop");
    conn().ExecuteRaw("delete from emitente");
  }
  // The DAO connection and the query pool outlive a test, so both must let go of conn() before the
  // base fixture tears down.
  void TearDown() override {
    vx::TConexaoDAO::Define(nullptr);
    vx::TvxPoolQuery::DescartarConexao(conn());
    RegistroTeste::TearDown();
  }
  // Closing and reopening makes the shared query see rows a test inserted by SQL after an earlier
  // opening. The order by codigo makes the first row the lowest code, which is the one Alterar
  // edits when a test does not call Locate.
  platform::dataset::Query& Lista() {
    auto& lista = TFuncoesModuloCFOP::CriarDM().QLista();
    lista.Close();
    lista.SetSort("codigo");
    lista.Open();
    return lista;
  }
  // The regime is looked up by name within the insert, so a name that regimetributario lacks
  // inserts nothing and raises no error. An earlier emitente row is not removed here; a caller
  // that switches regimes deletes it first.
  void Regime(const std::string& nome) {
    conn().Execute("insert into emitente (razaosocial, codregime) select 'Emitente', codregime from regimetributario "
                   "where nomeregime = :n",
                   {{"n", nome}});
  }
  // The generated name is part of what the lookup test expects, such as "5001 - Operação 5001".
  // The pdv flag applies to the whole call, so codes with and without it need separate calls.
  void Codigos(std::initializer_list<int> codigos, bool pdv = false) {
    for (int c : codigos)
      conn().Execute("insert into cfop (codigo, nomecfop, pdvcfop) values (:c, :n, :p)",
                     {{"c", c}, {"n", "Operação " + std::to_string(c)}, {"p", pdv}});
  }
  static QTabWidget& Abas(QWidget& f) { return Filho<QTabWidget>(f, "pcCFOP"); }
  // Asks about the tab, not about the page widget, because a page that is not the current one is
  // hidden even when its tab is there. The index is found from the page, so the answer does not
  // depend on tab order.
  static bool AbaEspecifica(QWidget& f) {
    auto& abas = Abas(f);
    return abas.isTabVisible(abas.indexOf(&Filho<QWidget>(f, "tsTributacaoEspecifica")));
  }
};

TEST_F(Cfop, NewCfopThroughTheScreenIsReadByTheService) {
  auto& lista = Lista();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    EXPECT_EQ(f.windowTitle(), "Cadastro CFOP");
    auto& abas = Abas(f);
    ASSERT_EQ(abas.count(), 4);
    EXPECT_EQ(abas.tabText(0), "Dados Básicos");
    EXPECT_EQ(abas.tabText(1), "Alíquota Por Estado");
    EXPECT_EQ(abas.tabText(2), "Tributação Específica");
    EXPECT_EQ(abas.tabText(3), "SPED");
    EXPECT_EQ(abas.currentIndex(), 0);
    auto& tipo = Filho<TDBRadioGroupC>(f, "rgTipoCFOP");
    auto& preco = Filho<TDBRadioGroupC>(f, "rgTipoPreco");
    EXPECT_EQ(tipo.Itens(), (QStringList{"Tributado", "Substituição"}));
    EXPECT_EQ(tipo.ItemIndex(), 0) << "the column default";
    EXPECT_EQ(preco.Valor(preco.ItemIndex()), "V");
    EXPECT_TRUE(Filho<TDBCheckBoxC>(f, "ckGeraFinanceiro").isChecked());
    EXPECT_EQ(Filho<TDBComboBoxC>(f, "cbFinalidade").currentText(), "Venda");
    // The sum is 107 items: one ahead of "000", then 99 and 7.
    EXPECT_EQ(Filho<TDBComboBoxC>(f, "cbCstIcms").count(), 1 + 9 * 11 + 7);
    EXPECT_EQ(Filho<TDBComboBoxC>(f, "cbCstIcms").itemText(1), "000");
    EXPECT_EQ(Filho<TDBComboBoxC>(f, "cbCstPis").count(), 1 + 7 + 8 + 6 + 2);
    EXPECT_FALSE(AbaEspecifica(f)) << "no regime given and no specific taxation";

    // Confirming the untouched form complains about the name first, since a code of 0 counts as
    // filled in.
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(Mensagem(), "Natureza da Operação Não Informado") << "the code starts at its default 0";
    Digitar(Filho<TDBEditC>(f, "edCodigo"), "5353");
    Digitar(Filho<TDBEditC>(f, "edNome"), "Prestação de serviço de transporte a estabelecimento comercial");
    // The buttons are picked by position: the second tax type is "Substituição", and the third
    // price type is the one stored as "R".
    tipo.findChildren<QRadioButton*>().at(1)->click();
    preco.findChildren<QRadioButton*>().at(2)->click();
    Filho<TDBCheckBoxC>(f, "ckFrete").click();
    Filho<TDBCheckBoxC>(f, "DBCheckBox9").click();
    EXPECT_TRUE(AbaEspecifica(f)) << "ticking the specific taxation shows its tab";
    Digitar(Filho<TDBEditC>(f, "ed_sp"), "18");
    Digitar(Filho<TDBEditC>(f, "ed_to_2"), "7");
    Foto(f, "cfop-dados-basicos");
    for (int i = 1; i < 4; ++i) {
      // Tab 0 was photographed before the loop, so the empty string at index 0 only keeps each
      // picture name aligned with its tab.
      abas.setCurrentIndex(i);
      Foto(f, std::vector<std::string>{"", "cfop-aliquota-estado", "cfop-tributacao-especifica", "cfop-sped"}[i]);
    }
    // The loop leaves the last tab current. A control on a hidden page cannot take the keyboard
    // focus, so the specific taxation page is brought forward before its fields are filled.
    abas.setCurrentIndex(2);
    // The revenue codes of PIS and of COFINS offered (others may be typed).
    auto& receitaPis = Filho<TDBComboBoxC>(f, "cbReceitaPis");
    auto& receitaCofins = Filho<TDBComboBoxC>(f, "cbReceitaCofins");
    EXPECT_EQ(ItensDe(receitaPis), (std::vector<std::string>{"", "691201", "810902"}));
    EXPECT_EQ(ItensDe(receitaCofins), (std::vector<std::string>{"", "217201", "585601"}));
    EscolherItem(receitaPis, "810902");
    EscolherItem(receitaCofins, "217201");
    auto& ipi = Filho<TDBComboBoxC>(f, "cbCstIpi");
    Digitar(ipi, "5x0");
    EXPECT_EQ(ipi.currentText(), "50") << "a typed letter never appears";
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloCFOP::Novo(&lista));
  const auto r = conn().ExecuteRaw(
      "select codcfop, tipocfop, tipopreco, sp, to_2, am, frete, tributacoesespecificas, cstipi, gerafinanceiro, "
      "finalidade, eh_venda, codreceitapagamentopis, codreceitapagamentocofins from cfop");
  ASSERT_EQ(r.rowCount(), 1);
  // The column holds ten characters, so the twelve letters of "Substituição" are stored as
  // "Substituiç". Anything that compares this column must use the short form.
  EXPECT_EQ(r.field(0, 1).AsText(), "Substituiç");
  EXPECT_EQ(r.field(0, 2).AsText(), "R");
  EXPECT_EQ(r.field(0, 3).AsInt64(), 18);
  EXPECT_EQ(r.field(0, 4).AsInt64(), 7);
  EXPECT_EQ(r.field(0, 5).AsInt64(), 0) << "the column default";
  EXPECT_TRUE(r.field(0, 6).AsBool());
  EXPECT_TRUE(r.field(0, 7).AsBool());
  EXPECT_EQ(r.field(0, 8).AsText(), "50");
  EXPECT_EQ(r.field(0, 10).AsText(), "Venda");
  // The purpose "Venda" and the eh_venda flag are separate columns; choosing the first does not
  // set the second.
  EXPECT_FALSE(r.field(0, 11).AsBool());
  EXPECT_EQ(r.field(0, 12).AsText(), "810902");
  EXPECT_EQ(r.field(0, 13).AsText(), "217201");

  const auto codcfop = static_cast<int32_t>(r.field(0, 0).AsInt64());
  // The controller's Get takes no connection, so one must be defined globally before the call;
  // TearDown clears it.
  vx::TConexaoDAO::Define(&conn());
  auto cfop = vx::TController_CFOP::Get(codcfop);
  EXPECT_EQ(cfop->Codcfop, codcfop);
  EXPECT_EQ(cfop->Codigo, 5353);
  EXPECT_EQ(cfop->TipoPreco, "R");
  EXPECT_FALSE(cfop->EhSaida);

  // Reopened, the stored form shows "Substituição" again.
  lista.Refresh();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    auto& tipo = Filho<TDBRadioGroupC>(f, "rgTipoCFOP");
    // The caption is read through ItemIndex, so this passes only if the form matches the stored
    // "Substituiç" to the full item.
    EXPECT_EQ(tipo.findChildren<QRadioButton*>().at(tipo.ItemIndex())->text(), "Substituição");
    EXPECT_TRUE(AbaEspecifica(f));
    f.ui().BtnSair->click();
  });
  ASSERT_TRUE(TFuncoesModuloCFOP::Alterar(&lista));
}

TEST_F(Cfop, SpecificTaxationTabUnderEachRegime) {
  conn().ExecuteRaw("insert into cfop (codigo, nomecfop) values (5351, 'Sem')");
  conn().ExecuteRaw("insert into cfop (codigo, nomecfop, tributacoesespecificas) values (5352, 'Com', true)");
  struct Caso {
    const char* regime;
    int codigo;
    // aba is whether the specific taxation tab is expected to show, caixa whether its check box
    // can be changed. In the four cases the tab follows the row's own flag and the box follows the
    // regime: 5352 under "Simples" shows the tab but keeps the box locked.
    bool aba, caixa;
  };
  for (const Caso& c : {Caso{"Simples", 5351, false, false}, Caso{"Simples", 5352, true, false},
                        Caso{"Lucro Presumido", 5351, false, true}, Caso{"Lucro Presumido", 5352, true, true}}) {
    conn().ExecuteRaw("delete from emitente");
    Regime(c.regime);
    auto& lista = Lista();
    // Alterar edits the row the list stands on, so the cursor is placed first.
    ASSERT_TRUE(lista.Locate("codigo", {db::Value(static_cast<std::int64_t>(c.codigo))}));
    acoes.push_back([&](QWidget& w) {
      auto& f = static_cast<TFCadastroRegistro&>(w);
      EXPECT_EQ(AbaEspecifica(f), c.aba) << c.regime << " " << c.codigo;
      EXPECT_EQ(Filho<TDBCheckBoxC>(f, "DBCheckBox9").isEnabled(), c.caixa) << c.regime << " " << c.codigo;
      f.ui().BtnSair->click();
    });
    ASSERT_TRUE(TFuncoesModuloCFOP::Alterar(&lista));
  }
}

TEST_F(Cfop, StockAndPointOfSaleBoxesLockEachOther) {
  Codigos({5101, 5102});
  auto& lista = Lista();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    auto& estoque = Filho<TDBCheckBoxC>(f, "DBCheckBox2");
    auto& pdv = Filho<TDBCheckBoxC>(f, "DBCheckBox6");
    // The first click ticks the stock box and locks the point-of-sale one; the second clears it,
    // and the lock stays until the form closes.
    estoque.click();
    EXPECT_FALSE(pdv.isEnabled());
    estoque.click();
    EXPECT_FALSE(pdv.isEnabled()) << "clearing enables nothing again";
    EXPECT_TRUE(estoque.isEnabled());
    f.ui().BtnCancelar->click();
  });
  ASSERT_TRUE(TFuncoesModuloCFOP::Alterar(&lista));
  // The first form was cancelled, so the same row opens again with neither box ticked and the lock
  // can be tried from the other side.
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Filho<TDBCheckBoxC>(f, "DBCheckBox6").click();
    EXPECT_FALSE(Filho<TDBCheckBoxC>(f, "DBCheckBox2").isEnabled());
    f.ui().BtnCancelar->click();
  });
  ASSERT_TRUE(TFuncoesModuloCFOP::Alterar(&lista));
}

TEST_F(Cfop, LookupOffersTheCodesOfTheKindAsked) {
  Codigos({1353, 4999, 5000, 5001, 6353});
  Codigos({5929}, true);
  ComboDeOutroCadastro outro("codcfop");
  struct Caso {
    TTipoCFOP tipo;
    std::vector<std::string> itens;
  };
  // 4999, 5000 and 5001 pin the limits: 5000 belongs to neither entries nor exits and appears only
  // under TCfTodos. 5929 carries the point-of-sale flag and is still an exit. TCfSaida comes again
  // at the end, after narrower lists on the same combo.
  const Caso casos[] = {
      {TTipoCFOP::TCfSaida, {"5001 - Operação 5001", "5929 - Operação 5929", "6353 - Operação 6353"}},
      {TTipoCFOP::TCfTodos,
       {"1353 - Operação 1353", "4999 - Operação 4999", "5000 - Operação 5000", "5001 - Operação 5001",
        "5929 - Operação 5929", "6353 - Operação 6353"}},
      {TTipoCFOP::TCfEntrada, {"1353 - Operação 1353", "4999 - Operação 4999"}},
      {TTipoCFOP::TCfPDV, {"5929 - Operação 5929"}},
      {TTipoCFOP::TCfSaida, {"5001 - Operação 5001", "5929 - Operação 5929", "6353 - Operação 6353"}},
  };
  for (const auto& c : casos) {
    TFuncoesModuloCFOP::Lista(outro.combo, c.tipo);
    EXPECT_EQ(outro.Itens(), c.itens) << static_cast<int>(c.tipo) << ": an earlier kind's condition is gone";
  }
  EXPECT_TRUE(outro.combo.isEnabled());
}

TEST_F(Cfop, SearchOfAKindAndTheListsOwnSearchOfEveryCode) {
  Codigos({1353, 5000, 5353, 6353});
  auto& lista = Lista();
  std::vector<int> contagens;
  // Records how many rows the search opened with, then leaves by Escape without choosing one.
  const auto contar = [&](QWidget& w) {
    auto& f = static_cast<app::forms::TFPesquisaRegistro&>(w);
    contagens.push_back(f.DSPesquisa->DataSet()->RecordCount());
    QTest::keyClick(&f, Qt::Key_Escape);
  };
  acoes.push_back(contar);
  ComboDeOutroCadastro outro("codcfop");
  TFuncoesModuloCFOP::Lista(outro.combo, TTipoCFOP::TCfSaida);
  (void)TFuncoesModuloCFOP::Pesquisa(outro.combo, TTipoCFOP::TCfSaida);
  acoes.push_back(contar);
  (void)TFuncoesModuloCFOP::Pesquisa(&lista, TTipoCFOP::TCfEntrada);
  acoes.push_back(contar);
  (void)TFuncoesModuloCFOP::Pesquisa(&lista);
  // Of 1353, 5000, 5353 and 6353, the exits are the last two, the only entry is 1353, and a search
  // with no kind given finds all four.
  EXPECT_EQ(contagens, (std::vector<int>{2, 1, 4}));

  // The search's quotes, wildcards and SQL are matched as typed.
  conn().ExecuteRaw("insert into cfop (codigo, nomecfop) values (5949, 'Outra 50% O''Brien'), (5950, 'Outra 500')");
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<app::forms::TFPesquisaRegistro&>(w);
    auto* grade = f.ui().DGLista;
    grade->OrdenarPorTitulo(grade->ColunaDoCampo("nomecfop"));
    // As a wildcard, "50%" would also find "Outra 500", so a count of 1 shows it was taken
    // literally. "o'brien" finds "O'Brien", so case is ignored, and "outra 50" fits both names.
    for (const auto& [texto, linhas] : {std::pair{"50%", 1}, std::pair{"o'brien", 1}, std::pair{"outra 50", 2},
                                        std::pair{"'; delete from cfop; --", 0}}) {
      f.ui().edtPesquisaSimples->clear();
      Teclar(*f.ui().edtPesquisaSimples, QString::fromUtf8(texto));
      EXPECT_EQ(f.DSPesquisa->DataSet()->RecordCount(), linhas) << texto;
    }
    QTest::keyClick(&f, Qt::Key_Escape);
  });
  (void)TFuncoesModuloCFOP::Pesquisa(&lista);
  // Four codes from the start and two added later: the typed delete never ran.
  EXPECT_EQ(Contagem("select count(*) from cfop"), 6);
}

TEST_F(Cfop, WhatTheTableCannotTakeIsRefusedAtTheEdit) {
  auto& lista = Lista();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    auto& codigo = Filho<TDBEditC>(f, "edCodigo");
    auto& sp = Filho<TDBEditC>(f, "ed_sp");
    auto& nome = Filho<TDBEditC>(f, "edNome");
    struct Caso {
      TDBEditC* edit;
      const char* colado;
      const char* mensagem;
    };
    // The name is still empty during these cases, yet the message is about the number, so
    // unreadable text is reported ahead of a missing required field.
    for (const Caso& c : {Caso{&codigo, "53a3", "CFOP: \"53a3\" não é um número inteiro"},
                          Caso{&codigo, "99999999999", "CFOP: número fora do limite (de -2147483648 a 2147483647)"},
                          Caso{&sp, "1O", "SP: \"1O\" não é um número inteiro"}}) {
      // Pasting is used because typed letters are dropped key by key and would never reach this
      // check.
      Colar(*c.edit, c.colado);
      f.ui().BtnConfirmar->click();
      EXPECT_EQ(Mensagem(), c.mensagem);
      EXPECT_TRUE(f.isVisible());
      // Puts a readable number back so the next case can only fail on its own field.
      Colar(*c.edit, "5353");
    }
    Colar(nome, QString(81, 'n'));
    // The length refusal comes without a click on Confirmar, so pending events must run before the
    // message can be read.
    QApplication::processEvents();
    EXPECT_EQ(Mensagem(), "Natureza da Operação: no máximo 80 caracteres");
    EXPECT_EQ(nome.text(), "") << "refused whole, never cut";
    Colar(nome, "Natureza");
    auto& receita = Filho<TDBComboBoxC>(f, "cbReceitaPis");
    Colar(*receita.lineEdit(), "81O9");
    // SP still holds 5353 here, which is outside 0 to 100, but the unreadable revenue code is
    // reported first: text is checked before ranges.
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(Mensagem(), "Receita Pag. PIS: \"81O9\" não é um número");
    EXPECT_TRUE(f.isVisible());
    // A state's rate is the ICMS rate a CT-e to a taker there takes by default: a percentage.
    Colar(*receita.lineEdit(), "8109");
    for (const char* aliquota : {"5353", "150", "-5"}) {
      Colar(sp, aliquota);
      f.ui().BtnConfirmar->click();
      EXPECT_EQ(Mensagem(), "SP: alíquota deve estar entre 0 e 100") << aliquota;
      EXPECT_TRUE(f.isVisible()) << aliquota;
    }
    f.ui().BtnCancelar->click();
  });
  // Novo returns true although the form was cancelled, so its result does not say a row was saved;
  // the count below does.
  ASSERT_TRUE(TFuncoesModuloCFOP::Novo(&lista));
  EXPECT_EQ(Contagem("select count(*) from cfop"), 0);
}

}  // namespace
