// Two stations on one CT-e and its money: station B a process of its own on
// its own connection (this program run again for its one case), station A this process driving the entry form. An edit
// window A opened before B saved the CT-e "Pago" with its cash-book entry is
// refused at A's save and writes nothing: never a CT-e both received and
// receivable. A station whose session ends while the receivables question is
// on screen (as when it is killed) leaves the old instalments as they were.
// Every outcome is read from the database, on a connection of its own.
#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <thread>

#include "Comando.h"
#include "ListaCTeBase.h"
#include "AlertaGravador.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TShell.h"
#include "cte/management/core/TAlteracaoCTe.h"
#include "cte/management/core/TFinanceiroCTe.h"
#include "cte/management/forms/TFuncoesFinanceiroCTE.h"
#include "platform/db/Transaction.h"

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
    programa.alerta.Responder(false);
    ASSERT_TRUE(TFuncoesModuloCTE::Alterar("57", lista.get()));
    // An edit of a paid CT-e offers its cash-book entry anew; "Não" leaves none.
    EXPECT_EQ(programa.alerta.Mensagens().front(), "Deseja Enviar Movimentação para o Livro Caixa?");
    EXPECT_EQ(Estado(c), "Pago|observação de A|0 parcelas|0 caixa");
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
    const auto m = alerta.Mensagens();
    EXPECT_NE(std::find(m.begin(), m.end(), app::TErroBanco::kConexaoPerdida), m.end()) << ::testing::PrintToString(m);
    acoes.clear();
    TFuncoesModuloCTE::Registro().Tab().Close();
  }
}

}  // namespace
