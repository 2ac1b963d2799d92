// The CT-e module's routines on the edited CT-e: a new CT-e with its defaults,
// its number at the first save (two stations, a number taken meanwhile), the
// refusals by status (read by the save itself, not when the window opened),
// the receivable hooks around a save, the delete and the cancel of a CT-e
// never numbered, each in one transaction.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <future>
#include <thread>

#include "ListaCTeBase.h"
#include "app/shell/TRelogio.h"
#include "cte/management/core/TNumeracaoCTe.h"
#include "cte/management/core/TTravaCTe.h"
#include "platform/dataset/Query.h"

namespace {

using namespace ctelista;
using registrostest::Filho;

// Each table here holds rows tied to a CT-e by codcte. One SubRegistros call adds one row to each
// of the five, which is where the expected count of 5 in the tests comes from; a table added here
// changes that number.
constexpr const char* kSubRegistros[] = {"qtdcargacet", "ctenf", "cteoutrosvalores", "obscte", "infodocanterior"};

// Fixture for the module's Novo, Alterar and Excluir. A test first queues what to do in the window
// with NoCadastro, then makes the call that opens it; the action runs inside that call and ends by
// saving or cancelling, so the call can return. Actions capture the test's locals by reference, so
// they must run before those go out of scope.
class CadastroCTe : public ListaCTeBase {
 protected:
  void SetUp() override {
    ListaCTeBase::SetUp();
    // Given its SQL only; Posicionar opens it. The left join keeps CT-es that have no xmlcte row,
    // with a null status, apart from those whose row holds an empty one.
    lista = std::make_unique<platform::dataset::Query>(conn());
    lista->SetSQL("select c.codcte, c.numerocte, x.status from cte c left join xmlcte x on x.codcte = c.codcte "
                  "order by c.codcte");
  }
  // Queues an action on the next entry form.
  void NoCadastro(std::function<void(app::forms::TFCadastroRegistro&)> acao) {
    // The cast is to a reference, so a window of another type throws std::bad_cast instead of
    // being driven as if it were the entry form.
    acoes.push_back([acao](QWidget& w) { acao(dynamic_cast<app::forms::TFCadastroRegistro&>(w)); });
  }
  static void Confirmar(QWidget& w) { Filho<QPushButton>(w, "BtnConfirmar").click(); }
  static void Cancelar(QWidget& w) { Filho<QPushButton>(w, "BtnCancelar").click(); }
  // An open list is refreshed first, because a CT-e inserted since it was opened is not yet among
  // its rows. The ASSERT leaves only this helper: the test itself goes on after a failed Locate.
  void Posicionar(int codcte) {
    if (lista->Active()) lista->Refresh();
    else lista->Open();
    ASSERT_TRUE(lista->Locate("codcte", {db::Value(codcte)}));
  }
  // Null and empty text both read as '', so a comparison with "" does not tell them apart. The row
  // must exist, since field(0, 0) is read without a check; a cancelled new CT-e has to be read
  // before its window closes.
  std::string Coluna(int codcte, const std::string& coluna) {
    return conn().ExecuteRaw("select coalesce(cast(" + coluna + " as text), '') from cte where codcte = " +
                             std::to_string(codcte)).field(0, 0).AsText();
  }
  int Numero(int codcte) { return std::stoi(Coluna(codcte, "numerocte")); }
  void SubRegistros(int codcte) {
    for (const char* t : kSubRegistros)
      conn().ExecuteRaw(std::string("insert into ") + t + " (codcte) values (" + std::to_string(codcte) + ")");
  }
  // Counts whole tables, not the rows of one CT-e, so 0 and 5 are meaningful only while a test
  // gives sub-records to a single CT-e.
  std::int64_t ContarSubRegistros() {
    std::int64_t n = 0;
    for (const char* t : kSubRegistros) n += Contagem(std::string("select count(*) from ") + t);
    return n;
  }
  std::unique_ptr<platform::dataset::Query> lista;
};

TEST_F(CadastroCTe, NovoComOsPadroesDoModeloEDaReforma) {
  struct Caso {
    const char* modelo;
    bool reforma;
    const char* tomador;
    const char* rntrc;
    const char* taf;
    const char* registro;
    const char* classificacao;
  };
  // Model 57 takes the sender as payer and fills rntrc; model 67 takes "Outros" and fills taf and
  // nroregestadual. The classification is filled only with the reform on, and differs by model:
  // 000001 for 57, 000002 for 67.
  const Caso casos[] = {
      {"57", false, "Remetente", "12345678", "", "", ""},
      {"57", true, "Remetente", "12345678", "", "", "000001"},
      {"67", false, "Outros", "", "123456789012", "RE-99", ""},
      {"67", true, "Outros", "", "123456789012", "RE-99", "000002"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.modelo) + (c.reforma ? " com reforma" : " sem reforma"));
    // The setting alternates from case to case, so a value kept from the previous Novo would fail
    // from the second case on.
    conn().ExecuteRaw(std::string("update configuracao2 set ativaregrasreforma = ") + (c.reforma ? "true" : "false"));
    int codcte = 0;
    NoCadastro([&](app::forms::TFCadastroRegistro& f) {
      // Stored already, unnumbered, so sub-records can attach to it.
      codcte = static_cast<int>(Contagem("select max(codcte) from cte"));
      EXPECT_EQ(Coluna(codcte, "numerocte"), "0");
      EXPECT_EQ(Coluna(codcte, "tipotomador"), c.tomador);
      EXPECT_EQ(Coluna(codcte, "rntrc"), c.rntrc);
      EXPECT_EQ(Coluna(codcte, "taf"), c.taf);
      EXPECT_EQ(Coluna(codcte, "nroregestadual"), c.registro);
      EXPECT_EQ(Coluna(codcte, "ibscbs_cclasstrib"), c.classificacao);
      EXPECT_EQ(Coluna(codcte, "cst"), "00 - Tributação normal");
      // The same series is expected for both models, so this does not tell them apart; the check
      // of modelos after the window closes does.
      EXPECT_EQ(Coluna(codcte, "codmodeloserie"), std::to_string(serie57));
      EXPECT_EQ(Coluna(codcte, "tipomodal"), "Rodoviário");
      EXPECT_EQ(f.windowTitle(), "Cadastro CTE");
      EXPECT_EQ(f.ListaChamada, lista.get());
      Cancelar(f);
    });
    // True although the window was cancelled: the result says that the entry form was opened, not
    // that a CT-e was saved.
    EXPECT_TRUE(TFuncoesModuloCTE::Novo(c.modelo, lista.get()));
    EXPECT_EQ(modelos.back(), c.modelo);
    // Shows that the queued action ran. Without it, the checks inside the action could be skipped
    // and the case would still pass.
    EXPECT_GT(codcte, 0);
  }
}

