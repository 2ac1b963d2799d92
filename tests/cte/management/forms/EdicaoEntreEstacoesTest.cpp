// Two stations on one CT-e and its money: station B a process of its own on
// its own connection (this program run again for its one case, or a child of
// this one: EstacaoFilha), station A this process driving the entry form. An
// edit window A opened before B saved the CT-e "Pago" with its cash-book entry
// is refused at A's save and writes nothing: never a CT-e both received and
// receivable. A station whose session ends while the receivables question is
// on screen (as when it is killed) leaves the old instalments as they were.
// An instalment received (B standing for the receivables program) survives
// the edit, whatever is answered; the question is asked with the CT-e let go;
// a station refused is told what holds the CT-e. Every outcome is read from
// the database, on a connection of its own.
#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <thread>

#include "Comando.h"
#include "EstacaoFilha.h"
#include "ListaCTeBase.h"
#include "AlertaGravador.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TShell.h"
#include "cte/management/boleto/TCancelamentoFinanceiroCTe.h"
#include "cte/management/boleto/TExclusaoCTe.h"
#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TAlteracaoCCe.h"
#include "cte/management/core/TAlteracaoCTe.h"
#include "cte/management/core/TEsperaOutraEstacao.h"
#include "cte/management/core/TFinanceiroCTe.h"
#include "cte/management/core/TParcelasCTe.h"
#include "cte/management/core/TTravaCTe.h"
#include "cte/management/forms/TFuncoesFinanceiroCTE.h"
#include "platform/db/Transaction.h"

#include <QDoubleSpinBox>
#include <QTimer>

namespace {

using namespace ctelista;
using cte::gestao::TAlteracaoCTe;
using cte::gestao::TFinanceiroCTe;
using cte::gestao::telas::TFuncoesFinanceiroCTE;

constexpr int kRodadas = 3;
constexpr const char* kSaidaB = "ESTACAO-B:";

// Station B's save, run only in the child process EdicaoEntreEstacoes starts.
TEST(EstacaoB, SalvaPagoComCaixa) {
  const char* cte = std::getenv("FX_ESTACAO_B_CTE");
  const char* banco = std::getenv("FX_ESTACAO_B_BANCO");
  if (cte == nullptr || banco == nullptr) GTEST_SKIP() << "station B runs only as the child of a two-station case";
  const int codcte = std::atoi(cte);
  std::string saida;
  try {
    db::Connection propria(db::ConnectionParams::FromEnvironment().WithDatabase(banco));
    const TAlteracaoCTe alteracao(propria, codcte, TAlteracaoCTe::TTipo::Alteracao);
    if (!alteracao.Permitida()) {
      saida = alteracao.Motivo();
    } else {
      platform::db::Transaction tx(propria);
      propria.Execute("update cte set indicadordepagamento = 'Pago' where codcte = :c", {{"c", db::Value(codcte)}});
      tx.Commit();
      cte::gestao::TLancamentoCaixaCTe l;
      l.codcte = codcte;
      l.valor = 1563.55;
      (void)TFinanceiroCTe::SubstituirPorLivroCaixa(propria, l, TFinanceiroCTe::kAPagar);
    }
  } catch (const std::exception& e) {
    saida = std::string("exceção na estação B: ") + e.what();
  }
  std::printf("%s%s\n", kSaidaB, saida.c_str());
  std::fflush(stdout);
}

// Answers as the recorder does, after running `aoPerguntar` on each question.
class AlertaComPergunta : public testsupport::AlertaGravador {
 public:
  std::function<void(std::string_view)> aoPerguntar;
  bool Alerta(std::string_view texto, app::TTipoAlerta tipo, std::string_view a, std::string_view b) override {
    if (tipo == app::TTipoAlerta::TASimNao && aoPerguntar) aoPerguntar(texto);
    return AlertaGravador::Alerta(texto, tipo, a, b);
  }
};

class EdicaoEntreEstacoes : public ListaCTeBase {
 protected:
  void SetUp() override {
    ListaCTeBase::SetUp();
    if (HasFatalFailure()) return;
    conn().ExecuteRaw("truncate contasareceber, livrocaixa, cliente restart identity cascade");
    cliente = Id("insert into cliente (razaosocialnome) values ('Destino Comercio') returning codcliente");
    lista = std::make_unique<platform::dataset::Query>(conn());
    lista->SetSQL("select c.codcte, c.numerocte from cte c order by c.codcte");
    TGanchosModuloCTE::GerarFinanceiroCTe = &TFuncoesFinanceiroCTE::GerarFinanceiroCTe;
  }
  void TearDown() override {
    app::TShell::DefinirAlerta(&programa.alerta);
    ListaCTeBase::TearDown();
  }
  void NoCadastro(std::function<void(app::forms::TFCadastroRegistro&)> acao) {
    acoes.push_back([acao](QWidget& w) { acao(dynamic_cast<app::forms::TFCadastroRegistro&>(w)); });
  }
  static void Clicar(QWidget& w, const char* botao) { registrostest::Filho<QPushButton>(w, botao).click(); }
  void Posicionar(int codcte) {
    if (lista->Active()) lista->Refresh();
    else lista->Open();
    ASSERT_TRUE(lista->Locate("codcte", {db::Value(codcte)}));
  }
  // Three open instalments of R$ 1.563,55 in all, as a save of the CT-e "A Pagar" leaves them.
  void Parcelas(int codcte) {
    cte::gestao::TGeracaoParcelas g;
    g.codcte = codcte;
    g.codcliente = cliente;
    g.documento = "1";
    g.primeiroVencimento = vx::TDate::Encode(2025, 4, 1);
    g.valor = 1563.55;
    g.parcelas = 3;
    (void)cte::gestao::TParcelasCTe::Gerar(conn(), g);
  }
  // Read on a connection of its own, as another station sees it.
  std::string Estado(int codcte) {
    db::Connection fora(database().params());
    const std::string c = std::to_string(codcte);
    return fora
        .ExecuteRaw("select coalesce(indicadordepagamento, '') || '|' || coalesce(observacoesgerais, '') || '|' || "
                    "(select count(*) from contasareceber where codcte = " + c + " and situacao = '0') || ' parcelas|' || "
                    "(select count(*) from livrocaixa where codfrete = " + c + ") || ' caixa' from cte where codcte = " + c)
        .field(0, 0)
        .AsText();
  }
  // Station B, a process of its own on its own connection (this program
  // started again for EstacaoB alone): saves the CT-e "Pago" under its lock
  // and records its cash-book entry in place of the instalments, as the entry
  // form's save does. What it was told ("" saved).
  std::string EstacaoB(int codcte) {
    ::setenv("FX_ESTACAO_B_CTE", std::to_string(codcte).c_str(), 1);
    ::setenv("FX_ESTACAO_B_BANCO", database().params().database.c_str(), 1);
    const auto r = fxtest::ExecutarComando({"/proc/self/exe", "--gtest_filter=EstacaoB.SalvaPagoComCaixa"}, 120);
    ::unsetenv("FX_ESTACAO_B_CTE");
    ::unsetenv("FX_ESTACAO_B_BANCO");
    EXPECT_EQ(r.codigo, 0) << r.saida << r.erros;
    const auto i = r.saida.find(kSaidaB);
    if (i == std::string::npos) return "(sem resposta da estação B)";
    const auto fim = r.saida.find('\n', i);
    return r.saida.substr(i + std::string(kSaidaB).size(), fim == std::string::npos ? std::string::npos : fim - i - std::string(kSaidaB).size());
  }

