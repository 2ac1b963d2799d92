// A cancelled CT-e in finance: the question after the cancellation, its
// instalments and boletos cancelled or kept by the answer, a remitted boleto
// named and left to the bank, no boleto or instalment generated for the CT-e
// any more, a cancelled boleto never printed or remitted, and two stations
// (their own connections) generating and closing at the same moment. A CT-e
// never sent deleted with its open instalments and boletos, or refused.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "RegistroTeste.h"
#include "cte/management/boleto/TBoletoCTe.h"
#include "cte/management/boleto/TRemessaBoletoCTe.h"
#include "cte/management/boleto/TCancelamentoFinanceiroCTe.h"
#include "cte/management/boleto/TExclusaoCTe.h"
#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TAlteracaoCTe.h"
#include "cte/management/core/TTravaCTe.h"
#include "cte/management/core/TFinanceiroCTe.h"
#include "cte/management/core/TParcelasCTe.h"
#include "cte/management/forms/TFuncoesBoletoCTE.h"
#include "cte/management/forms/TFuncoesFinanceiroCTE.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "platform/boleto/TZORoBoleto.h"
#include "platform/boleto/TZORoBoletoFC.h"
#include "platform/dataset/Query.h"

namespace {

namespace db = platform::db;
using cte::gestao::TBoletoCTe;
using cte::gestao::TCancelamentoFinanceiroCTe;
using cte::gestao::TExclusaoCTe;
using cte::gestao::TFinanceiroCTe;
using cte::gestao::TNovoBoletoCTe;
using cte::gestao::TParcelasCTe;
using cte::gestao::telas::TFuncoesBoletoCTE;
using cte::gestao::telas::TFuncoesFinanceiroCTE;
using namespace registrostest;

// The numbers follow from the counters SetUp leaves: the boleto sequence stands at 41 and the
// bank's own count at 0, so the first boleto of a round is 42 with nosso número 1 and the second
// is 43 with nosso número 2. This text therefore fits only a test whose second boleto is the
// remitted one.
constexpr const char* kRemetidoNomeado =
    "Boleto nº 0000000043 (nosso número 2, Bradesco) já enviado em remessa: continua em aberto no banco; peça a "
    "baixa ao banco.";

// Fixture for the finance of one CT-e on a real database. The helpers build a CT-e, its
// instalments and its boletos through the production classes, and Estado and Contadores reduce the
// result to short strings, so that a test can compare the whole outcome at once. One client and
// one bank serve every round of a test.
class CancelamentoFinanceiro : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    // A skip or a fatal failure in the base SetUp returns only from that function, so it has to be
    // looked at here before the database is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // Restarting the identities makes keys predictable: the first boleto of a test has codboleto
    // 1, which some cases rely on.
    conn().ExecuteRaw(
        "truncate boleto, contasareceber, vinculocrboleto, cliente, banco, participante, cte, xmlcte restart identity "
        "cascade");
    // Interest, fine, discount and protest are zeroed so that no charge setting left in the
    // database alters the boletos. The sequence of 41 makes 42 the first number given out.
    conn().ExecuteRaw(
        "update configuracao set boleto_sequencianumero = 41, boleto_alterarnumeroboleto = false, boleto_juros = 0, "
        "boletoporcjuros = 0, boletoporcmultames = 0, boleto_jurosaposvenc = false, boleto_multa = 0, "
        "boleto_desconto = 0, banco_diasprotetosaposvencimento = 0, boleto_diasmultaaposvencimento = 0");
    cliente = Id("insert into cliente (razaosocialnome, cnpjcpf) values ('Maria Souza', '12345678909') "
                 "returning codcliente");
    banco = Id("insert into banco (nomebanco, numbanco, digbanco, agencia, digagencia, numconta, digconta, carteira) "
               "values ('Bradesco', '237', '2', '3390', '1', '12345', '6', '09') returning codbanco");
    impressos = 0;
    // Printing goes through a replaceable static function, so the test counts the calls instead of
    // opening the printer. The lambda holds this fixture's address, which is why TearDown must put
    // another function back before the fixture is destroyed.
    TBoletoCTe::imprimir = [this](platform::boleto::TZORoBoleto&, platform::boleto::TZORoBoletoFC&) { ++impressos; };
    cte::gestao::telas::TFuncoesModuloCTE::aoCriarJanela = Condutor();
  }
  void TearDown() override {
    // Both hooks are static and outlive the test. Left in place, they would carry this test's
    // behaviour, and a pointer to a destroyed fixture, into the next one. GoogleTest runs TearDown
    // even after a skipped SetUp, so the restoring does not depend on how far SetUp came.
    cte::gestao::telas::TFuncoesModuloCTE::aoCriarJanela = nullptr;
    TBoletoCTe::imprimir = [](platform::boleto::TZORoBoleto& b, platform::boleto::TZORoBoletoFC& fc) {
      fc.Imprimir(b);
    };
    RegistroTeste::TearDown();
  }

  // Reads the first column of the first row, so the statement must return one: an insert needs its
  // "returning" clause.
  int Id(const std::string& sql) { return conn().ExecuteRaw(sql).field(0, 0).AsInt32(); }
  // With no status given, no xmlcte row is written at all, which is how these tests represent a
  // CT-e never sent. Number 1 and the total of 300 reappear in the expected messages.
  int Cte(const std::string& status = "") {
    const int cod = Id("insert into cte (numerocte, valortotal) values (1, 300) returning codcte");
    if (!status.empty()) Status(cod, status);
    return cod;
  }
  // Deleting before inserting keeps a single status row per CT-e, whatever was stored before. An
  // empty status still writes a row, unlike Cte called without one.
  void Status(int codcte, const std::string& status) {
    conn().Execute("delete from xmlcte where codcte = :c", {{"c", db::Value(codcte)}});
    conn().Execute("insert into xmlcte (codcte, status) values (:c, :s)", {{"c", db::Value(codcte)}, {"s", status}});
  }
  static TNovoBoletoCTe Novo(int codbanco, int codcliente, int codcte) {
    TNovoBoletoCTe n;
    n.codbanco = codbanco;
    n.codcliente = codcliente;
    n.codcte = codcte;
    n.valor = 100;
    n.emissao = vx::TDate::Encode(2025, 3, 1);
    n.vencimento = vx::TDate::Encode(2025, 4, 1);
    return n;
  }
  // The optional connection lets a second station generate the boleto in its own session and
  // transaction; without it the fixture's connection is used.
  int Boleto(int codcte, db::Connection* c = nullptr) {
    return TBoletoCTe::GerarBoleto(c != nullptr ? *c : conn(), Novo(banco, cliente, codcte));
  }
  // The total is always 300, so three instalments are R$ 100,00 each, the amount the refusal
  // messages quote.
  int32_t Parcelas(int codcte, int n) {
    cte::gestao::TGeracaoParcelas g;
    g.codcte = codcte;
    g.codcliente = cliente;
    g.documento = "1";
    g.primeiroVencimento = vx::TDate::Encode(2025, 4, 1);
    g.valor = 300;
    g.parcelas = n;
    return TParcelasCTe::Gerar(conn(), g);
  }
  // "situacao of its instalments | status of its boletos | situacao of the boletos' receivables", by key.
  std::string Estado(int codcte) {
    // Each part is wrapped in coalesce because string_agg over no rows gives null, and null joined
    // to text would wipe out the whole result. A CT-e with nothing thus reads "||". A boleto's
    // receivable is found through the boleto and shows only in the third part, so "C,1,C|C,R|C,0"
    // means three instalments, two boletos and two receivables.
    const std::string c = std::to_string(codcte);
    return conn()
        .ExecuteRaw("select coalesce((select string_agg(situacao, ',' order by codcontasareceber) from contasareceber "
                    "where codcte = " + c + "), '') || '|' || coalesce((select string_agg(status, ',' order by "
                    "codboleto) from boleto where codcte = " + c + "), '') || '|' || coalesce((select "
                    "string_agg(r.situacao, ',' order by r.codcontasareceber) from contasareceber r join boleto b "
                    "using (codboleto) where b.codcte = " + c + "), '')")
        .field(0, 0)
        .AsText();
  }
  // Gives the boleto sequence and the bank's count as one text, such as "41|0". Comparing it
  // before and after a refused generation shows whether a number was drawn and lost.
  std::string Contadores() {
    return conn()
        .ExecuteRaw("select (select boleto_sequencianumero from configuracao order by codconfiguracao limit 1) || '|' "
                    "|| coalesce((select nossonumero from banco where codbanco = " + std::to_string(banco) + "), 0)")
        .field(0, 0)
        .AsText();
  }
  // No CT-e, boleto or receivable; both counters where SetUp left them.
  void Recomecar() {
    // Client and bank are kept, so the keys read in SetUp stay valid, while the boleto and CT-e
    // keys start at 1 again. Every round of a loop therefore produces the same document numbers
    // and can be compared with the same fixed messages.
    conn().ExecuteRaw("truncate boleto, contasareceber, vinculocrboleto, cte, xmlcte restart identity cascade");
    conn().ExecuteRaw("update banco set nossonumero = 0");
    conn().ExecuteRaw("update configuracao set boleto_sequencianumero = 41");
  }
  // A cancelled CT-e with three instalments (the second already paid), an
  // open boleto with its receivable and a remitted boleto with its own.
  int CTeComFinanceiro() {
    // The CT-e has to start as transmitted, because generation refuses a cancelled one. The
    // cancellation is written last, once the finance is in place.
    const int cod = Cte("Transmitida");
    (void)Parcelas(cod, 3);
    conn().ExecuteRaw("update contasareceber set situacao = '1' where codcontasareceber = (select "
                      "codcontasareceber from contasareceber where codcte = " + std::to_string(cod) +
                      " order by codcontasareceber offset 1 limit 1)");
    // The order of the two calls matters: the open boleto takes number 42 and the remitted one 43,
    // as kRemetidoNomeado expects.
    const int aberto = Boleto(cod), remetido = Boleto(cod);
    (void)TBoletoCTe::GerarContasReceberBoleto(conn(), aberto);
    (void)TBoletoCTe::GerarContasReceberBoleto(conn(), remetido);
    conn().ExecuteRaw("update boleto set status = 'R' where codboleto = " + std::to_string(remetido));
    Status(cod, "Cancelada");
    return cod;
  }

  int cliente = 0, banco = 0, impressos = 0;
};

