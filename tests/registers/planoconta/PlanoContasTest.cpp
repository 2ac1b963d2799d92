// The chart of accounts over the program's own schema: the nature and its
// code, the one-letter type, the bank-account lookup narrowed by the bank, the
// duplicate description, the bank balances recomputed by a save, and the
// list, search and history forms.
#include <gtest/gtest.h>

#include <QPushButton>

#include "../RegistroTeste.h"
#include "app/forms/TFCadastroRegistro.h"
#include "app/forms/TFHistoricoPadrao.h"
#include "app/forms/TFListaRegistro.h"
#include "app/forms/TFPesquisaRegistro.h"
#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBGridC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "registers/banco/TFuncoesModuloBanco.h"
#include "registers/planoconta/TDBComboLetraC.h"
#include "registers/planoconta/TFuncoesModuloPlano_de_Contas.h"
#include "ui_TFCadastroPadrao.h"
#include "ui_TFHistoricoPadrao.h"
#include "ui_TFListaPadrao.h"
#include "ui_TFPesquisaPadrao.h"

namespace {

namespace ds = platform::dataset;
using app::forms::TFCadastroRegistro;
using app::forms::TFHistoricoPadrao;
using app::forms::TFListaRegistro;
using app::forms::TFPesquisaRegistro;
using app::kit::TDBComboBoxC;
using app::kit::TDBEditC;
using app::kit::TDBLookupComboBoxC;
using registers::TDBComboLetraC;
using registers::TFuncoesModuloPlano_de_Contas;
using namespace registrostest;

// Empties the tables around the accounts and sets up both the account and the bank modules. Tests
// insert their starting rows by SQL, then drive the forms through queued actions, and read the
// outcome back by SQL.
class PlanoContas : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    // Users go before what they use: cash book entries name an account, accounts name a bank and a
    // bank account, and bank accounts name a bank.
    conn().ExecuteRaw("delete from livrocaixa; delete from planoconta; delete from contabanco; delete from banco; "
                      "delete from centrocusto");
    Conduzir(TFuncoesModuloPlano_de_Contas::CriarDM());
    Conduzir(registers::TFuncoesModuloBanco::CriarDM());
  }
  // Closes the query before sorting and opening it, so rows inserted by SQL since the last opening
  // are seen. Ordering by key makes First() land on the lowest key. The query belongs to the
  // module, so a second call reopens the same one and moves the reference a test already holds.
  ds::Query& Lista() {
    auto& lista = TFuncoesModuloPlano_de_Contas::CriarDM().QLista();
    lista.Close();
    lista.SetSort("codplanoconta");
    lista.Open();
    return lista;
  }
  // Returns the highest key, which is the new row's as long as the sequence runs ahead of the
  // stored keys. After a row inserted with the explicit key 50 it could return 50 instead.
  std::int64_t Conta(const char* descricao, const char* tipo) {
    conn().Execute("insert into planoconta (descicao, tipo) values (:d, :t)", {{"d", descricao}, {"t", tipo}});
    return Contagem("select max(codplanoconta) from planoconta");
  }
};

