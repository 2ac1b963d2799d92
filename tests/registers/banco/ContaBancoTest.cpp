// The bank accounts: their lookup narrowed to one bank and back, and the
// balances recomputed from the cash book, all together or not at all.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "../RegistroTeste.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/shell/TErroBanco.h"
#include "platform/dataset/Query.h"
#include "registers/banco/TFuncoesModuloBanco_Conta.h"

namespace {

using app::kit::TDBLookupComboBoxC;
using registers::TFuncoesModuloBanco_Conta;
using namespace registrostest;

// Builds small cash books by SQL. An entry reaches a bank account in two steps, from livrocaixa to
// planoconta and from there to contabanco, so Lancamento needs a Plano, and the Plano an account
// to point to.
class ContaBanco : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    // Rows that point to others go first: entries, then the chart of accounts, then accounts, then
    // banks.
    conn().ExecuteRaw("delete from livrocaixa; delete from planoconta; delete from contabanco; delete from banco");
    conn().ExecuteRaw("insert into banco (codbanco, nomebanco) values (1, 'Um'), (2, 'Dois')");
  }
  // The old balance of 9 is a value that no recomputation here gives, so an account left untouched
  // can be told from one set to 0.
  void Conta(int codconta, int codbanco, const char* numero, double saldo = 9, double inicial = 0) {
    conn().Execute("insert into contabanco (codconta, codbanco, numeroconta, saldatual, saldinicial) "
                   "values (:c, :b, :n, :s, :i)",
                   {{"c", codconta}, {"b", codbanco}, {"n", numero}, {"s", saldo}, {"i", inicial}});
  }
  // An account of the chart of accounts of that type pointing to a bank account.
  void Plano(int codplanoconta, const char* tipo, int codconta, int codbanco = 1) {
    conn().Execute("insert into planoconta (codplanoconta, descicao, tipo, codbanco, codcontabanco) "
                   "values (:p, :d, :t, :b, :c)",
                   {{"p", codplanoconta}, {"d", "Plano " + std::to_string(codplanoconta)}, {"t", tipo},
                    {"b", codbanco}, {"c", codconta}});
  }
  void Lancamento(int codplanoconta, double valor, const char* tipoambos = nullptr) {
    conn().Execute("insert into livrocaixa (codplanoconta, valor, tipoambos) values (:p, :v, :a)",
                   {{"p", codplanoconta}, {"v", valor},
                    {"a", tipoambos != nullptr ? platform::db::Value(tipoambos) : platform::db::Value()}});
  }
  // Keyed by account code, so a test can compare all the balances at once.
  std::map<int, double> Saldos() {
    std::map<int, double> r;
    const auto res = conn().ExecuteRaw("select codconta, saldatual from contabanco order by codconta");
    for (int i = 0; i < res.rowCount(); ++i) r[static_cast<int>(res.field(i, 0).AsInt64())] = res.field(i, 1).AsDouble();
    return r;
  }
};

TEST_F(ContaBanco, BalancesAreTheSignedSumsOfTheCashBookRoundedToCents) {
  struct Caso {
    const char* oque;
    int codconta;
    double esperado;
  };
  Conta(1, 1, "E", 9, 500);  // the opening balance does not count
  Plano(10, "E", 1);
  Lancamento(10, 100.25);
  // Account 1 comes to 100.25 + 0.25 = 100.50; with its opening balance it would be 600.50.
  Lancamento(10, 0.25);
  Conta(2, 1, "S");
  Plano(20, "S", 2);
  Lancamento(20, 30);
  Conta(3, 1, "A");
  Plano(30, "A", 3);
  // Account 3 comes to -10 + 25 + 5 - 0 + 1 = 21. The entry without tipoambos adds, and so does
  // the lower-case "s", because only the capital letter subtracts.
  Lancamento(30, 10, "S");
  Lancamento(30, 25, "E");
  Lancamento(30, 5);
  Lancamento(30, 1, "s");
  Conta(4, 2, "sem lanc.");
  Plano(40, "E", 4, 2);
  // Its 77 must become 0: an account that nothing points to is recomputed too, not passed over.
  Conta(5, 2, "sem plano", 77);
  Conta(6, 2, "centavos");
  Plano(60, "E", 6, 2);
  // Ten times 0.10 added as doubles gives slightly less than 1. The comparison below is exact, so
  // the sum has to be rounded to cents.
  for (int i = 0; i < 10; ++i) Lancamento(60, 0.10);
  ASSERT_TRUE(TFuncoesModuloBanco_Conta::AtualizaSaldoContas());
  const auto saldos = Saldos();
  for (const Caso& c : {Caso{"E adds", 1, 100.50}, Caso{"S subtracts", 2, -30},
                        Caso{"A: tipoambos S subtracts, any other adds", 3, 21},
                        Caso{"a linked account without entries", 4, 0}, Caso{"no account of the chart", 5, 0},
                        Caso{"ten times 0.10", 6, 1.00}})
    EXPECT_EQ(saldos.at(c.codconta), c.esperado) << c.oque;
  EXPECT_TRUE(Mensagem().empty()) << Mensagem();
}