TEST_F(CancelamentoFinanceiro, PerguntaECancelaParcelasEBoletosAbertosConformeAResposta) {
  struct Caso {
    bool resposta;
    std::vector<std::string> mensagens;
    std::string estado;
  };
  // Three instalments less the paid one leave 2, and of the two boletos the remitted one is not
  // counted but named on a line of its own. The same line follows the result too, since the bank
  // still has to be told after a "Sim".
  const std::string pergunta = "O CT-e cancelado tem 2 parcelas e 1 boleto em aberto. Deseja cancelá-los?\r\n" +
                               std::string(kRemetidoNomeado);
  // On "Sim" the paid instalment keeps its 1 and the remitted boleto its R, with that boleto's
  // receivable still 0; everything else turns to C. On "Não" the state is the one CTeComFinanceiro
  // built, and no second message appears.
  const Caso casos[] = {
      {true, {pergunta, "Cancelados: 2 parcelas e 1 boleto.\r\n" + std::string(kRemetidoNomeado)}, "C,1,C|C,R|C,0"},
      {false, {pergunta}, "0,1,0|A,R|0,0"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.resposta ? "Sim" : "Não");
    Recomecar();
    const int cod = CTeComFinanceiro();
    // Another CT-e of the same client keeps everything.
    const int outro = Cte("Transmitida");
    (void)Parcelas(outro, 1);
    (void)Boleto(outro);
    programa.alerta.Limpar();
    // The answer is queued before the call, because the question is asked and answered inside
    // CTeCancelado.
    programa.alerta.Responder(c.resposta);
    TFuncoesFinanceiroCTE::CTeCancelado(cod);
    EXPECT_EQ(programa.alerta.Mensagens(), c.mensagens);
    EXPECT_EQ(Estado(cod), c.estado);
    EXPECT_EQ(Estado(outro), "0|A|");
  }
}