// The first half makes an account through the form and checks the stored columns; the second opens
// accounts that hold each letter and checks the item shown.
TEST_F(PlanoContas, NatureGivesItsPositionAndTypeKeepsItsFirstLetter) {
  auto& lista = Lista();
  // The action has to be queued before Novo, which opens the form and comes back only after it is
  // closed.
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    EXPECT_EQ(f.windowTitle(), "Cadastro Plano de Contas");
    auto& tipo = Filho<TDBComboLetraC>(f, "cbTipo");
    auto& natureza = Filho<TDBComboBoxC>(f, "cbNatureza");
    auto& codnat = Filho<TDBEditC>(f, "edCodNat");
    EXPECT_EQ(tipo.currentIndex(), -1) << "a new account starts without a type";
    EXPECT_EQ(ItensDe(tipo), (std::vector<std::string>{"Entrada", "Saída", "Ambos"}));
    EXPECT_FALSE(Filho<TDBEditC>(f, "edCodigo").isEnabled());
    Digitar(Filho<TDBEditC>(f, "edDescricao"), "Receitas de Frete");
    // The description is filled in but the type is not, so the type's message is the one expected,
    // and the form stays open for another try.
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(Mensagem(), "Tipo Não Informado");
    EXPECT_TRUE(f.isVisible());
    EscolherItem(tipo, "Saída");
    EscolherItem(natureza, "Contas de resultado");
    // The code follows the nature when the focus leaves the combo, so each choice is followed by a
    // move to another edit before the code is read.
    Focar(Filho<TDBEditC>(f, "edNivelConta"));
    EXPECT_EQ(codnat.text(), "4") << "leaving the nature";
    EscolherItem(natureza, "");
    Focar(Filho<TDBEditC>(f, "edNivelConta"));
    EXPECT_EQ(codnat.text(), "") << "an empty nature empties the code";
    // Chosen last, so the saved row must hold 6 and not the earlier 4 or the blank.
    EscolherItem(natureza, "Outras");
    Focar(Filho<TDBEditC>(f, "edNivelConta"));
    EXPECT_EQ(codnat.text(), "6");
    Foto(f, "planoconta-cadastro-novo");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloPlano_de_Contas::Novo(&lista));
  const auto r = conn().ExecuteRaw("select tipo, cod_nat_cc, naturezaconta, datacadastro = current_date, "
                                   "abrirgavetaaolancarnolivrocaixa from planoconta");
  ASSERT_EQ(r.rowCount(), 1);
  // The form showed "Saída", but the column keeps only its first letter.
  EXPECT_EQ(r.field(0, 0).AsText(), "S");
  EXPECT_EQ(r.field(0, 1).AsInt64(), 6);
  EXPECT_EQ(r.field(0, 2).AsText(), "Outras");
  EXPECT_TRUE(r.field(0, 3).AsBool()) << "the column's default date";
  EXPECT_TRUE(r.field(0, 4).AsBool());
  EXPECT_EQ(Historico("modulo"), std::vector<std::string>{"Plano de Contas"});

  // Reopened, each stored letter shows its item.
  struct Caso {
    const char *letra, *item;
  };
  // "X" belongs to none of the three items, so the combo must show nothing rather than a wrong
  // type.
  for (const Caso& c : {Caso{"A", "Ambos"}, Caso{"E", "Entrada"}, Caso{"S", "Saída"}, Caso{"X", ""}}) {
    const std::int64_t chave = Conta((std::string("Conta ") + c.letra).c_str(), c.letra);
    // Reopened in each pass, as the account was just inserted by SQL and Locate must find it.
    auto& l = Lista();
    ASSERT_TRUE(l.Locate("codplanoconta", {platform::db::Value(chave)}));
    acoes.push_back([&](QWidget& w) {
      EXPECT_EQ(Filho<TDBComboLetraC>(w, "cbTipo").currentText().toStdString(), c.item) << c.letra;
      if (std::string(c.letra) == "A") Foto(w, "planoconta-cadastro-alterar");
      static_cast<TFCadastroRegistro&>(w).ui().BtnCancelar->click();
    });
    // The form was cancelled, so true here does not mean that anything was saved.
    ASSERT_TRUE(TFuncoesModuloPlano_de_Contas::Alterar(&l));
  }
}

// Follows the bank combo through its three ways of changing: picked by hand, picked in the search,
// and picked by hand again before the save.
TEST_F(PlanoContas, ChosenBankNarrowsTheBankAccountsAndSearchButtonsFillTheCombos) {
  conn().ExecuteRaw("insert into banco (codbanco, nomebanco, agencia) values (1, 'Banco Um', '0001'), "
                    "(2, 'Banco Dois', '0002')");
  // Accounts 1 and 3 belong to bank 1 and account 2 to bank 2, so the narrowed lists are "111" and
  // "333" for Banco Um and "222" for Banco Dois.
  conn().ExecuteRaw("insert into contabanco (codconta, codbanco, numeroconta) values (1, 1, '111'), (2, 2, '222'), "
                    "(3, 1, '333')");
  auto& lista = Lista();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    auto& banco = Filho<TDBLookupComboBoxC>(f, "dblBanco");
    auto& conta = Filho<TDBLookupComboBoxC>(f, "dblBancoConta");
    EXPECT_EQ(ItensDe(banco), (std::vector<std::string>{"Banco Dois", "Banco Um"}));
    // Without a bank, the accounts of both banks are offered.
    EXPECT_EQ(ItensDe(conta), (std::vector<std::string>{"111", "222", "333"}));
    EscolherItem(banco, "Banco Um");
    EXPECT_EQ(ItensDe(conta), (std::vector<std::string>{"111", "333"}));
    EscolherItem(banco, "Banco Dois");
    // The list is read again with the focus on the account combo, so entering it must not bring
    // the other bank's accounts back.
    Focar(conta);
    EXPECT_EQ(ItensDe(conta), std::vector<std::string>{"222"});
    EscolherItem(conta, "222");
    Digitar(Filho<TDBEditC>(f, "edDescricao"), "Banco Dois Movimento");
    EscolherItem(Filho<TDBComboLetraC>(f, "cbTipo"), "Entrada");
    // The bank's search (its hook set as the program does): the chosen key goes into the combo.
    TFuncoesModuloPlano_de_Contas::PesquisaBanco = [](TDBLookupComboBoxC& c) {
      return registers::TFuncoesModuloBanco::Pesquisa(c);
    };
    acoes.push_back([&](QWidget& p) {
      auto& pesquisa = static_cast<TFPesquisaRegistro&>(p);
      EXPECT_EQ(pesquisa.windowTitle(), "Pesquisa Banco");
      pesquisa.DSPesquisa->DataSet()->Locate("codbanco", {platform::db::Value(std::int64_t{1})});
      pesquisa.ui().BtnConfirma->click();
    });
    Filho<QPushButton>(f, "btnPesquisaBanco").click();
    TFuncoesModuloPlano_de_Contas::PesquisaBanco = nullptr;
    EXPECT_EQ(banco.currentText(), "Banco Um");
    // Back to the bank whose account was chosen earlier, so the saved pair belongs together.
    EscolherItem(banco, "Banco Dois");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloPlano_de_Contas::Novo(&lista));
  const auto r = conn().ExecuteRaw("select codbanco, codcontabanco from planoconta");
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_EQ(r.field(0, 0).AsInt64(), 2);
  // The account was picked only once, before the bank went to Banco Um and back, and the save must
  // still hold it.
  EXPECT_EQ(r.field(0, 1).AsInt64(), 2);
}