TEST_F(ContaBanco, AFailureHalfWayKeepsEveryOldBalance) {
  // Account c gets plan c * 10 and one entry of c * 100, so the new balances should be 100, 200
  // and 300.
  for (int c = 1; c <= 3; ++c) {
    Conta(c, 1, std::to_string(c).c_str(), 9);
    Plano(c * 10, "E", c);
    Lancamento(c * 10, c * 100.0);
  }
  // The second account's new balance is refused by the database.
  conn().ExecuteRaw("alter table contabanco add constraint teste_saldo_recusado check (saldatual <> 200)");
  // The old balances of 9 satisfy the constraint, so it can be added; only the new 200 of account
  // 2 breaks it. Account 1 would become 100, and finding 9 there shows that the changes are kept
  // together or not at all.
  EXPECT_FALSE(TFuncoesModuloBanco_Conta::AtualizaSaldoContas());
  EXPECT_EQ(Saldos(), (std::map<int, double>{{1, 9}, {2, 9}, {3, 9}})) << "no account was changed";
  // The clerk reads Portuguese; the log keeps the server's words.
  EXPECT_EQ(Mensagem().find("teste_saldo_recusado"), std::string::npos) << Mensagem();
  EXPECT_NE(Mensagem().find(app::TErroBanco::kValorRecusado), std::string::npos) << Mensagem();
  const std::string log = programa.LerLog();
  // The constraint's name, kept from the clerk, must be in the log, where it tells a maintainer
  // which rule refused the value.
  EXPECT_NE(log.find("teste_saldo_recusado"), std::string::npos) << log;
  EXPECT_NE(log.find("Função      : Alterar"), std::string::npos) << log;
  EXPECT_NE(log.find("Modulo      : Conta"), std::string::npos) << log;
  // With the constraint gone, the same data goes through, so the failure left nothing behind that
  // blocks a later run. The deletes in SetUp would not remove a constraint.
  conn().ExecuteRaw("alter table contabanco drop constraint teste_saldo_recusado");
  EXPECT_TRUE(TFuncoesModuloBanco_Conta::AtualizaSaldoContas());
  EXPECT_EQ(Saldos(), (std::map<int, double>{{1, 100}, {2, 200}, {3, 300}}));
}

TEST_F(ContaBanco, FiltraBancoNarrowsTheLookupAndListaShowsEveryAccountAgain) {
  Conta(1, 1, "111");
  Conta(2, 2, "222");
  Conta(3, 1, "033");
  TDBLookupComboBoxC combo;
  TFuncoesModuloBanco_Conta::Lista(combo);
  // The order is by account number as text: 033 comes first although it was inserted last.
  EXPECT_EQ(ItensDe(combo), (std::vector<std::string>{"033", "111", "222"}));
  TFuncoesModuloBanco_Conta::FiltraBanco(1);
  EXPECT_EQ(ItensDe(combo), (std::vector<std::string>{"033", "111"}));
  // Zero and negative codes leave the filter of bank 1 standing; they neither lift it nor empty
  // the list.
  for (int nada : {0, -1, -2147483647}) {
    TFuncoesModuloBanco_Conta::FiltraBanco(nada);
    EXPECT_EQ(ItensDe(combo), (std::vector<std::string>{"033", "111"})) << nada << " changes nothing";
  }
  TFuncoesModuloBanco_Conta::FiltraBanco(2);
  EXPECT_EQ(ItensDe(combo), std::vector<std::string>{"222"});
  // A positive code with no accounts is still applied and gives an empty list, unlike the values
  // above.
  TFuncoesModuloBanco_Conta::FiltraBanco(99);
  EXPECT_TRUE(ItensDe(combo).empty());
  // Calling Lista again lifts the filter, so a form that wants all accounts need not undo what
  // another one narrowed.
  TFuncoesModuloBanco_Conta::Lista(combo);
  EXPECT_EQ(combo.count(), 3);
  EXPECT_TRUE(programa.alerta.Mensagens().empty());
}

}  // namespace