// The emission time of a new CT-e is the program's clock, not the machine's:
// the clock set to a late evening on the last day of a year, far from the
// day the test runs, must be what the row holds.
TEST_F(CadastroCTe, NovoCarimbaAEmissaoPeloRelogioDoPrograma) {
  app::TRelogio::Fixar(vx::TDateTime::Encode(2026, 12, 31, 23, 30, 15));
  std::string emissao;
  NoCadastro([&](app::forms::TFCadastroRegistro& f) {
    emissao = Coluna(static_cast<int>(Contagem("select max(codcte) from cte")), "datahoraemissao");
    Cancelar(f);
  });
  const bool aberto = TFuncoesModuloCTE::Novo("57", lista.get());
  // Released before the ASSERT, which would otherwise leave the test with the clock still fixed
  // for the tests after it.
  app::TRelogio::Liberar();
  ASSERT_TRUE(aberto);
  EXPECT_EQ(emissao, "2026-12-31 23:30:15");
}

// The sub-records are attached while the window is open, so the cancel has to remove them along
// with the cte row. Nothing goes into the history, as the CT-e was never saved.
TEST_F(CadastroCTe, NovoCanceladoNaoDeixaLinhasNemVoltaASequencia) {
  int codcte = 0;
  NoCadastro([&](app::forms::TFCadastroRegistro& f) {
    // Keys come from a growing sequence, so the highest one belongs to the CT-e this window has
    // just created.
    codcte = static_cast<int>(Contagem("select max(codcte) from cte"));
    SubRegistros(codcte);
    Cancelar(f);
  });
  ASSERT_TRUE(TFuncoesModuloCTE::Novo("57", lista.get()));
  EXPECT_EQ(Contagem("select count(*) from cte"), 0);
  EXPECT_EQ(ContarSubRegistros(), 0);
  EXPECT_TRUE(Historico().empty());
  // The key is not given back: the next CT-e takes a new one.
  NoCadastro([&](app::forms::TFCadastroRegistro& f) {
    EXPECT_GT(Contagem("select max(codcte) from cte"), codcte);
    Cancelar(f);
  });
  ASSERT_TRUE(TFuncoesModuloCTE::Novo("57", lista.get()));
}