// The balance starts at 99, which is not the sum of the entries, so any recomputation shows at
// once.
TEST_F(PlanoContas, SaveRecomputesTheBalancesButARefusedDuplicateRecomputesNothing) {
  conn().ExecuteRaw("insert into banco (codbanco, nomebanco) values (1, 'Banco Um')");
  conn().ExecuteRaw("insert into contabanco (codconta, codbanco, numeroconta, saldatual) values (1, 1, '111', 99)");
  conn().ExecuteRaw("insert into planoconta (codplanoconta, descicao, tipo, codbanco, codcontabanco) "
                    "values (50, 'Vendas à Vista', 'E', 1, 1)");
  // The entries add up to 10.5 + 4.5 = 15, the balance expected after the first successful save.
  conn().ExecuteRaw("insert into livrocaixa (codplanoconta, valor) values (50, 10.5), (50, 4.5)");
  auto& lista = Lista();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Digitar(Filho<TDBEditC>(f, "edDescricao"), "VENDAS À VISTA");
    EscolherItem(Filho<TDBComboLetraC>(f, "cbTipo"), "Saída");
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(Mensagem(), "Descrição VENDAS À VISTA já Informado no Código 50") << "compared upper-case";
    // Read while the form is still open after the refusal, before the second attempt can change
    // the balance.
    EXPECT_EQ(Contagem("select saldatual from contabanco"), 99) << "nothing recomputed";
    Digitar(Filho<TDBEditC>(f, "edDescricao"), "Compras");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloPlano_de_Contas::Novo(&lista));
  // The saved account "Compras" names no bank, yet the balance of bank account 1 went from 99 to
  // 15: a save recomputes more than the accounts it touches.
  EXPECT_EQ(conn().ExecuteRaw("select saldatual from contabanco").field(0, 0).AsDouble(), 15.0);

  // A navigation step saves an edited account the same way, balances included.
  conn().ExecuteRaw("insert into livrocaixa (codplanoconta, valor) values (50, 0.333), (50, 0.333)");
  lista.First();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    // The step to the next row needs an edit to save.
    Digitar(Filho<TDBEditC>(f, "edNivelConta"), "1");
    f.ui().BtnProximo->click();
    EXPECT_EQ(conn().ExecuteRaw("select saldatual from contabanco").field(0, 0).AsDouble(), 15.67)
        << "15.666 rounded to cents";
    // Moving to the next row leaves the form open, so it is closed here to let Alterar return.
    f.ui().BtnSair->click();
  });
  ASSERT_TRUE(TFuncoesModuloPlano_de_Contas::Alterar(&lista));
}