  int cliente = 0;
  std::unique_ptr<platform::dataset::Query> lista;
};

TEST_F(EdicaoEntreEstacoes, EdicaoAbertaAntesDeOutraEstacaoSalvarERecusadaSemGravarNada) {
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    const int numero = 110 + rodada;
    const int c = Cte(numero, Dia(QDate::currentDate()));
    Parcelas(c);
    Posicionar(c);
    programa.alerta.Limpar();
    NoCadastro([&](app::forms::TFCadastroRegistro& f) {
      // B saves the CT-e "Pago" while A's window is open on "A Pagar".
      EXPECT_EQ(EstacaoB(c), "");
      ASSERT_EQ(Estado(c), "Pago||0 parcelas|1 caixa");
      TFuncoesModuloCTE::Registro().Tab().FieldByName("observacoesgerais").SetValue(db::Value("observação de A"));
      Clicar(f, "BtnConfirmar");
      EXPECT_TRUE(f.isVisible());
      Clicar(f, "BtnCancelar");
    });
    ASSERT_TRUE(TFuncoesModuloCTE::Alterar("57", lista.get()));
    EXPECT_TRUE(acoes.empty());
    const auto mensagens = programa.alerta.Mensagens();
    ASSERT_FALSE(mensagens.empty());
    EXPECT_EQ(mensagens.front(), "O CT-e " + std::to_string(numero) +
                                     " foi alterado por outra estação. Feche a janela e abra-o de novo.");
    // B's save stands whole; A wrote nothing: received once, never also receivable.
    EXPECT_EQ(Estado(c), "Pago||0 parcelas|1 caixa");
    programa.alerta.Limpar();
    // Reopened, A's edit is saved on what B stored.
    NoCadastro([&](app::forms::TFCadastroRegistro& f) {
      TFuncoesModuloCTE::Registro().Tab().FieldByName("observacoesgerais").SetValue(db::Value("observação de A"));
      Clicar(f, "BtnConfirmar");
    });
    ASSERT_TRUE(TFuncoesModuloCTE::Alterar("57", lista.get()));
    // An edit of a paid CT-e keeps its cash-book entry (money received): nothing is asked.
    EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"Operação realizada com sucesso!"});
    EXPECT_EQ(Estado(c), "Pago|observação de A|0 parcelas|1 caixa");
  }
}