// Money received in part stays as the receivables program left it: the
// instalment and the boleto's receivable it was received on are neither
// counted in the question nor cancelled, whatever is answered.
TEST_F(CancelamentoFinanceiro, RecebidosEmParteNaoSaoCancelados) {
  for (const bool resposta : {true, false}) {
    SCOPED_TRACE(resposta ? "Sim" : "Não");
    Recomecar();
    const int cod = Cte("Transmitida");
    (void)Parcelas(cod, 3);
    const int boleto = Boleto(cod);
    const int receber = TBoletoCTe::GerarContasReceberBoleto(conn(), boleto);
    // A partial receipt leaves situacao at '0' and shows only in valorresto, so a closing that
    // looked at situacao alone would cancel this instalment as well. Offset 1 picks the second of
    // the three, hence the 0 in the middle of the expected "C,0,C".
    conn().ExecuteRaw("update contasareceber set valorresto = 40 where codcontasareceber = (select codcontasareceber "
                      "from contasareceber where codcte = " + std::to_string(cod) +
                      " order by codcontasareceber offset 1 limit 1)");
    conn().ExecuteRaw("update contasareceber set valorresto = 25 where codcontasareceber = " + std::to_string(receber));
    Status(cod, "Cancelada");
    programa.alerta.Limpar();
    programa.alerta.Responder(resposta);
    TFuncoesFinanceiroCTE::CTeCancelado(cod);
    const std::string pergunta = "O CT-e cancelado tem 2 parcelas e 1 boleto em aberto. Deseja cancelá-los?";
    const std::vector<std::string> mensagens =
        resposta ? std::vector<std::string>{pergunta, "Cancelados: 2 parcelas e 1 boleto."}
                 : std::vector<std::string>{pergunta};
    EXPECT_EQ(programa.alerta.Mensagens(), mensagens);
    // The boleto itself is still open and is cancelled on "Sim", though its receivable, partly
    // received, keeps its 0. Boleto and receivable are thus judged separately.
    EXPECT_EQ(Estado(cod), resposta ? "C,0,C|C|0" : "0,0,0|A|0");
    EXPECT_EQ(Contagem("select count(*) from contasareceber where situacao = '0' and valorresto in (40, 25)"), 2);
  }
}

// The question and the result agree in gender and number with what they name.
TEST(CancelamentoFinanceiroTextos, ConcordamComParcelasEBoletos) {
  // The feminine form is used only when instalments stand alone; one boleto is enough to make it
  // masculine. The plural follows the sum of both, so 1 parcela and 1 boleto already give
  // "cancelá-los".
  struct Caso {
    int64_t parcelas, boletos;
    const char* pergunta;
    const char* resultado;
  } casos[] = {
      {1, 0, "O CT-e cancelado tem 1 parcela em aberto. Deseja cancelá-la?", "Cancelada: 1 parcela."},
      {3, 0, "O CT-e cancelado tem 3 parcelas em aberto. Deseja cancelá-las?", "Canceladas: 3 parcelas."},
      {0, 1, "O CT-e cancelado tem 1 boleto em aberto. Deseja cancelá-lo?", "Cancelado: 1 boleto."},
      {0, 2, "O CT-e cancelado tem 2 boletos em aberto. Deseja cancelá-los?", "Cancelados: 2 boletos."},
      {1, 1, "O CT-e cancelado tem 1 parcela e 1 boleto em aberto. Deseja cancelá-los?",
       "Cancelados: 1 parcela e 1 boleto."},
      {2, 3, "O CT-e cancelado tem 2 parcelas e 3 boletos em aberto. Deseja cancelá-los?",
       "Cancelados: 2 parcelas e 3 boletos."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pergunta);
    cte::gestao::TFinanceiroAbertoCTe a;
    // Only the two counts are filled in. With no remitted boleto listed, neither text gets the
    // extra line about the bank.
    a.parcelas = c.parcelas;
    a.boletos = c.boletos;
    EXPECT_EQ(TCancelamentoFinanceiroCTe::Pergunta(a), c.pergunta);
    EXPECT_EQ(TCancelamentoFinanceiroCTe::Resultado(a), c.resultado);
  }
}