// The trigger refuses the delete of the cte row, so any sub-record deletes made in the same
// transaction must be undone with it: one CT-e and all five sub-records remain.
TEST_F(CadastroCTe, CancelarDeNovoQueFalhaNaoApagaMetade) {
  conn().ExecuteRaw(
      "create or replace function fx_recusa() returns trigger language plpgsql as "
      "$$ begin raise exception 'recusado'; end $$");
  conn().ExecuteRaw("create trigger fx_recusa before delete on cte for each row execute function fx_recusa()");
  NoCadastro([&](app::forms::TFCadastroRegistro& f) {
    SubRegistros(static_cast<int>(Contagem("select max(codcte) from cte")));
    Cancelar(f);
  });
  ASSERT_TRUE(TFuncoesModuloCTE::Novo("57", lista.get()));
  conn().ExecuteRaw("drop trigger fx_recusa on cte");
  EXPECT_EQ(Contagem("select count(*) from cte"), 1);
  EXPECT_EQ(ContarSubRegistros(), 5);
}

TEST_F(CadastroCTe, PrimeiroNumeroPerguntadoEDepoisOSeguinte) {
  int codcte = 0;
  NoCadastro([&](app::forms::TFCadastroRegistro& f) {
    codcte = static_cast<int>(Contagem("select max(codcte) from cte"));
    // Two replies that give no number: a text that is not one, and no reply at all. Both leave the
    // window open and the CT-e at number 0, so the same window can try again with 15.
    for (const std::optional<QString>& r : {std::optional<QString>("abc"), std::optional<QString>()}) {
      programa.alerta.Limpar();
      Responder(r);
      Confirmar(f);
      EXPECT_EQ(Mensagem(), "Número do CTe Não Informado!");
      EXPECT_TRUE(f.isVisible());
      EXPECT_EQ(Numero(codcte), 0);
    }
    Responder(QString("15"));
    Confirmar(f);
  });
  // This CT-e is numbered, but in serie67. It must not spare serie57 its question, since numbering
  // goes by series.
  Posicionar(Cte(1, Dia(QDate::currentDate()), serie67));  // the list the form was opened from
  ASSERT_TRUE(TFuncoesModuloCTE::Novo("57", lista.get()));
  EXPECT_EQ(Numero(codcte), 15);
  EXPECT_EQ(Mensagem(), "Operação realizada com sucesso!");
  // The first save of a new CT-e is recorded as a change.
  EXPECT_EQ(Historico(), (std::vector<std::string>{"Alteração"}));
  // The list was left on the serie67 CT-e; after the save it stands on the new one.
  EXPECT_EQ(lista->FieldByName("codcte").AsInteger(), codcte);

  // The series now holds number 15, so the second CT-e takes 16 without asking.
  int segundo = 0;
  NoCadastro([&](app::forms::TFCadastroRegistro& f) {
    segundo = static_cast<int>(Contagem("select max(codcte) from cte"));
    Confirmar(f);  // no question: a prompt would block here
  });
  ASSERT_TRUE(TFuncoesModuloCTE::Novo("57", lista.get()));
  EXPECT_EQ(Numero(segundo), 16);
}