// One window saving the same CT-e again (moving through the list saves
// without closing) is never taken for another station: the database stores
// a key 0 as null and rounds amounts, and the next save compares with what
// the last one stored. Another station's save in between is still refused.
TEST_F(EdicaoEntreEstacoes, MesmaJanelaSalvaDeNovoSemSeRecusar) {
  TGanchosModuloCTE::GerarFinanceiroCTe = nullptr;
  const int c = Cte(300, Dia(QDate::currentDate()), 0, "Outros");
  Posicionar(c);
  programa.alerta.Limpar();
  NoCadastro([&](app::forms::TFCadastroRegistro& f) {
    auto& tab = TFuncoesModuloCTE::Registro().Tab();
    tab.FieldByName("codexpeditor").SetValue(db::Value(0));
    tab.FieldByName("valortotal").SetValue(db::Value(150.555));
    EXPECT_TRUE(TFuncoesModuloCTE::ConfirmarCadastro(f, false));
    tab.FieldByName("observacoesgerais").SetValue(db::Value("segunda"));
    EXPECT_TRUE(TFuncoesModuloCTE::ConfirmarCadastro(f, false));
    EXPECT_EQ(Estado(c), "Outros|segunda|0 parcelas|0 caixa");
    // Another station's save between two of this window's.
    db::Connection outra(database().params());
    outra.ExecuteRaw("update cte set observacoesgerais = 'da outra' where codcte = " + std::to_string(c));
    tab.FieldByName("observacoesgerais").SetValue(db::Value("terceira"));
    EXPECT_FALSE(TFuncoesModuloCTE::ConfirmarCadastro(f, false));
    Clicar(f, "BtnCancelar");
  });
  ASSERT_TRUE(TFuncoesModuloCTE::Alterar("57", lista.get()));
  EXPECT_EQ(Estado(c), "Outros|da outra|0 parcelas|0 caixa");
  const auto m = programa.alerta.Mensagens();
  EXPECT_NE(std::find(m.begin(), m.end(), "O CT-e 300 foi alterado por outra estação. Feche a janela e abra-o de novo."),
            m.end())
      << ::testing::PrintToString(m);
}

// A's station stops while "Deseja Gerar Contas à Receber para o Boleto?" is on
// screen: its session ends there (the server ends it, as when the station is
// killed). The CT-e's save stands, the old instalments are all there, and the
// clerk, if still there, reads what to do in Portuguese.
TEST_F(EdicaoEntreEstacoes, EstacaoQueCaiNaPerguntaMantemAsParcelasAntigas) {
  AlertaComPergunta alerta;
  app::TShell::DefinirAlerta(&alerta);
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    const int c = Cte(210 + rodada, Dia(QDate::currentDate()));
    Parcelas(c);
    Posicionar(c);
    alerta.Limpar();
    std::string naPergunta;
    alerta.aoPerguntar = [&](std::string_view texto) {
      if (texto != "Deseja Gerar Contas à Receber para o Boleto?") return;
      naPergunta = Estado(c);
      db::Connection fora(database().params());
      const auto pid = static_cast<int32_t>(app::GetConn().backendPid());
      (void)fora.Execute("select pg_terminate_backend(:p)", {{"p", db::Value(pid)}});
      for (int i = 0; i < 400; ++i) {
        if (fora.Execute("select count(*) from pg_stat_activity where pid = :p", {{"p", db::Value(pid)}})
                .field(0, 0)
                .AsInt64() == 0)
          break;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
    };
    alerta.Responder(false);  // "Não", answered on a dead session
    NoCadastro([&](app::forms::TFCadastroRegistro& f) {
      TFuncoesModuloCTE::Registro().Tab().FieldByName("observacoesgerais").SetValue(db::Value("nova"));
      Clicar(f, "BtnConfirmar");
    });
    (void)TFuncoesModuloCTE::Alterar("57", lista.get());
    alerta.aoPerguntar = nullptr;
    // The station comes back: a new session for the next round.
    if (!app::GetConn().IsOpen()) app::GetConn().Reopen(database().params());
    EXPECT_EQ(naPergunta, "A Pagar|nova|3 parcelas|0 caixa");
    EXPECT_EQ(Estado(c), "A Pagar|nova|3 parcelas|0 caixa");
    // One message for the save: it stood, and its instalments were not written.
    EXPECT_EQ(alerta.Mensagens(),
              (std::vector<std::string>{"Deseja Gerar Contas à Receber para o Boleto?",
                                        std::string("Operação realizada com sucesso!\r\n") +
                                            TFuncoesFinanceiroCTE::kNaoGravado + app::TErroBanco::kConexaoPerdida}));
    acoes.clear();
    TFuncoesModuloCTE::Registro().Tab().Close();
  }
}

}  // namespace