TEST_F(CancelamentoFinanceiro, NadaEmAbertoNadaPerguntado) {
  struct Caso {
    const char* nome;
    std::function<int()> cte;
    std::vector<std::string> mensagens;
  };
  // The CT-e is built by a function rather than stored in the table, because it must be created
  // after Recomecar has emptied the tables for its round.
  const Caso casos[] = {
      {"nothing in finance", [this] { return Cte("Cancelada"); }, {}},
      {"paid and cancelled only",
       [this] {
         const int cod = Cte("Transmitida");
         (void)Parcelas(cod, 2);
         // The keys start at 1 in each round, so instalment 1 becomes cancelled and instalment 2
         // paid, which covers both closed states with one statement.
         conn().ExecuteRaw("update contasareceber set situacao = case when codcontasareceber % 2 = 0 then '1' else "
                           "'C' end");
         Status(cod, "Cancelada");
         return cod;
       },
       {}},
      {"a remitted boleto alone: named, nothing asked",
       [this] {
         const int cod = Cte("Transmitida");
         (void)Boleto(cod);
         (void)Boleto(cod);
         // After Recomecar these two are the only boletos, so the update needs no condition. The
         // first is then moved to 'T', which shows that both 'R' and 'T' count as already
         // remitted. Each gets its own line, in the order of their numbers.
         conn().ExecuteRaw("update boleto set status = 'R'");
         conn().ExecuteRaw("update boleto set status = 'T' where codboleto = 1");
         Status(cod, "Cancelada");
         return cod;
       },
       {"Boleto nº 0000000042 (nosso número 1, Bradesco) já enviado em remessa: continua em aberto no banco; peça a "
        "baixa ao banco.\r\n" + std::string(kRemetidoNomeado)}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Recomecar();
    const int cod = c.cte();
    programa.alerta.Limpar();
    TFuncoesFinanceiroCTE::CTeCancelado(cod);
    EXPECT_EQ(programa.alerta.Mensagens(), c.mensagens);
    // Comparing the texts would not show whether a message was a notice or a question, so the
    // recorded event is checked for its prefix as well. rfind with position 0 tests only the
    // beginning of the string.
    for (const auto& e : programa.alerta.Eventos()) EXPECT_EQ(e.rfind("alerta 2: ", 0), 0u) << "no question: " << e;
  }
}

// Whatever reaches the generation: the CT-e's status is read there, under
// its row's lock, and a cancelled CT-e gets neither boleto nor instalments.
TEST_F(CancelamentoFinanceiro, GeracaoRecusadaParaCTeCancelado) {
  struct Caso {
    std::string status;
    bool cancelado;
  };
  // The status is compared without regard to case or surrounding spaces, so " cancelada " is
  // refused like "Cancelada". An empty status counts as a CT-e still valid.
  const Caso casos[] = {{"Cancelada", true}, {" cancelada ", true}, {"Transmitida", false}, {"", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE("[" + c.status + "]");
    const int cod = Cte();
    Status(cod, c.status);
    // Read anew for each case, since the rounds share the counters and the valid cases move them
    // on.
    const std::string contadores = Contadores();
    if (!c.cancelado) {
      EXPECT_GT(Boleto(cod), 0);
      EXPECT_GT(Parcelas(cod, 1), 0);
      // The closing checks the status itself and does not trust its caller. The state read after
      // the exception shows that the refused call left the instalment and the boleto open.
      EXPECT_THROW((void)TCancelamentoFinanceiroCTe::Cancelar(conn(), cod), std::exception)
          << "finance of a CT-e still valid is never closed";
      EXPECT_EQ(Estado(cod), "0|A|");
      continue;
    }
    try {
      (void)Boleto(cod);
      ADD_FAILURE() << "boleto generated";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), TFinanceiroCTe::kBoletoCTeCancelado);
    }
    try {
      (void)Parcelas(cod, 2);
      ADD_FAILURE() << "instalments generated";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), TFinanceiroCTe::kParcelasCTeCancelado);
    }
    EXPECT_EQ(Estado(cod), "||");
    // Boletos are numbered in sequence, so the refusal has to come before a number is taken, or be
    // rolled back with it; otherwise a gap would remain.
    EXPECT_EQ(Contadores(), contadores) << "no number used";
    // "Gerar Boleto" says so before its dialog opens.
    programa.alerta.Limpar();
    janelas.clear();
    EXPECT_FALSE(TFuncoesBoletoCTE::GerarBoleto(cod));
    EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{TFinanceiroCTe::kBoletoCTeCancelado});
    EXPECT_TRUE(janelas.empty());
  }
}