// Covers the limit of the edit first, then stores a text of 40 characters, which just fits under
// the limit of 41.
TEST_F(PlanoContas, DescriptionsWithQuotesAndSqlAreKeptLiterallyAndLongerOnesRefused) {
  auto& lista = Lista();
  const QString descricao = QString::fromUtf8("D'Água 50% x'); drop table planoconta;--");
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    auto& edicao = Filho<TDBEditC>(f, "edDescricao");
    EXPECT_EQ(edicao.LimiteCaracteres(), 41);
    // Each of these letters takes two bytes in UTF-8, so a result of 41 shows that the limit
    // counts characters and not bytes.
    Digitar(edicao, QString(42, QChar(0x00C7)));
    EXPECT_EQ(edicao.text().size(), 41) << "the edit takes at most the column's size";
    Digitar(edicao, descricao);
    EscolherItem(Filho<TDBComboLetraC>(f, "cbTipo"), "Ambos");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloPlano_de_Contas::Novo(&lista));
  // The text is bound, so it is compared character by character; that the table can still be
  // counted shows that the SQL inside it was not run.
  EXPECT_EQ(conn().Execute("select count(*) from planoconta where descicao = :d", {{"d", descricao.toStdString()}})
                .field(0, 0)
                .AsInt64(),
            1);
  EXPECT_EQ(conn().ExecuteRaw("select tipo from planoconta").field(0, 0).AsText(), "A");
}

// The list is opened once, and its search and history are opened from it in turn. Each inner
// action is queued just before the click that opens its window, so the actions meet the windows in
// that order.
TEST_F(PlanoContas, ListSearchAndHistory) {
  Conta("Caixa", "A");
  Conta("Fornecedores 100%", "S");
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFListaRegistro&>(w);
    EXPECT_EQ(f.windowTitle(), "Lista Plano de Contas");
    auto* grade = f.ui().DGLista;
    // ColunaDoCampo gives -1 for a field that has no column in the grid.
    EXPECT_EQ(grade->ColunaDoCampo("inativo"), -1) << "not among the list's columns";
    EXPECT_EQ(f.DSLista->DataSet()->FieldByName("datacadastro").AsString().size(), 10u) << "DD/MM/YYYY";
    Foto(f, "planoconta-lista");
    acoes.push_back([&](QWidget& p) {
      auto& pesquisa = static_cast<TFPesquisaRegistro&>(p);
      EXPECT_EQ(pesquisa.windowTitle(), "Pesquisa Plano de Contas");
      auto* g = pesquisa.ui().DGLista;
      g->OrdenarPorTitulo(g->ColunaDoCampo("descicao"));
      Teclar(*pesquisa.ui().edtPesquisaSimples, "100%");
      // Of the two accounts only "Fornecedores 100%" holds the typed text, so one row is left.
      EXPECT_EQ(pesquisa.DSPesquisa->DataSet()->RecordCount(), 1);
      Foto(pesquisa, "planoconta-pesquisa");
      pesquisa.ui().BtnConfirma->click();
    });
    f.ui().BtnPesquisa->click();
    // Confirming the search must move the list behind it to the row that was chosen.
    EXPECT_EQ(f.DSLista->DataSet()->FieldByName("descicao").AsString(), "Fornecedores 100%");
    acoes.push_back([&](QWidget& h) {
      auto& historico = static_cast<TFHistoricoPadrao&>(h);
      EXPECT_EQ(historico.windowTitle(), "Histórico Plano de Contas");
      Foto(historico, "planoconta-historico");
      historico.done(QDialog::Rejected);
    });
    f.ui().BtnHistorico->click();
    f.ui().BtnSair->click();
  });
  TFuncoesModuloPlano_de_Contas::ChamaLista();
  // One entry for each window, in the order they were opened.
  EXPECT_EQ(janelas, (std::vector<std::string>{"FListaPlano de Contas", "FPesquisaPlano de Contas",
                                               "FHistoricoPlano de Contas"}));
}

// One account of each type is stored, and each lookup must offer the three of them: whatever the
// method names suggest, none filters by type. The insertion order differs from the alphabetical
// one, so the sorting is checked too.
TEST_F(PlanoContas, TheThreeLookupsOfferEveryAccountByDescription) {
  Conta("Caixa", "A");
  Conta("Bancos", "E");
  Conta("Aluguel", "S");
  TDBLookupComboBoxC a, b, c;
  TFuncoesModuloPlano_de_Contas::Lista(a);
  TFuncoesModuloPlano_de_Contas::Lista_Ambos(b);
  TFuncoesModuloPlano_de_Contas::Lista_Analitica(c);
  for (auto* combo : {&a, &b, &c}) EXPECT_EQ(ItensDe(*combo), (std::vector<std::string>{"Aluguel", "Bancos", "Caixa"}));
}

}  // namespace