namespace {

using cte::gestao::TEsperaOutraEstacao;
using fxtest::EstacaoFilha;

// The same two stations over a CT-e "A Pagar" of R$ 1.559,55 to a recipient
// that is a client, in three instalments of R$ 519,85; a third connection
// holds a lock (4343) that a station's work waits for, to fix the order of
// events without racing a clock.
class FinanceiroEntreEstacoes : public EdicaoEntreEstacoes {
 protected:
  void SetUp() override {
    EdicaoEntreEstacoes::SetUp();
    if (HasFatalFailure()) return;
    destinatario = Id("insert into participante (razaossocialnome, cnpjcpf) values ('Destino Comercio', "
                      "'44.555.666/0001-72') returning codparticipante");
    conn().ExecuteRaw("update cliente set codparticipantecte = " + std::to_string(destinatario) +
                      " where codcliente = " + std::to_string(cliente));
    terceira = database().Connect();
    cte::gestao::telas::TFuncoesFinanceiroCTE::aoCriarJanela = Condutor();
    app::TShell::DefinirAlerta(&alerta);
  }
  void TearDown() override {
    cte::gestao::telas::TFuncoesFinanceiroCTE::aoCriarJanela = nullptr;
    TEsperaOutraEstacao::limite = std::chrono::seconds(90);
    if (terceira) terceira->ExecuteRaw("select pg_advisory_unlock_all()");
    conn().ExecuteRaw("drop trigger if exists fx_segura on contasareceber");
    EdicaoEntreEstacoes::TearDown();
  }
  int CTeEmTres(int numero) {
    const int c = Cte(numero, Dia(QDate::currentDate()));
    conn().ExecuteRaw("update cte set valortotal = 1559.55, coddestinatario = " + std::to_string(destinatario) +
                      " where codcte = " + std::to_string(c));
    cte::gestao::TGeracaoParcelas g;
    g.codcte = c;
    g.codcliente = cliente;
    g.documento = std::to_string(numero);
    g.primeiroVencimento = vx::TDate::Encode(2025, 4, 1);
    g.valor = 1559.55;
    g.parcelas = 3;
    (void)cte::gestao::TParcelasCTe::Gerar(conn(), g);
    return c;
  }
  // "parcela|valor|situacao|documento" of the CT-e, by key, read on a connection of its own.
  std::vector<std::string> Linhas(int codcte) {
    db::Connection fora(database().params());
    const auto r = fora.ExecuteRaw(
        "select parcela || '|' || valor || '|' || situacao || '|' || documento from contasareceber where codcte = " +
        std::to_string(codcte) + " order by codcontasareceber");
    std::vector<std::string> v;
    for (int i = 0; i < r.rowCount(); ++i) v.push_back(r.field(i, 0).AsText());
    return v;
  }
  // Station B: a process of its own on its own connection, running `acao` once let go.
  std::unique_ptr<EstacaoFilha> Estacao(std::function<std::string(db::Connection&)> acao) {
    const auto params = database().params();
    return std::make_unique<EstacaoFilha>([params, acao]() -> EstacaoFilha::Trabalho {
      auto* propria = new db::Connection(params);  // never freed: the child ends with _exit
      return [propria, acao] {
        try {
          return acao(*propria);
        } catch (const std::exception& e) {
          return std::string("exceção: ") + e.what();
        }
      };
    });
  }
  // The receivables program marks one instalment received, or receives
  // R$ 300,00 of it (still open, its rest R$ 219,85); the rows it changed.
  std::unique_ptr<EstacaoFilha> Receber(int codcte, const std::string& parcela, bool emParte = false) {
    const std::string recebimento = emParte ? "valorresto = 219.85" : "situacao = '1', valorresto = 0";
    return Estacao([codcte, parcela, recebimento](db::Connection& x) {
      return std::to_string(x.Execute("update contasareceber set " + recebimento +
                                          " where codcte = :c and parcela = :p",
                                      {{"c", db::Value(codcte)}, {"p", db::Value(parcela)}})
                                .affectedRows());
    });
  }
  // The instalment's rest as it stands, read on a connection of its own.
  std::string Resto(int codcte, const std::string& parcela) {
    db::Connection fora(database().params());
    return fora
        .Execute("select valorresto::text from contasareceber where codcte = :c and parcela = :p",
                 {{"c", db::Value(codcte)}, {"p", db::Value(parcela)}})
        .field(0, 0)
        .AsText();
  }
  void Segurar() { terceira->ExecuteRaw("select pg_advisory_lock(4343)"); }
  void Soltar() { terceira->ExecuteRaw("select pg_advisory_unlock(4343)"); }
  // Until a station waits for the third connection's lock.
  void EsperarBloqueada() {
    const std::string sql =
        "select count(*) from pg_locks where locktype = 'advisory' and objid = 4343 and not granted and database = "
        "(select oid from pg_database where datname = current_database())";
    for (int i = 0; i < 2400; ++i) {
      if (terceira->ExecuteRaw(sql).field(0, 0).AsInt64() > 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "station B never reached its wait";
  }
  // A's edit: only the remark changes, and the form is confirmed.
  void SoAObservacao(const std::function<void()>& antes = {}) {
    NoCadastro([antes](app::forms::TFCadastroRegistro& f) {
      if (antes) antes();
      TFuncoesModuloCTE::Registro().Tab().FieldByName("observacoesgerais").SetValue(db::Value("só a observação"));
      Clicar(f, "BtnConfirmar");
    });
  }

  AlertaComPergunta alerta;
  int destinatario = 0;
  std::unique_ptr<db::Connection> terceira;
};

const std::string kPerguntaReceber = "Deseja Gerar Contas à Receber para o Boleto?";

// Instalment 1 is received, in whole or in part (station B, the receivables
// program), while A's edit window is open; A changes only a remark and saves.
// "Sim": the dialog offers the total less that instalment's whole value, and
// the two new instalments follow it; "Não": only the open ones go. One
// received in part keeps its rest. Several rounds each.
TEST_F(FinanceiroEntreEstacoes, ParcelaRecebidaSobreviveAEdicao) {
  struct Caso {
    bool emParte, sim;
  };
  for (const Caso caso : {Caso{false, true}, Caso{false, false}, Caso{true, true}, Caso{true, false}}) {
    const bool emParte = caso.emParte, sim = caso.sim;
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
      SCOPED_TRACE(std::string(emParte ? "em parte, " : "") + (sim ? "Sim" : "Não") + ", rodada " +
                   std::to_string(rodada));
      const int numero = (sim ? 500 : 600) + (emParte ? 50 : 0) + rodada;
      const int c = CTeEmTres(numero);
      Posicionar(c);
      alerta.Limpar();
      auto b = Receber(c, "1/3", emParte);
      SoAObservacao([&] { EXPECT_EQ(b->Concluir(), "1"); });
      alerta.Responder(sim);
      if (sim)
        acoes.push_back([](QWidget& w) {
          EXPECT_DOUBLE_EQ(registrostest::Filho<QDoubleSpinBox>(w, "CurrencyEditvalor").value(), 1039.70);
          registrostest::Colar(registrostest::Filho<QLineEdit>(w, "edtparcelas"), "2");
          registrostest::Filho<QLineEdit>(w, "DateEditprimeiraparcela").setText("10/05/2025");
          registrostest::Colar(registrostest::Filho<QLineEdit>(w, "edtintervalo"), "30");
          Clicar(w, "btnGerar");
          Clicar(w, "BtnConfirmar");
        });
      ASSERT_TRUE(TFuncoesModuloCTE::Alterar("57", lista.get()));
      EXPECT_TRUE(acoes.empty());
      acoes.clear();
      const std::string doc = "|CT-E Nº.: " + std::to_string(numero) + "/";
      const std::string recebida = std::string("1/3|519.85|") + (emParte ? "0" : "1") + doc + "1";
      EXPECT_EQ(Resto(c, "1/3"), emParte ? "219.85" : "0");
      const std::vector<std::string> esperadas =
          sim ? std::vector<std::string>{recebida, "2/3|519.85|0" + doc + "2", "3/3|519.85|0" + doc + "3"}
              : std::vector<std::string>{recebida};
      EXPECT_EQ(Linhas(c), esperadas);
      // Received and owed add up to the CT-e's total.
      EXPECT_EQ(conn()
                    .ExecuteRaw("select round(sum(valor)::numeric, 2)::text from contasareceber where codcte = " +
                                std::to_string(c))
                    .field(0, 0)
                    .AsText(),
                sim ? "1559.55" : "519.85");
      const auto m = alerta.Mensagens();
      ASSERT_FALSE(m.empty());
      EXPECT_EQ(m.back(), sim ? "Operação realizada com sucesso!\r\nContas A Receber Gerado com Sucesso!"
                              : "Operação realizada com sucesso!");
      TFuncoesModuloCTE::Registro().Tab().Close();
    }
  }
}

// Instalment 2 is received, in whole or in part (station B), while A's clerk
// sits at the receivables question: whatever A answers then, nothing is
// written nor removed, what B recorded stays, and A is told why. Several
// rounds each.
TEST_F(FinanceiroEntreEstacoes, RecebidaDuranteAPerguntaNadaGravaNemExclui) {
  struct Caso {
    bool emParte, sim;
  };
  for (const Caso caso : {Caso{false, true}, Caso{false, false}, Caso{true, true}, Caso{true, false}}) {
    const bool emParte = caso.emParte, sim = caso.sim;
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
      SCOPED_TRACE(std::string(emParte ? "em parte, " : "") + (sim ? "Sim" : "Não") + ", rodada " +
                   std::to_string(rodada));
      const int numero = (sim ? 700 : 800) + (emParte ? 50 : 0) + rodada;
      const int c = CTeEmTres(numero);
      Posicionar(c);
      alerta.Limpar();
      auto b = Receber(c, "2/3", emParte);
      alerta.aoPerguntar = [&](std::string_view texto) {
        if (texto == kPerguntaReceber) {
          EXPECT_EQ(b->Concluir(), "1");
        }
      };
      SoAObservacao();
      alerta.Responder(sim);
      const std::string mudou = cte::gestao::TFinanceiroCTe::MensagemMudou(numero);
      if (sim)
        acoes.push_back([this, mudou](QWidget& w) {
          registrostest::Colar(registrostest::Filho<QLineEdit>(w, "edtparcelas"), "3");
          registrostest::Filho<QLineEdit>(w, "DateEditprimeiraparcela").setText("10/05/2025");
          registrostest::Colar(registrostest::Filho<QLineEdit>(w, "edtintervalo"), "30");
          Clicar(w, "btnGerar");
          Clicar(w, "BtnConfirmar");
          EXPECT_TRUE(w.isVisible());
          EXPECT_EQ(alerta.Mensagens().back(), mudou);
          Clicar(w, "btnCancelar");
        });
      ASSERT_TRUE(TFuncoesModuloCTE::Alterar("57", lista.get()));
      alerta.aoPerguntar = nullptr;
      acoes.clear();
      const std::string doc = "|CT-E Nº.: " + std::to_string(numero) + "/";
      EXPECT_EQ(Linhas(c), (std::vector<std::string>{"1/3|519.85|0" + doc + "1",
                                                     std::string("2/3|519.85|") + (emParte ? "0" : "1") + doc + "2",
                                                     "3/3|519.85|0" + doc + "3"}));
      EXPECT_EQ(Resto(c, "2/3"), emParte ? "219.85" : "0");
      // Told once: by the dialog, or (after "Não") in the save's one message.
      const auto m = alerta.Mensagens();
      EXPECT_EQ(std::count_if(m.begin(), m.end(), [&](const std::string& t) { return t.find(mudou) != std::string::npos; }),
                1)
          << ::testing::PrintToString(m);
      TFuncoesModuloCTE::Registro().Tab().Close();
    }
  }
}

// While A's clerk sits at a question of the save (the receivables, the cash
// book), the CT-e is free: station B, a process of its own, takes it for an
// edit and for a transmission at once. Several rounds each.
TEST_F(FinanceiroEntreEstacoes, PerguntaDoSalvarComOCTeLivre) {
  struct Caso {
    const char* indicador;
    std::string pergunta;
  };
  const Caso casos[] = {{"A Pagar", kPerguntaReceber}, {"Pago", "Deseja Enviar Movimentação para o Livro Caixa?"}};
  for (const auto& caso : casos) {
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
      SCOPED_TRACE(std::string(caso.indicador) + ", rodada " + std::to_string(rodada));
      const int c = CTeEmTres(900 + rodada + (caso.pergunta == kPerguntaReceber ? 0 : 50));
      conn().Execute("update cte set indicadordepagamento = :i where codcte = :c",
                     {{"i", db::Value(std::string(caso.indicador))}, {"c", db::Value(c)}});
      Posicionar(c);
      alerta.Limpar();
      auto b = Estacao([c](db::Connection& x) {
        const cte::gestao::TAlteracaoCTe edicao(x, c, cte::gestao::TAlteracaoCTe::TTipo::Alteracao);
        if (!edicao.Permitida()) return "edição: " + edicao.Motivo();
        const cte::gestao::TTravaCTe envio(x, c, cte::gestao::TAtividadeCTe::Transmissao);
        return std::string(envio.Obtida() ? "livre" : "envio recusado");
      });
      std::string naPergunta;
      alerta.aoPerguntar = [&](std::string_view texto) {
        if (texto == caso.pergunta) naPergunta = b->Concluir();
      };
      SoAObservacao();
      alerta.Responder(false);
      ASSERT_TRUE(TFuncoesModuloCTE::Alterar("57", lista.get()));
      alerta.aoPerguntar = nullptr;
      EXPECT_EQ(naPergunta, "livre");
      TFuncoesModuloCTE::Registro().Tab().Close();
    }
  }
}