TEST_F(CancelamentoFinanceiro, BoletoCanceladoNaoEImpressoEnviadoNemRemetido) {
  const int cod = CTeComFinanceiro();
  (void)TCancelamentoFinanceiroCTe::Cancelar(conn(), cod);
  // Only the open boleto became C, so the query finds exactly one row; the remitted one kept its
  // R.
  const int cancelado = Id("select codboleto from boleto where status = 'C'");
  programa.alerta.Limpar();
  TFuncoesBoletoCTE::ImprimirBoleto(cancelado);
  EXPECT_EQ(programa.alerta.Mensagens(),
            std::vector<std::string>{"Erro : " + std::string(TBoletoCTe::kBoletoCancelado)});
  EXPECT_EQ(impressos, 0);
  // The refusal is tested below the screen functions too, because PDF and remittance can be
  // reached without them. Besides the exception, no file may be left on disk.
  EXPECT_THROW(TBoletoCTe::GerarPDF(conn(), cancelado, programa.pasta() / "cancelado.pdf"), std::exception);
  EXPECT_FALSE(std::filesystem::exists(programa.pasta() / "cancelado.pdf"));
  programa.alerta.Limpar();
  TFuncoesBoletoCTE::GerarArquivoRemessa(cod, cancelado);
  EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{TBoletoCTe::kBoletoCancelado});
  EXPECT_THROW((void)cte::gestao::TRemessaBoletoCTe::Gerar(conn(), cancelado, false), std::exception);
  EXPECT_FALSE(std::filesystem::exists(programa.pasta() / "Boleto"));
  EXPECT_EQ(Estado(cod), "C,1,C|C,R|C,0");
  // The boleto list names its state; the remittance of the CT-e takes the remitted one.
  EXPECT_EQ(conn()
                .ExecuteRaw(std::string("select string_agg(statusconvertido, ',' order by codboleto) from (") +
                            TBoletoCTe::kSqlListaBoletos + ") l")
                .field(0, 0)
                .AsText(),
            "Cancelado,Remessa");
  EXPECT_NE(TBoletoCTe::BoletoParaRemessa(conn(), cod), cancelado);
}

// Station A reads the CT-e still valid and is held before it stores its
// boleto; the CT-e is cancelled and station B closes its finance meanwhile.
// B must wait for A's lock and then cancel the boleto A stored: read without
// the lock, B would finish first and leave A's boleto open on a cancelled CT-e.
TEST_F(CancelamentoFinanceiro, DuasEstacoesGeracaoEmCursoEVistaPeloFechamento) {
  for (int rodada = 0; rodada < 3; ++rodada) {
    SCOPED_TRACE(rodada);
    const int cod = Cte("Transmitida");
    db::Connection estacaoA(database().params()), estacaoB(database().params());
    // The destructor of a future from std::async waits for its thread. Declared after the
    // connections and before soltar, the futures are destroyed in between: the lock is released
    // first, then the threads finish, and only then do the connections they use go away.
    std::future<int> futuroA;
    std::future<cte::gestao::TFinanceiroAbertoCTe> futuroB;
    // The trigger stops station A at a known point. It asks for lock 4242 in shared mode, which
    // cannot be granted while the test holds the same lock exclusively, so A stands inside its
    // transaction with the status read and the boleto not yet stored.
    conn().ExecuteRaw("create or replace function fx_segura() returns trigger language plpgsql as "
                      "$$ begin perform pg_advisory_xact_lock_shared(4242); return new; end $$");
    conn().ExecuteRaw("create trigger fx_segura before insert on boleto for each row execute function fx_segura()");
    conn().ExecuteRaw("select pg_advisory_lock(4242)");
    // Released and dropped however the round ends (before the stations are
    // waited for): no later insert may wait on it.
    struct Soltar {
      db::Connection& c;
      // Unlocking comes before the drop, because dropping the trigger needs the boleto table to
      // itself and would wait for A, which in turn waits for the lock. Exceptions are swallowed
      // since one leaving a destructor would end the program. The next round creates the trigger
      // again, so it must be gone by then.
      ~Soltar() {
        try {
          c.ExecuteRaw("select pg_advisory_unlock_all()");
          c.ExecuteRaw("drop trigger if exists fx_segura on boleto");
        } catch (...) {
        }
      }
    } soltar{conn()};
    // The process numbers are read before the threads start, while the connections are still free.
    // They let the test watch each station from a third connection.
    const int pidA = estacaoA.ExecuteRaw("select pg_backend_pid()").field(0, 0).AsInt32();
    const int pidB = estacaoB.ExecuteRaw("select pg_backend_pid()").field(0, 0).AsInt32();
    auto esperando = [this](int pid, const char* tipo) {
      return Contagem("select count(*) from pg_locks where pid = " + std::to_string(pid) + " and locktype = '" + tipo +
                      "' and not granted") > 0;
    };
    futuroA = std::async(std::launch::async, [&] { return Boleto(cod, &estacaoA); });
    // A holds the CT-e's row and waits before its insert.
    while (futuroA.wait_for(std::chrono::seconds(0)) != std::future_status::ready && !esperando(pidA, "advisory"))
      std::this_thread::yield();
    // Written from the test's own connection while A is halted, so A goes on with the
    // "Transmitida" it has already read. This is the moment at which a closing without the lock
    // would miss the boleto.
    Status(cod, "Cancelada");
    futuroB = std::async(std::launch::async, [&] { return TCancelamentoFinanceiroCTe::Cancelar(estacaoB, cod); });
    // B waits on A's lock of the CT-e's row, trying it again and again (or,
    // were there none, ends first).
    const std::string tentando = "select count(*) from pg_stat_activity where pid = " + std::to_string(pidB) +
                                 " and query like 'select exists (select 1 from cte %'";
    // B repeats a short attempt instead of standing in the queue for the lock, so pg_locks need
    // not show it waiting as it does A. pg_stat_activity keeps the text of a session's latest
    // statement, which reveals the attempt; the pattern has to match how that statement begins.
    while (futuroB.wait_for(std::chrono::seconds(0)) != std::future_status::ready && Contagem(tentando) == 0)
      std::this_thread::yield();
    // Only now may A insert and commit. B then gets the row and must find the new boleto, hence
    // the count of 1 and the state "|C|".
    conn().ExecuteRaw("select pg_advisory_unlock(4242)");
    const int boleto = futuroA.get();
    const auto feito = futuroB.get();
    EXPECT_EQ(feito.boletos, 1);
    EXPECT_EQ(Contagem("select count(*) from boleto where status = 'C' and codboleto = " + std::to_string(boleto)), 1);
    EXPECT_EQ(Estado(cod), "|C|");
  }
}