// The first CT-e of a series offers the series' "Nº Próx. Nota"; a series
// without one offers nothing to take as it stands.
TEST_F(CadastroCTe, PrimeiroNumeroOfereceONumeroDaSerie) {
  struct Caso {
    int proxima;
    const char* oferecido;
    int numero;  // 0: refused as offered
  };
  // The refused one first: a numbered CT-e would leave the series nothing to ask.
  for (const Caso& c : {Caso{0, "0", 0}, Caso{120, "120", 120}}) {
    SCOPED_TRACE(c.proxima);
    conn().ExecuteRaw("update modeloserie set numeroinicionf = " + std::to_string(c.proxima) +
                      " where codmodeloserie = " + std::to_string(serie57));
    int codcte = 0;
    QString oferecido;
    NoCadastro([&](app::forms::TFCadastroRegistro& f) {
      codcte = static_cast<int>(Contagem("select max(codcte) from cte"));
      // The prompt is modal and blocks inside Confirmar, so the timer is set before it. It fires
      // in the prompt's own event loop, when the active modal widget is the prompt and no longer
      // the entry form.
      QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr) << "no prompt";
        oferecido = Filho<QLineEdit>(*w, "Edit1").text();
        Filho<QPushButton>(*w, "btnConfirmar").click();
      });
      programa.alerta.Limpar();
      Confirmar(f);
      if (c.numero == 0) {
        EXPECT_EQ(Mensagem(), "Número do CTe Não Informado!");
        // A refused number leaves the window open, and Novo returns only once it is closed; an
        // accepted one closes it by itself.
        Cancelar(f);
      }
    });
    // serie67 holds 1 in the first case and 121 in the second, so an offer drawn from that series
    // would not match the expected 0 or 120.
    Posicionar(Cte(c.proxima + 1, Dia(QDate::currentDate()), serie67));
    ASSERT_TRUE(TFuncoesModuloCTE::Novo("57", lista.get()));
    EXPECT_EQ(oferecido.toStdString(), c.oferecido);
    if (c.numero > 0) EXPECT_EQ(Numero(codcte), c.numero);
    else EXPECT_EQ(Contagem("select count(*) from cte where codcte = " + std::to_string(codcte)), 0);
  }
}