// The first CT-e of an empty series: its number is asked before the save
// takes the CT-e, so station B takes it for an edit while the prompt is open.
// Several rounds, each on an empty series.
TEST_F(FinanceiroEntreEstacoes, PrimeiroNumeroPerguntadoComOCTeLivre) {
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    conn().ExecuteRaw("truncate cte, xmlcte restart identity cascade");
    Posicionar(Cte(1, Dia(QDate::currentDate()), serie67));
    auto b = Estacao([](db::Connection& x) {
      const int c = x.ExecuteRaw("select max(codcte) from cte").field(0, 0).AsInt32();
      const cte::gestao::TAlteracaoCTe edicao(x, c, cte::gestao::TAlteracaoCTe::TTipo::Alteracao);
      return edicao.Permitida() ? std::string("livre") : edicao.Motivo();
    });
    std::string naPergunta;
    NoCadastro([&](app::forms::TFCadastroRegistro& f) {
      QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr) << "no prompt";
        naPergunta = b->Concluir();
        registrostest::Filho<QLineEdit>(*w, "Edit1").setText("1");
        registrostest::Filho<QPushButton>(*w, "btnConfirmar").click();
      });
      Clicar(f, "BtnConfirmar");
    });
    alerta.Limpar();
    ASSERT_TRUE(TFuncoesModuloCTE::Novo("57", lista.get()));
    EXPECT_EQ(naPergunta, "livre");
    EXPECT_EQ(conn().ExecuteRaw("select count(*) from cte where numerocte = 1 and codmodeloserie = " +
                                std::to_string(serie57))
                  .field(0, 0)
                  .AsInt64(),
              1);
    acoes.clear();
  }
}

