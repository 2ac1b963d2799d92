// One failed action, one message: the program's main connection logs every
// error it meets (the server's words, a screenshot) and shows none, and the
// step that failed tells the clerk once, in Portuguese. Real failures of the
// test cluster, met through the real windows and routines: a register's save
// the server refuses, a list read again after the station lost its session,
// the money steps of a CT-e's save, a CT-e's save the server refuses.
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ListaCTeBase.h"
#include "app/forms/TFCadastroRegistro.h"
#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDBEditC.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TLogErro.h"
#include "cte/management/forms/TFuncoesFinanceiroCTE.h"
#include "platform/db/Connection.h"
#include "registers/cidade/TFuncoesModuloCidade.h"

namespace {

using namespace ctelista;
using namespace registrostest;
using app::TErroBanco;
using cte::gestao::telas::TFuncoesFinanceiroCTE;

// Makes real failures happen on the test cluster and checks two outputs of each: the messages the
// alert recorded and the error log. A case queues functions in `acoes` for the windows about to
// open, then calls the routine that opens them; the queued function types, clicks and collects the
// messages. SetUp stores the parties, account and payment method the money steps need. `conn()` is
// the test's own session, apart from the program's main connection in `app::GetConn()`, so a case
// can end the latter and go on checking the database.
class UmaMensagem : public ListaCTeBase {
 protected:
  void SetUp() override {
    ListaCTeBase::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The money dialogs later pick this account and the payment method below by these exact texts,
    // so a change here has to be repeated in the cases.
    conn().ExecuteRaw("insert into planoconta (descicao, tipo) values ('Receita de Fretes', 'E')");
    conn().ExecuteRaw("insert into formapagamento (descricao) values ('PIX')");
    remetente = Id("insert into participante (razaossocialnome, cnpjcpf) values ('Remetente Ltda', "
                   "'11.222.333/0001-81') returning codparticipante");
    destinatario = Id("insert into participante (razaossocialnome, cnpjcpf) values ('Destino Comercio', "
                      "'44.555.666/0001-72') returning codparticipante");
    // Ties a customer to the recipient's participant row; the sender gets none.
    conn().Execute("insert into cliente (razaosocialnome, codparticipantecte) values ('Destino Comercio', :p)",
                   {{"p", db::Value(destinatario)}});
    // Runs on the test's session, so it survives a case that ends the main connection.
    lista = std::make_unique<platform::dataset::Query>(conn());
    lista->SetSQL("select c.codcte, c.numerocte from cte c order by c.codcte");
    // The save of a CT-e reaches the money steps through this hook, so the real routine is put in
    // it.
    TGanchosModuloCTE::GerarFinanceiroCTe = &TFuncoesFinanceiroCTE::GerarFinanceiroCTe;
    TFuncoesFinanceiroCTE::aoCriarJanela = Condutor();
    Conduzir(registers::TFuncoesModuloCidade::CriarDM());
  }
  void TearDown() override {
    // The hook is static and would outlive this fixture, so it is emptied before the next test.
    TFuncoesFinanceiroCTE::aoCriarJanela = nullptr;
    // A case that ended the station's session leaves the next a new one.
    if (!IsSkipped() && !app::GetConn().IsOpen()) app::GetConn().Reopen(database().params());
    ListaCTeBase::TearDown();
  }

  // The CT-e "A Pagar" or "Pago" of both parties, as a save stored it.
  int CTeDasPartes(int numero, const std::string& indicador) {
    // The helper takes no parties, so a second statement writes sender and recipient into the
    // stored row.
    const int c = Cte(numero, Dia(QDate::currentDate()), 0, indicador);
    conn().Execute("update cte set codremetente = :r, coddestinatario = :d where codcte = :c",
                   {{"r", db::Value(remetente)}, {"d", db::Value(destinatario)}, {"c", db::Value(c)}});
    return c;
  }
  void Posicionar(int codcte) {
    // An open query still holds the rows it read earlier. CT-e 403, for example, is inserted after
    // the case of CT-e 402 opened the list, and is found only once the rows are read again.
    if (lista->Active()) lista->Refresh();
    else lista->Open();
    // A failed ASSERT leaves this helper only; the calling case goes on.
    ASSERT_TRUE(lista->Locate("codcte", {db::Value(codcte)}));
  }
  void NoCadastro(std::function<void(app::forms::TFCadastroRegistro&)> acao) {
    // The action is captured by value because it runs later, when the window opens. The cast to a
    // reference throws if another kind of window comes up in its turn.
    acoes.push_back([acao](QWidget& w) { acao(dynamic_cast<app::forms::TFCadastroRegistro&>(w)); });
  }
  static void Clicar(QWidget& w, const char* botao) { Filho<QPushButton>(w, botao).click(); }