// Many rounds of two stations at once, one generating boletos as fast as it
// can while the other cancels the CT-e and closes its finance: every boleto
// stored before the closing is cancelled by it, every one tried after is
// refused, and none is left open.
TEST_F(CancelamentoFinanceiro, DuasEstacoesNuncaDeixamBoletoAbertoEmCTeCancelado) {
  for (int rodada = 0; rodada < 10; ++rodada) {
    SCOPED_TRACE(rodada);
    const int cod = Cte("Transmitida");
    // The closing must not start before the generator has finished one attempt, or the round could
    // pass with no boleto to cancel. A promise can be fulfilled only once, which is what avisado
    // guards.
    std::promise<void> comecou;
    auto gerador = std::async(std::launch::async, [&] {
      db::Connection c(database().params());
      int gerados = 0, recusados = 0;
      bool avisado = false;
      // The loop ends at the first refusal. The limit of 5000 keeps it finite should no refusal
      // ever come.
      while (recusados == 0 && gerados < 5000) {
        try {
          (void)Boleto(cod, &c);
          ++gerados;
        } catch (const std::exception& e) {
          EXPECT_STREQ(e.what(), TFinanceiroCTe::kBoletoCTeCancelado);
          ++recusados;
        }
        if (!avisado) comecou.set_value();
        avisado = true;
      }
      return gerados;
    });
    comecou.get_future().wait();
    db::Connection estacao(database().params());
    // A single update replaces the status, so the generator reads either the old or the new one
    // and never finds the row missing, as it could between the two statements of the Status
    // helper.
    estacao.Execute("update xmlcte set status = 'Cancelada' where codcte = :c", {{"c", db::Value(cod)}});
    const auto feito = TCancelamentoFinanceiroCTe::Cancelar(estacao, cod);
    const int gerados = gerador.get();
    EXPECT_GE(gerados, 1);
    // Equal counts prove both halves: a boleto stored after the closing would make gerados larger,
    // and one the closing overlooked would make feito.boletos smaller.
    EXPECT_EQ(feito.boletos, gerados);
    EXPECT_EQ(Contagem("select count(*) from boleto where codcte = " + std::to_string(cod) + " and status <> 'C'"), 0);
  }
}

// A CT-e never sent with two open instalments, an open boleto with its
// receivable and a cash-book entry, and another CT-e with its own.
TEST_F(CancelamentoFinanceiro, ExclusaoLevaParcelasBoletosECaixaJuntos) {
  const int cod = Cte();
  (void)Parcelas(cod, 2);
  const int boleto = Boleto(cod);
  (void)TBoletoCTe::GerarContasReceberBoleto(conn(), boleto);
  const int outro = Cte();
  (void)Parcelas(outro, 1);
  (void)Boleto(outro);
  for (int c : {cod, outro}) {
    cte::gestao::TLancamentoCaixaCTe l;
    l.codcte = c;
    l.valor = 1565.55;
    l.numerocte = 110;
    (void)cte::gestao::TFinanceiroCTe::GravarLivroCaixa(conn(), l);
  }

  // What is open and what is in the cash book are read once, shown in the question and then handed
  // to Excluir, so the deletion works against exactly what the user was told.
  const auto abertos = TCancelamentoFinanceiroCTe::Abertos(conn(), cod);
  const auto caixa = TExclusaoCTe::Caixa(conn(), cod);
  EXPECT_EQ(TExclusaoCTe::Pergunta(110, abertos, caixa),
            "O CT-e 110 tem 2 parcelas e 1 boleto em aberto e 1 lançamento de R$ 1.565,55 no Livro Caixa. "
            "Deseja excluí-los com ele?");
  TExclusaoCTe::Excluir(conn(), cod, abertos, nullptr, caixa);
  const std::string c = std::to_string(cod);
  EXPECT_EQ(Contagem("select count(*) from cte where codcte = " + c), 0);
  EXPECT_EQ(Estado(cod), "||");
  // Looked up by the boleto's key, because Estado reaches these receivables through the boleto and
  // would not see one left behind after its boleto was deleted.
  EXPECT_EQ(Contagem("select count(*) from contasareceber where codboleto = " + std::to_string(boleto)), 0);
  EXPECT_EQ(Contagem("select count(*) from livrocaixa where codfrete = " + c), 0) << "no income left behind";
  EXPECT_EQ(Estado(outro), "0|A|");
  EXPECT_EQ(Contagem("select count(*) from livrocaixa where codfrete = " + std::to_string(outro)), 1);
}