// The hook writes each call down as text, so one comparison checks how many calls there were and
// with what arguments. The list stays empty through refusals, a cancel and a failed save, and gets
// its single entry from the save that succeeds.
TEST_F(CadastroCTe, AlterarRecusadoPorStatusEFinanceiroSoDepoisDeGravar) {
  std::vector<std::string> chamadas;
  TGanchosModuloCTE::GerarFinanceiroCTe = [&](int32_t c, int32_t, int32_t, double valor, int32_t numero,
                                              vx::TDateTime, const std::string& indicador,
                                              const std::string& substituido) {
    chamadas.push_back("gerar " + std::to_string(c) + " " + std::to_string(numero) + " " +
                       std::to_string(static_cast<int>(valor)) + " " + indicador + " em lugar de " + substituido);
    return std::string();
  };
  const QDate hoje = QDate::currentDate();
  for (const char* status : {"Transmitida", "Cancelada", "Denegado", "Enviada sem retorno"}) {
    // One more CT-e is stored in each pass, so the count gives the numbers 1 to 4 and each refusal
    // message must name its own.
    const int numero = 1 + static_cast<int>(Contagem("select count(*) from cte"));
    const int c = Cte(numero, Dia(hoje));
    Xml(c, status);
    Posicionar(c);
    programa.alerta.Limpar();
    // No action is queued: the refusal has to come before any window opens.
    EXPECT_FALSE(TFuncoesModuloCTE::Alterar("57", lista.get())) << status;
    EXPECT_EQ(Mensagem(), "CT-e " + std::to_string(numero) + " já foi transmitido e não pode ser alterado.") << status;
  }
  EXPECT_TRUE(chamadas.empty());

  // An empty status is editable; cancelled, the entries stay untouched.
  const int c = Cte(50, Dia(hoje), 0, "A Pagar");
  Xml(c, "");
  Posicionar(c);
  NoCadastro([](app::forms::TFCadastroRegistro& f) { Cancelar(f); });
  ASSERT_TRUE(TFuncoesModuloCTE::Alterar("57", lista.get()));
  EXPECT_TRUE(chamadas.empty());

  // A save that fails records nothing either.
  conn().ExecuteRaw(
      "create or replace function fx_recusa() returns trigger language plpgsql as "
      "$$ begin raise exception 'recusado'; end $$");
  conn().ExecuteRaw("create trigger fx_recusa before update on cte for each row execute function fx_recusa()");
  NoCadastro([](app::forms::TFCadastroRegistro& f) {
    // A changed field gives the save something to update, which is what sets off the refusing
    // trigger.
    TFuncoesModuloCTE::Registro().Tab().FieldByName("observacoesgerais").SetValue(db::Value("nova"));
    Confirmar(f);
    EXPECT_TRUE(f.isVisible());
    Cancelar(f);
  });
  ASSERT_TRUE(TFuncoesModuloCTE::Alterar("57", lista.get()));
  conn().ExecuteRaw("drop trigger fx_recusa on cte");
  EXPECT_TRUE(chamadas.empty());

  // Saved: the new entries replace the old ones (by the indicator stored before).
  NoCadastro([this](app::forms::TFCadastroRegistro& f) {
    TFuncoesModuloCTE::Registro().Tab().FieldByName("indicadordepagamento").SetValue(db::Value("Pago"));
    Confirmar(f);
  });
  ASSERT_TRUE(TFuncoesModuloCTE::Alterar("57", lista.get()));
  const std::string k = std::to_string(c);
  // The stored total 150.5 is cut to 150 by the hook's cast to int. "Pago" is the indicator just
  // saved and "A Pagar" the one the row held before, so the old value has to be read before the
  // update overwrites it.
  EXPECT_EQ(chamadas, (std::vector<std::string>{"gerar " + k + " 50 150 Pago em lugar de A Pagar"}));
  EXPECT_EQ(Coluna(c, "indicadordepagamento"), "Pago");
}