  // The station's session ends under it, as when the server is restarted or
  // the cable is pulled: the program's main connection is ended from outside,
  // and the next statement on it finds it gone.
  void PerderSessao() {
    // Read while the session is still alive, and cast because the server function takes a 32-bit
    // integer.
    const auto pid = static_cast<int32_t>(app::GetConn().backendPid());
    (void)conn().Execute("select pg_terminate_backend(:p)", {{"p", db::Value(pid)}});
    // Ending a backend only signals it, and the call returns before the process is gone. The wait
    // polls the server's activity view up to 2400 times at 25 ms, about a minute, so that the
    // caller's next statement surely meets a dead session.
    for (int i = 0; i < 2400; ++i) {
      if (conn().Execute("select count(*) from pg_stat_activity where pid = :p", {{"p", db::Value(pid)}})
              .field(0, 0)
              .AsInt64() == 0)
        return;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ADD_FAILURE() << "the session did not end";
  }

  // What the clerk was shown while `passo` ran.
  std::vector<std::string> Mostrado(const std::function<void()>& passo) {
    // Emptied first, so messages from earlier steps are not counted against this one.
    programa.alerta.Limpar();
    passo();
    return programa.alerta.Mensagens();
  }

  std::unique_ptr<platform::dataset::Query> lista;
  int remetente = 0, destinatario = 0;
};

// Each failing action through its window: exactly one message, the clerk's
// Portuguese without the server's words; the error log keeps those words,
// and the connection's own entry with its screenshot.
TEST_F(UmaMensagem, CadaAcaoQueFalhaDizUmaVez) {
  // `executar` provokes the failure and returns the messages shown. `mostrado` is a string, not a
  // literal, because one case joins several texts.
  struct Caso {
    const char* acao;
    std::function<std::vector<std::string>()> executar;
    std::string mostrado;
    const char* noLog;  // the server's words
  };
  // The cases share one database and run in this order. The constraints they add stay in force,
  // which works because each is on a different table or refuses a value no other case saves.
  const std::vector<Caso> casos = {
      {"a register's save the server refuses",
       [&] {
         // The constraint's name is what the log is searched for afterwards: the server quotes it
         // in its refusal.
         conn().ExecuteRaw("alter table cidade add constraint teste_nome_recusado check (nomecidade <> 'Recusada')");
         std::vector<std::string> mostrado;
         acoes.push_back([&](QWidget& w) {
           Digitar(Filho<app::kit::TDBEditC>(w, "edNome"), "Recusada");
           auto& uf = Filho<app::kit::TDBComboBoxC>(w, "cbUF");
           // Setting the index from code does not emit the signal a user's choice does, so the
           // value is written to the field explicitly on the next line.
           uf.setCurrentIndex(uf.findText("AM"));
           EXPECT_TRUE(uf.GravarNoCampo());
           Digitar(Filho<app::kit::TDBEditC>(w, "edCodigoIBGE"), "1399999");
           // Only the confirmation is measured, not the typing before it.
           mostrado = Mostrado([&] { Clicar(w, "BtnConfirmar"); });
           EXPECT_TRUE(w.isVisible()) << "the form keeps what was typed";
           Clicar(w, "BtnCancelar");
         });
         auto& cidades = registers::TFuncoesModuloCidade::CriarDM().QLista();
         if (!cidades.Active()) cidades.Open();
         (void)registers::TFuncoesModuloCidade::Novo(&cidades);
         return mostrado;
       },
       TErroBanco::kValorRecusado, "teste_nome_recusado"},
      {"a list read again (F5) after the station lost its session",
       [&] {
         std::vector<std::string> mostrado;
         acoes.push_back([&](QWidget& w) {
           // The session ends after the list has opened and read its rows, so that F5 is what
           // meets the loss rather than the opening.
           PerderSessao();
           mostrado = Mostrado([&] { QTest::keyClick(&w, Qt::Key_F5); });
           EXPECT_TRUE(w.isVisible());
         });
         registers::TFuncoesModuloCidade::ChamaLista();
         return mostrado;
       },
       TErroBanco::kConexaoPerdida, "server closed the connection unexpectedly"},
      {"the instalments of a CT-e the server refuses",
       [&] {
         // Refuses anything from zero up, and so both instalments of the 150.50 typed below.
         conn().ExecuteRaw("alter table contasareceber add constraint teste_parcela_recusada check (valor < 0)");
         const int c = CTeDasPartes(401, "A Pagar");
         std::vector<std::string> mostrado;
         acoes.push_back([&](QWidget& w) {
           Filho<QDoubleSpinBox>(w, "CurrencyEditvalor").setValue(150.5);
           Colar(Filho<QLineEdit>(w, "edtparcelas"), "2");
           Filho<QLineEdit>(w, "DateEditprimeiraparcela").setText(QDate::currentDate().toString("dd/MM/yyyy"));
           Colar(Filho<QLineEdit>(w, "edtintervalo"), "30");
           EscolherItem(Filho<QComboBox>(w, "cbPlanoContas"), "Receita de Fretes");
           // The instalments have to be generated before there is anything to confirm.
           Clicar(w, "btnGerar");
           mostrado = Mostrado([&] { Clicar(w, "BtnConfirmar"); });
           EXPECT_TRUE(w.isVisible()) << "the dialog stays, to try again or cancel";
           Clicar(w, "btnCancelar");
         });
         // Answers yes to questions met on the way; set before the call because the routine runs
         // to its end inside it.
         programa.alerta.Responder(true);
         (void)TFuncoesFinanceiroCTE::GerarFinanceiroCTe(c, remetente, destinatario, 150.5, 401, vx::TDateTime(),
                                                        "A Pagar");
         // A refused save must leave no instalment behind, not even the first of the two.
         EXPECT_EQ(Contagem("select count(*) from contasareceber"), 0);
         return mostrado;
       },
       TErroBanco::kValorRecusado, "teste_parcela_recusada"},
      {"a CT-e's save whose cash-book entry the server refuses",
       [&] {
         conn().ExecuteRaw("alter table livrocaixa add constraint teste_caixa_recusado check (valor < 0)");
         // "Pago" sends the save to the cash book, where "A Pagar" in the case before led to
         // instalments.
         const int c = CTeDasPartes(402, "Pago");
         Posicionar(c);
         std::vector<std::string> mostrado;
         // Two windows open one inside the other. The first function queues the second before
         // clicking, since the click does not return until the inner dialog is done.
         acoes.push_back([&](QWidget& w) {
           // The entry form: its save goes on to the cash book.
           programa.alerta.Responder(true);
           acoes.push_back([&](QWidget& d) {
             EscolherItem(Filho<QComboBox>(d, "cbPlanoContas"), "Receita de Fretes");
             EscolherItem(Filho<QComboBox>(d, "cbFormaPagamento"), "PIX");
             // Cleared here and not before the outer click, so that questions asked on the way to
             // this dialog are dropped and what follows its confirmation is kept.
             programa.alerta.Limpar();
             Clicar(d, "btnConfirmar");
           });
           Clicar(w, "BtnConfirmar");
           // Read after the outer click returns, so it also covers what is said once the dialog
           // has closed. The CT-e is saved and its entry refused, and both facts must come in a
           // single message.
           mostrado = programa.alerta.Mensagens();
         });
         (void)TFuncoesModuloCTE::Alterar("57", lista.get());
         EXPECT_EQ(Contagem("select count(*) from livrocaixa"), 0);
         return mostrado;
       },
       std::string("Operação realizada com sucesso!\r\n") + TFuncoesFinanceiroCTE::kNaoGravado +
           TErroBanco::kValorRecusado,
       "teste_caixa_recusado"},
      {"a CT-e's save the server refuses",
       [&] {
         // A row without this text passes the check, because IS DISTINCT FROM is true for null;
         // the CT-es already stored therefore do not stop the constraint from being added.
         conn().ExecuteRaw(
             "alter table cte add constraint teste_cte_recusado check (observacoesgerais is distinct from 'RECUSADA')");
         const int c = CTeDasPartes(403, "Outros");
         Posicionar(c);
         std::vector<std::string> mostrado;
         NoCadastro([&](app::forms::TFCadastroRegistro& f) {
           // Set directly on the record being edited, without going through a control; it reaches
           // the server when the form is confirmed.
           TFuncoesModuloCTE::Registro().Tab().FieldByName("observacoesgerais").SetValue(db::Value("RECUSADA"));
           mostrado = Mostrado([&] { Clicar(f, "BtnConfirmar"); });
           EXPECT_TRUE(f.isVisible()) << "the form keeps what was typed";
           Clicar(f, "BtnCancelar");
         });
         (void)TFuncoesModuloCTE::Alterar("57", lista.get());
         EXPECT_EQ(Contagem("select count(*) from cte where observacoesgerais = 'RECUSADA'"), 0);
         return mostrado;
       },
       TErroBanco::kValorRecusado, "teste_cte_recusado"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.acao);
    // Without this, a case could pass on the log entries of the one before.
    std::filesystem::remove(app::TLogErro::ArquivoLog());
    const std::vector<std::string> mostrado = c.executar();
    // Comparing whole vectors checks the number of messages and the exact text together, so server
    // words leaking into the message fail too.
    EXPECT_EQ(mostrado, std::vector<std::string>{c.mostrado});
    EXPECT_TRUE(acoes.empty()) << "a window expected never opened";
    // A function left over would otherwise run on the first window of the next case.
    acoes.clear();
    const std::string log = programa.LerLog();
    EXPECT_NE(log.find(c.noLog), std::string::npos) << log;
    EXPECT_NE(log.find("Função      : Conexao Banco de Dados\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Foto        : "), std::string::npos) << "the windows as they stood";
    // The case that loses its session leaves the main connection closed, and the cases after it
    // need it.
    if (!app::GetConn().IsOpen()) app::GetConn().Reopen(database().params());
  }
}

}  // namespace