TEST(ExclusaoCTe, PerguntaConcordaComOQueNomeia) {
  using cte::gestao::TCaixaCTe;
  using cte::gestao::TFinanceiroAbertoCTe;
  struct Caso {
    TFinanceiroAbertoCTe abertos;
    TCaixaCTe caixa;
    const char* esperado;
  };
  // The pronoun agrees with everything named together: a cash-book entry is masculine, so even one
  // instalment and one entry give "excluí-los". The amount is the total of the entries, not the
  // value of each.
  const Caso casos[] = {
      {{0, 0, {}}, {1, 1565.55}, "O CT-e 7 tem 1 lançamento de R$ 1.565,55 no Livro Caixa. Deseja excluí-lo com ele?"},
      {{0, 0, {}}, {2, 20}, "O CT-e 7 tem 2 lançamentos de R$ 20,00 no Livro Caixa. Deseja excluí-los com ele?"},
      {{1, 0, {}}, {0, 0}, "O CT-e 7 tem 1 parcela em aberto. Deseja excluí-la com ele?"},
      {{2, 0, {}}, {0, 0}, "O CT-e 7 tem 2 parcelas em aberto. Deseja excluí-las com ele?"},
      {{1, 0, {}}, {1, 5}, "O CT-e 7 tem 1 parcela em aberto e 1 lançamento de R$ 5,00 no Livro Caixa. Deseja excluí-los com ele?"},
  };
  for (const auto& c : casos) EXPECT_EQ(TExclusaoCTe::Pergunta(7, c.abertos, c.caixa), c.esperado);
}

// Money already received on the CT-e (an instalment paid, or a boleto's
// receivable paid, in whole or in part) refuses the deletion, named, in the
// list's "Excluir" before anything is asked and again under the locks:
// nothing changes.
TEST_F(CancelamentoFinanceiro, ExclusaoRecusadaComParcelaRecebida) {
  enum class Origem { Parcela, ParcelaEmParte, Boleto, BoletoEmParte, Vinculada };
  struct Caso {
    const char* nome;
    Origem pago;  // what was received: the CT-e's first instalment, the boleto's receivable, one linked to it
    const char* esperado;
  };
  const Caso casos[] = {
      {"an instalment paid", Origem::Parcela,
       "Parcela 1/3 (CT-E Nº.: 1/1, R$ 100,00) já recebida: o CT-e 1 não pode ser excluído."},
      {"an instalment paid in part", Origem::ParcelaEmParte,
       "Parcela 1/3 (CT-E Nº.: 1/1, R$ 100,00) já recebida em parte (resta R$ 40,00): o CT-e 1 não pode ser "
       "excluído."},
      {"a boleto's receivable paid", Origem::Boleto,
       "Parcela 1 (Boleto <b>/1, R$ 100,00) já recebida: o CT-e 1 não pode ser excluído."},
      {"a boleto's receivable paid in part", Origem::BoletoEmParte,
       "Parcela 1 (Boleto <b>/1, R$ 100,00) já recebida em parte (resta R$ 25,00): o CT-e 1 não pode ser "
       "excluído."},
      {"a receivable another program linked to its boleto, paid", Origem::Vinculada,
       "Parcela 2/4 (Fatura 9, R$ 250,50) já recebida: o CT-e 1 não pode ser excluído."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Recomecar();
    // Recomecar hands out the same CT-e keys again but does not name livrocaixa, so entries of the
    // case before could be counted for the new CT-e.
    conn().ExecuteRaw("truncate livrocaixa");
    const int cod = Cte();
    (void)Parcelas(cod, 3);
    const int boleto = Boleto(cod);
    const int receber = TBoletoCTe::GerarContasReceberBoleto(conn(), boleto);
    if (caso.pago == Origem::Vinculada) {
      // This invoice carries neither the CT-e nor the boleto; only the vinculocrboleto row
      // connects them. The deletion has to follow that link to find the payment. Contagem serves
      // here to read the key the insert returns.
      const auto fatura = Contagem("insert into contasareceber (documento, parcela, valor, situacao) values "
                                   "('Fatura 9', '2/4', 250.5, '1') returning codcontasareceber");
      conn().ExecuteRaw("insert into vinculocrboleto (codcontasareceber, codboleto, valor) values (" +
                        std::to_string(fatura) + ", " + std::to_string(boleto) + ", 250.5)");
    } else {
      const bool doBoleto = caso.pago == Origem::Boleto || caso.pago == Origem::BoletoEmParte;
      // Received in part: still open, its rest lowered (a boleto's receivable is written with rest 0).
      const std::string recebimento = caso.pago == Origem::ParcelaEmParte   ? "valorresto = 40"
                                      : caso.pago == Origem::BoletoEmParte ? "valorresto = 25"
                                                                           : "situacao = '1'";
      conn().ExecuteRaw("update contasareceber set " + recebimento + " where codcontasareceber = " +
                        (doBoleto ? std::to_string(receber)
                                  : "(select min(codcontasareceber) from contasareceber where "
                                    "codcte = " + std::to_string(cod) + ")"));
    }
    cte::gestao::TLancamentoCaixaCTe l;
    l.codcte = cod;
    l.valor = 300;
    (void)cte::gestao::TFinanceiroCTe::GravarLivroCaixa(conn(), l);
    std::string esperado = caso.esperado;
    // The message quotes the boleto's key, which is known only after it is generated, so the table
    // holds a mark that is replaced here.
    if (const auto b = esperado.find("<b>"); b != std::string::npos) esperado.replace(b, 3, std::to_string(boleto));
    EXPECT_EQ(TExclusaoCTe::MensagemRecebidas(1, TExclusaoCTe::Recebidas(conn(), cod)), esperado);
    const std::string antes = Estado(cod);
    // The list's "Excluir": said at once, nothing asked.
    platform::dataset::Query lista(conn());
    lista.SetSQL("select codcte from cte where codcte = " + std::to_string(cod));
    lista.Open();
    programa.alerta.Limpar();
    EXPECT_FALSE(cte::gestao::telas::TFuncoesModuloCTE::Excluir(&lista));
    EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{esperado});
    try {
      TExclusaoCTe::Excluir(conn(), cod, TCancelamentoFinanceiroCTe::Abertos(conn(), cod), nullptr,
                            TExclusaoCTe::Caixa(conn(), cod));
      ADD_FAILURE() << "deleted";
    } catch (const cte::gestao::EvxCTe& e) {
      // The same text is expected from the direct call, so the user reads one reason whether the
      // list or the deletion itself refuses.
      EXPECT_EQ(std::string(e.what()), esperado);
    }
    EXPECT_EQ(Estado(cod), antes);
    EXPECT_EQ(Contagem("select count(*) from cte where codcte = " + std::to_string(cod)), 1);
    EXPECT_EQ(Contagem("select count(*) from livrocaixa where codfrete = " + std::to_string(cod)), 1);
  }
}