// An edit window opened before another station sent the CT-e: its save reads
// the status under the CT-e's lock and is refused, while the other station
// holds the CT-e and once it has sent it; nothing is written, no receivable.
TEST_F(CadastroCTe, GravacaoDeEdicaoAbertaAntesDoEnvioRecusada) {
  std::vector<int> gerados;
  TGanchosModuloCTE::GerarFinanceiroCTe = [&](int32_t c, int32_t, int32_t, double, int32_t, vx::TDateTime,
                                              const std::string&, const std::string&) {
    gerados.push_back(c);
    return std::string();
  };
  const int c = Cte(40, Dia(QDate::currentDate()));
  // A connection of its own, so that the lock and the insert come from a session other than the
  // one that saves.
  platform::db::Connection outraEstacao(database().params());
  struct Caso {
    const char* nome;
    std::function<void()> enquantoAberta;
    std::string recusa;
  };
  // Declared outside the cases so that the lock taken inside a callback is still held when
  // Confirmar runs.
  std::unique_ptr<cte::gestao::TTravaCTe> trava;
  // The order matters: the second case leaves an xmlcte row with a sent status, after which
  // Alterar would refuse before opening a window.
  const Caso casos[] = {
      {"another station sending", [&] { trava = std::make_unique<cte::gestao::TTravaCTe>(outraEstacao, c, cte::gestao::TAtividadeCTe::Transmissao); },
       cte::gestao::TTravaCTe::MensagemOcupado(40, cte::gestao::TAtividadeCTe::Transmissao)},
      {"sent since the window opened",
       [&] {
         outraEstacao.ExecuteRaw("insert into xmlcte (codcte, status) values (" + std::to_string(c) +
                                 ", 'Enviada sem retorno')");
       },
       "CT-e 40 já foi transmitido e não pode ser alterado."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Lets go of the first case's lock; still held, it would make the second case fail as busy
    // instead of as already sent.
    trava.reset();
    Posicionar(c);
    programa.alerta.Limpar();
    NoCadastro([&](app::forms::TFCadastroRegistro& f) {
      // Runs after Alterar has let the window open, so only a check made by the save itself can
      // notice the change.
      caso.enquantoAberta();
      // Differs from the stored 150.5, so a write that slipped through the refusal would show in
      // the check below.
      TFuncoesModuloCTE::Registro().Tab().FieldByName("valortotal").SetValue(db::Value(2222.22));
      Confirmar(f);
      EXPECT_TRUE(f.isVisible());
      EXPECT_EQ(Mensagem(), caso.recusa);
      Cancelar(f);
    });
    ASSERT_TRUE(TFuncoesModuloCTE::Alterar("57", lista.get()));
    EXPECT_EQ(Coluna(c, "valortotal"), "150.5");
  }
  EXPECT_TRUE(gerados.empty());
}

TEST_F(CadastroCTe, ExcluirSoSemLinhaXmlEEmUmaTransacao) {
  const QDate hoje = QDate::currentDate();
  const int apagado = Cte(1, Dia(hoje)), enviada = Cte(2, Dia(hoje)), livre = Cte(3, Dia(hoje));
  // An empty status can still be edited, but here it blocks the delete: what counts is that an
  // xmlcte row exists, not what its status says.
  Xml(apagado, "");
  Xml(enviada, "Enviada sem retorno");
  for (const auto& [c, numero] : {std::pair{apagado, 1}, std::pair{enviada, 2}}) {
    Posicionar(c);
    programa.alerta.Limpar();
    EXPECT_FALSE(TFuncoesModuloCTE::Excluir(lista.get()));
    // The whole list of messages is compared, so a confirmation question asked before the refusal
    // would fail the test.
    EXPECT_EQ(programa.alerta.Mensagens(),
              (std::vector<std::string>{"CT-e " + std::to_string(numero) + " já foi transmitido e não pode ser excluído."}));
  }

  SubRegistros(livre);
  conn().ExecuteRaw(
      "create or replace function fx_recusa() returns trigger language plpgsql as "
      "$$ begin raise exception 'recusado'; end $$");
  conn().ExecuteRaw("create trigger fx_recusa before delete on cte for each row execute function fx_recusa()");
  Posicionar(livre);
  // Answers the confirmation. With no xmlcte row the delete goes ahead, and it is the trigger that
  // stops it, so the sub-records must come back and no history may be written.
  programa.alerta.Responder(true);
  EXPECT_FALSE(TFuncoesModuloCTE::Excluir(lista.get()));
  EXPECT_EQ(Mensagem(), "Não Foi Possível Excluir o Registro Selecionado!");
  EXPECT_EQ(ContarSubRegistros(), 5);
  EXPECT_TRUE(Historico().empty());
  conn().ExecuteRaw("drop trigger fx_recusa on cte");

  Posicionar(livre);
  programa.alerta.Responder(true);
  EXPECT_TRUE(TFuncoesModuloCTE::Excluir(lista.get()));
  EXPECT_EQ(Contagem("select count(*) from cte where codcte = " + std::to_string(livre)), 0);
  EXPECT_EQ(ContarSubRegistros(), 0);
  EXPECT_EQ(Historico(), (std::vector<std::string>{"Exclusão"}));
}

// With 5 stored, the other station takes 6 and keeps the series' lock; this save waits for it,
// then sees 6 and takes 7. Had both read the highest number at once, both would have come to 6.
TEST_F(CadastroCTe, DuasEstacoesAoMesmoTempoTomamDoisNumeros) {
  Cte(5, Dia(QDate::currentDate()));
  platform::db::Connection outra(database().params());
  std::promise<int> numeroOutra;
  std::promise<void> bloqueou;
  NoCadastro([&](app::forms::TFCadastroRegistro& f) {
    // The other station holds the series' lock until this save waits for it.
    std::thread estacao([&] {
      const int n = cte::gestao::TNumeracaoCTe::NumerarEGravar(outra, serie57, 0, [&](int32_t numero) {
        outra.Execute("insert into cte (codmodeloserie, numerocte) values (:s, :n)",
                      {{"s", db::Value(serie57)}, {"n", db::Value(numero)}});
        // Signalled only once the lock is held and the row inserted, so that Confirmar cannot
        // start first and take 6 itself.
        bloqueou.set_value();
        platform::db::Connection olhar(database().params());
        // Loops until an advisory lock request is waiting, which is Confirmar blocked on the
        // series. pg_locks covers the whole server, hence the filter on this database: a wait in
        // another one would end the loop too soon. If the save never waited for the lock, the test
        // would hang here rather than fail.
        while (olhar.ExecuteRaw("select count(*) from pg_locks where locktype = 'advisory' and not granted"
                                      " and database = (select oid from pg_database where datname = current_database())")
                   .field(0, 0).AsInt64() == 0)
          std::this_thread::yield();
      });
      numeroOutra.set_value(n);
    });
    bloqueou.get_future().wait();
    Confirmar(f);
    // Joined inside the action, because the thread uses its locals by reference and destroying a
    // std::thread that was not joined ends the program.
    estacao.join();
  });
  ASSERT_TRUE(TFuncoesModuloCTE::Novo("57", lista.get()));
  EXPECT_EQ(numeroOutra.get_future().get(), 6);
  EXPECT_EQ(Contagem("select max(numerocte) from cte"), 7);
  EXPECT_EQ(Contagem("select count(*) from cte where numerocte = 7"), 1);
}

TEST_F(CadastroCTe, NumeroTomadoPorForaEPulado) {
  Cte(5, Dia(QDate::currentDate()));
  // This save's update waits on lock 77 while another writer, without the
  // series' lock, takes number 6; the save then runs once more with 7.
  conn().ExecuteRaw(
      "create or replace function fx_espera() returns trigger language plpgsql as "
      "$$ begin perform pg_advisory_xact_lock_shared(77); return new; end $$");
  // Fires on update only, so Novo's insert of the unnumbered row passes; it is the numbering save
  // that stops at it.
  conn().ExecuteRaw("create trigger fx_espera before update on cte for each row execute function fx_espera()");
  platform::db::Connection outra(database().params());
  // Held exclusively by this session, it blocks the shared request made in the trigger. It belongs
  // to the session, not to a transaction, so the unlock has to come from the same connection.
  outra.ExecuteRaw("select pg_advisory_lock(77)");
  int codcte = 0;
  NoCadastro([&](app::forms::TFCadastroRegistro& f) {
    codcte = static_cast<int>(Contagem("select max(codcte) from cte"));
    std::thread escritor([&] {
      platform::db::Connection olhar(database().params());
      // A single-key advisory lock shows the low half of its key as objid, so 77 picks out the
      // trigger's wait and not one for the series.
      while (olhar.ExecuteRaw("select count(*) from pg_locks where locktype = 'advisory' and objid = 77 and not granted"
                                    " and database = (select oid from pg_database where datname = current_database())")
                 .field(0, 0).AsInt64() == 0)
        std::this_thread::yield();
      // The save has already chosen 6 but is held before its row is written, so this insert gets
      // the number first. Once unlocked, the update with 6 collides, and the second attempt passes
      // the trigger without waiting.
      outra.Execute("insert into cte (codmodeloserie, numerocte) values (:s, 6)", {{"s", db::Value(serie57)}});
      outra.ExecuteRaw("select pg_advisory_unlock(77)");
    });
    Confirmar(f);
    escritor.join();
  });
  ASSERT_TRUE(TFuncoesModuloCTE::Novo("57", lista.get()));
  conn().ExecuteRaw("drop trigger fx_espera on cte");
  EXPECT_EQ(Numero(codcte), 7);
  // The one row with 6 is the other writer's; the save took 7 and did not overwrite or repeat it.
  EXPECT_EQ(Contagem("select count(*) from cte where numerocte = 6"), 1);
}

}  // namespace