// Station B holds the CT-e the way each of its works does, and waits there
// (for the third connection's lock); A opening the CT-e for an edit is told
// what B is doing. B's work then ends as it would. Several rounds.
TEST_F(FinanceiroEntreEstacoes, RecusaDizQuemSeguraOCTe) {
  using cte::gestao::TAlteracaoCTe;
  struct Caso {
    const char* nome;
    std::function<std::string(db::Connection&, int codcte)> segurar;
    std::string recusa;  // after "Outra estação está ", before the CT-e's number
  };
  const auto esperar = [](db::Connection& x) { x.ExecuteRaw("select pg_advisory_lock_shared(4343)"); };
  const Caso casos[] = {
      {"its deletion",
       [](db::Connection& x, int c) {
         const auto abertos = cte::gestao::TCancelamentoFinanceiroCTe::Abertos(x, c);
         cte::gestao::TExclusaoCTe::Excluir(
             x, c, abertos, [](db::Connection& y) { y.ExecuteRaw("select pg_advisory_xact_lock_shared(4343)"); });
         return std::string("excluído");
       },
       "excluindo o CT-e "},
      {"its instalments being written",
       [](db::Connection& x, int c) {
         cte::gestao::TGeracaoParcelas g;
         g.codcte = c;
         g.documento = "1";
         g.primeiroVencimento = vx::TDate::Encode(2025, 4, 1);
         g.valor = 10;
         g.parcelas = 1;
         (void)cte::gestao::TParcelasCTe::Gerar(x, g);
         return std::string("gerado");
       },
       "gravando parcelas, boleto ou lançamento do CT-e "},
      {"an import into it",
       [esperar](db::Connection& x, int c) {
         const TAlteracaoCTe a(x, c, TAlteracaoCTe::TTipo::Alteracao, TAlteracaoCTe::TAlcance::Sessao,
                               cte::gestao::TAtividadeCTe::Importacao);
         esperar(x);
         return a.Motivo();
       },
       "importando documentos para o CT-e "},
      {"its save",
       [esperar](db::Connection& x, int c) {
         const TAlteracaoCTe a(x, c, TAlteracaoCTe::TTipo::Alteracao);
         esperar(x);
         return a.Motivo();
       },
       "alterando o CT-e "},
      {"a correction letter",
       [esperar](db::Connection& x, int c) {
         const cte::gestao::TAlteracaoCCe a(x, c, 0, cte::gestao::TAlteracaoCCe::TTipo::Nova);
         esperar(x);
         return a.Motivo();
       },
       "gravando ou enviando uma carta de correção do CT-e "},
  };
  int numero = 1000;
  for (const auto& caso : casos) {
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
      SCOPED_TRACE(std::string(caso.nome) + ", rodada " + std::to_string(rodada));
      ++numero;
      const int c = CTeEmTres(numero);
      // A new generation waits at its insert; a deletion counts the open ones first.
      conn().ExecuteRaw("create or replace function fx_segura() returns trigger language plpgsql as "
                        "$$ begin perform pg_advisory_xact_lock_shared(4343); return new; end $$");
      conn().ExecuteRaw("drop trigger if exists fx_segura on contasareceber");
      if (std::string(caso.nome) == "its instalments being written")
        conn().ExecuteRaw("create trigger fx_segura before insert on contasareceber for each row execute function "
                          "fx_segura()");
      Posicionar(c);
      Segurar();
      auto b = Estacao([c, segurar = caso.segurar](db::Connection& x) { return segurar(x, c); });
      b->Largar();
      EsperarBloqueada();
      alerta.Limpar();
      EXPECT_FALSE(TFuncoesModuloCTE::Alterar("57", lista.get()));
      EXPECT_EQ(alerta.Mensagens(),
                std::vector<std::string>{"Outra estação está " + caso.recusa + std::to_string(numero) + "."});
      Soltar();
      const std::string feito = b->Concluir();
      EXPECT_TRUE(feito == "excluído" || feito == "gerado" || feito.empty()) << feito;
      conn().ExecuteRaw("drop trigger if exists fx_segura on contasareceber");
      acoes.clear();
    }
  }
}