TEST_F(CancelamentoFinanceiro, ExclusaoRecusadaNadaMuda) {
  struct Caso {
    const char* nome;
    // Prepares the CT-e after its question was asked; what the refusal says.
    std::function<void(int cod, db::Connection& outra)> depois;
    std::string recusa;
  };
  const std::string remetido =
      "Boleto nº 0000000043 (nosso número 2, Bradesco) já enviado em remessa: o CT-e 1 não pode ser excluído.";
  // Except for the remitted boleto, the obstacle arises after the open items were read, as if
  // another station had acted while the question was on screen. Each has its own message, so the
  // test also shows which check refused.
  const Caso casos[] = {
      {"a remitted boleto, named", [](int, db::Connection&) {}, remetido},
      {"an instalment generated after the question",
       [this](int cod, db::Connection&) { (void)Parcelas(cod, 1); }, TExclusaoCTe::kFinanceiroMudou},
      {"sent since the question",
       [this](int cod, db::Connection&) { Status(cod, "Enviada sem retorno"); },
       "CT-e 1 já foi transmitido e não pode ser excluído."},
      {"held by another station",
       [](int cod, db::Connection& outra) {
         // The shared lock belongs to the transaction opened on the other connection and lasts
         // until its rollback. The deletion has to refuse with a message here: waiting would never
         // end, since the same thread holds both stations.
         ASSERT_TRUE(cte::gestao::TTravaCTe::CompartilharNaTransacao(outra, cod).obtida);
       },
       "Outra estação está gravando parcelas, boleto ou lançamento do CT-e 1."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Recomecar();
    const int cod = Cte();
    (void)Parcelas(cod, 2);
    const int aberto = Boleto(cod), remetidoCod = Boleto(cod);
    (void)TBoletoCTe::GerarContasReceberBoleto(conn(), aberto);
    const bool comRemetido = caso.recusa == remetido;
    if (comRemetido) conn().ExecuteRaw("update boleto set status = 'R' where codboleto = " + std::to_string(remetidoCod));
    // Taken before the case's change, so in the second case it still counts 2 instalments while
    // the database holds 3, and that difference is what Excluir must notice.
    const auto abertos = TCancelamentoFinanceiroCTe::Abertos(conn(), cod);
    db::Connection outra(database().params());
    outra.ExecuteRaw("begin");
    caso.depois(cod, outra);
    // Read after the case's own change, since an instalment added there belongs to the state that
    // the refusal has to leave alone.
    const std::string antes = Estado(cod);
    try {
      TExclusaoCTe::Excluir(conn(), cod, abertos, nullptr);
      ADD_FAILURE() << "deleted";
    } catch (const cte::gestao::EvxCTe& e) {
      EXPECT_EQ(std::string(e.what()), caso.recusa);
    }
    EXPECT_EQ(Estado(cod), antes);
    EXPECT_EQ(Contagem("select count(*) from cte where codcte = " + std::to_string(cod)), 1);
    // Ends the other station's transaction and its hold on the CT-e, because the truncate in the
    // next Recomecar needs the table to itself.
    outra.ExecuteRaw("rollback");
  }
}

}  // namespace