// Station B cancels the money of the cancelled CT-e and holds its row (its
// update waits for the third connection); A's instalments for it wait in the
// open and give up after the stated time, saying what B does, writing nothing.
TEST_F(FinanceiroEntreEstacoes, EsperaPelaLinhaDizOCancelamento) {
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    const int numero = 1100 + rodada;
    const int c = CTeEmTres(numero);
    Xml(c, "Cancelada");
    conn().ExecuteRaw("create or replace function fx_segura() returns trigger language plpgsql as "
                      "$$ begin perform pg_advisory_xact_lock_shared(4343); return new; end $$");
    conn().ExecuteRaw("create trigger fx_segura before update on contasareceber for each row execute function "
                      "fx_segura()");
    Segurar();
    auto b = Estacao([c](db::Connection& x) {
      return std::to_string(cte::gestao::TCancelamentoFinanceiroCTe::Cancelar(x, c).parcelas);
    });
    b->Largar();
    EsperarBloqueada();
    TEsperaOutraEstacao::limite = std::chrono::seconds(2);
    cte::gestao::TGeracaoParcelas g;
    g.codcte = c;
    g.codcliente = cliente;
    g.documento = std::to_string(numero);
    g.primeiroVencimento = vx::TDate::Encode(2025, 4, 1);
    g.valor = 10;
    g.parcelas = 1;
    try {
      (void)cte::gestao::TParcelasCTe::Gerar(conn(), g);
      ADD_FAILURE() << "written while another station cancelled the CT-e's money";
    } catch (const cte::gestao::EvxCTe& e) {
      EXPECT_EQ(std::string(e.what()), "Outra estação está cancelando as parcelas e boletos do CT-e " +
                                           std::to_string(numero) +
                                           " há mais de 2 segundos: nada foi feito. Tente novamente.");
    }
    TEsperaOutraEstacao::limite = std::chrono::seconds(90);
    Soltar();
    EXPECT_EQ(b->Concluir(), "3");
    conn().ExecuteRaw("drop trigger if exists fx_segura on contasareceber");
    EXPECT_EQ(Linhas(c).size(), 3u);
    EXPECT_EQ(conn().ExecuteRaw("select count(*) from contasareceber where situacao = 'C' and codcte = " +
                                std::to_string(c))
                  .field(0, 0)
                  .AsInt64(),
              3);
  }
}

}  // namespace
