// Boletos of one bank account worked on by several stations at once: each
// station a process of its own with its own connection (EstacaoFilha), the
// other this test's process on its own; a third connection holds a lock to fix
// the order of events (the account's row, or a lock a trigger waits for at a
// commit), and every outcome is read back from the database and the folder.
// Several rounds each.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "BoletoTeste.h"
#include "EstacaoFilha.h"
#include "cte/management/boleto/TCancelamentoFinanceiroCTe.h"
#include "cte/management/boleto/TRemessaBoletoCTe.h"
#include "cte/management/core/TEsperaOutraEstacao.h"

namespace {

using namespace boletotest;
using cte::gestao::TCancelamentoFinanceiroCTe;
using cte::gestao::TEsperaOutraEstacao;
using cte::gestao::TRemessaBoletoCTe;
using fxtest::EstacaoFilha;

constexpr int kRodadas = 3;
const std::string kAguardando = TEsperaOutraEstacao::kAguardando;
const std::string kGerar = "Você deseja gerar a remessa?";

// A station's alerts, its "Aguardando outra estação…" also sent to the test.
class AlertaEstacao : public testsupport::AlertaGravador {
 public:
  void AtualizaTextoCarregando(std::string_view t) override {
    AlertaGravador::AtualizaTextoCarregando(t);
    EstacaoFilha::Avisar(std::string(t));
  }
};

// This station's alerts, running `aoPerguntar` at each question before answering.
class AlertaComPergunta : public testsupport::AlertaGravador {
 public:
  std::function<void(std::string_view)> aoPerguntar;
  bool Alerta(std::string_view texto, app::TTipoAlerta tipo, std::string_view a, std::string_view b) override {
    if (tipo == app::TTipoAlerta::TASimNao && aoPerguntar) aoPerguntar(texto);
    return AlertaGravador::Alerta(texto, tipo, a, b);
  }
};

std::string Juntar(const std::vector<std::string>& v) {
  std::string r;
  for (const auto& s : v) r += (r.empty() ? "" : "|") + s;
  return r;
}

class BoletoEstacoes : public BoletoCTe {
 protected:
  void SetUp() override {
    BoletoCTe::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    terceira = database().Connect();
  }
  void TearDown() override {
    if (terceira) {
      try {
        terceira->ExecuteRaw("rollback");
      } catch (...) {
      }
      terceira->ExecuteRaw("select pg_advisory_unlock_all()");
    }
    TEsperaOutraEstacao::limite = std::chrono::seconds(90);
    BoletoCTe::TearDown();
  }

  // A station that answers the alerts' questions in order, runs `acao` on its
  // own connection once let go, and hands back the messages it was shown.
  std::unique_ptr<EstacaoFilha> Estacao(std::vector<bool> respostas,
                                        std::function<std::string(db::Connection&)> acao) {
    return std::make_unique<EstacaoFilha>([this, respostas, acao]() -> EstacaoFilha::Trabalho {
      // Never freed: the child ends with _exit.
      auto* propria = new db::Connection(database().params());
      auto* alerta = new AlertaEstacao;
      for (const bool r : respostas) alerta->Responder(r);
      app::TShell::DefinirAlerta(alerta);
      return [propria, alerta, acao] {
        std::string r = acao(*propria);
        return Juntar(alerta->Mensagens()) + r;
      };
    });
  }
  // "Gerar Remessa" of the CT-e at a station, "Sim" to remit, then `denovo`
  // to "Remessa Já Gerada, Deseja Gerar Novamente?".
  std::unique_ptr<EstacaoFilha> Remessa(int codcte, bool denovo = false) {
    return Estacao({true, denovo}, [codcte](db::Connection& c) {
      (void)TRemessaBoletoCTe::GerarComPerguntas(c, app::TShell::Alerta(), codcte, std::nullopt);
      return std::string();
    });
  }

  // The third connection holds the account's row until Soltar.
  void SegurarBanco(int codbanco) {
    terceira->ExecuteRaw("begin");
    terceira->ExecuteRaw("select 1 from banco where codbanco = " + std::to_string(codbanco) + " for update");
  }
  void Soltar() { terceira->ExecuteRaw("rollback"); }

  // A commit of `evento` on boleto ("update", "delete") or an insert on
  // `tabela` waits, inside the writer's transaction, for a lock the third
  // connection holds until Liberar.
  void SegurarNoCommit(const std::string& evento, const std::string& tabela = "boleto") {
    conn().ExecuteRaw("create or replace function fx_segura() returns trigger language plpgsql as "
                      "$$ begin perform pg_advisory_xact_lock_shared(4242); return new; end $$");
    if (evento == "insert")
      conn().ExecuteRaw("create trigger fx_segura before insert on " + tabela +
                        " for each row execute function fx_segura()");
    else
      conn().ExecuteRaw("create constraint trigger fx_segura after " + evento + " on " + tabela +
                        " deferrable initially deferred for each row execute function fx_segura()");
    terceira->ExecuteRaw("select pg_advisory_lock(4242)");
  }
  void Liberar() { terceira->ExecuteRaw("select pg_advisory_unlock(4242)"); }
  // Once every station is done (dropping it waits for their transactions).
  void SemTrigger(const std::string& tabela = "boleto") { conn().ExecuteRaw("drop trigger if exists fx_segura on " + tabela); }
  // Until `n` sessions wait for the third connection's lock; their pids.
  std::vector<int> Esperando(int n) {
    const std::string sql =
        "select pid from pg_locks where locktype = 'advisory' and objid = 4242 and not granted and database = "
        "(select oid from pg_database where datname = current_database()) order by pid";
    for (int i = 0; i < 2400; ++i) {
      const auto r = terceira->ExecuteRaw(sql);
      if (r.rowCount() >= n) {
        std::vector<int> pids;
        for (int k = 0; k < r.rowCount(); ++k) pids.push_back(r.field(k, 0).AsInt32());
        return pids;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "no " << n << " sessions ever waited";
    return {};
  }
  // Until this process's alerts showed the wait's notice.
  void EsperarAvisoLocal() {
    for (int i = 0; i < 2400; ++i) {
      for (const auto& e : programa.alerta.Eventos())
        if (e == "carregando: " + kAguardando) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "this station never said it waits";
  }

  // A CT-e with one boleto of the bank: {codcte, codboleto}.
  std::pair<int, int> CTeComBoleto(int codbanco) {
    const int codcte = Cte(1234.56, Participante("Maria Souza", "12345678909"));
    return {codcte, Boleto(codbanco, codcte)};
  }
  // A round on an empty folder: a new CT-e with its boleto, and the account's sequence before it.
  struct TRodada {
    int codcte, boleto;
    std::string seq;
  };
  TRodada Rodada(int codbanco, const fs::path& pasta) {
    fs::remove_all(pasta);
    const auto [codcte, boleto] = CTeComBoleto(codbanco);
    return {codcte, boleto, Coluna("select seqremessa from banco where codbanco = " + std::to_string(codbanco))};
  }
  std::string Status(int codboleto) {
    return Coluna("select coalesce(status, 'A') from boleto where codboleto = " + std::to_string(codboleto));
  }
  std::string Gerada(const fs::path& pasta) { return kGerar + "|Remessa Gerada em " + pasta.string(); }

  std::unique_ptr<db::Connection> terceira;
};

// Both clerks answered "Sim" while the boleto was still open; the second to
// get the account finds it remitted and is asked, and "Não" sends nothing.
TEST_F(BoletoEstacoes, MesmoBoletoEmUmArquivoSoESegundaEstacaoPergunta) {
  const int banco = Banco(237, "Bradesco", "7");
  const fs::path pasta = PastaRemessa("Bradesco");
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    const auto [codcte, boleto, seq] = Rodada(banco, pasta);
    SegurarBanco(banco);
    auto a = Remessa(codcte), b = Remessa(codcte);
    a->Largar();
    b->Largar();
    EXPECT_EQ(a->EsperarAviso(), kAguardando);
    EXPECT_EQ(b->EsperarAviso(), kAguardando);
    Soltar();
    std::vector<std::string> ditos{a->Concluir(), b->Concluir()};
    std::sort(ditos.begin(), ditos.end());
    EXPECT_EQ(ditos, (std::vector<std::string>{Gerada(pasta), kGerar + "|" + TRemessaBoletoCTe::kRemessaJaGerada}));
    ASSERT_EQ(Arquivos(pasta).size(), 1u);
    EXPECT_EQ(Coluna("select seqremessa from banco"), std::to_string(std::stoi(seq) + 1));
    EXPECT_EQ(Status(boleto), "R");
  }
}

// While a station waits for the account, another deletes the boleto, or its
// CT-e is cancelled and its money with it: nothing reaches a file.
TEST_F(BoletoEstacoes, BoletoExcluidoOuCanceladoEnquantoEsperaNaoVai) {
  const int banco = Banco(237, "Bradesco", "7");
  const fs::path pasta = PastaRemessa("Bradesco");
  struct Caso {
    const char* nome;
    std::function<void(int codcte, int boleto)> outra;
    std::string mensagem;
  };
  const Caso casos[] = {
      {"excluído", [this](int, int boleto) { TBoletoCTe::ExcluirBoleto(conn(), boleto, true); },
       TRemessaBoletoCTe::kBoletoExcluido},
      {"CT-e cancelado",
       [this](int codcte, int) {
         conn().Execute("insert into xmlcte (codcte, status) values (:c, 'Cancelada')", {{"c", db::Value(codcte)}});
         EXPECT_EQ(TCancelamentoFinanceiroCTe::Cancelar(conn(), codcte).boletos, 1);
       },
       TBoletoCTe::kBoletoCancelado},
  };
  for (const auto& caso : casos) {
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
      SCOPED_TRACE(std::string(caso.nome) + " rodada " + std::to_string(rodada));
      const auto [codcte, boleto] = CTeComBoleto(banco);
      SegurarBanco(banco);
      auto a = Remessa(codcte);
      a->Largar();
      EXPECT_EQ(a->EsperarAviso(), kAguardando);
      caso.outra(codcte, boleto);
      Soltar();
      EXPECT_EQ(a->Concluir(), kGerar + "|Erro : " + caso.mensagem);
      EXPECT_TRUE(Arquivos(pasta).empty());
      EXPECT_EQ(Coluna("select seqremessa from banco"), "7");
    }
  }
}

// A station deletes the boleto, or cancels its CT-e's money, while another's
// remittance of it is committing: the deletion or cancellation waits, says
// so, and then finds it remitted; the file and the database agree.
TEST_F(BoletoEstacoes, ExclusaoOuCancelamentoDuranteACommitDaRemessaEsperaEAchaRemetido) {
  const int banco = Banco(237, "Bradesco", "7");
  const fs::path pasta = PastaRemessa("Bradesco");
  for (int rodada = 0; rodada < 2 * kRodadas; ++rodada) {
    const bool excluir = rodada % 2 == 0;
    SCOPED_TRACE(std::string(excluir ? "exclusão" : "cancelamento") + " rodada " + std::to_string(rodada));
    fs::remove_all(pasta);
    programa.alerta.Limpar();
    const auto [codcte, boleto] = CTeComBoleto(banco);
    if (!excluir) conn().Execute("insert into xmlcte (codcte, status) values (:c, 'Cancelada')", {{"c", db::Value(codcte)}});
    SegurarNoCommit("update");
    auto a = Remessa(codcte);
    a->Largar();
    (void)Esperando(1);
    auto outra = std::async(std::launch::async, [this, excluir, codcte = codcte, boleto = boleto]() -> std::string {
      try {
        if (excluir) TBoletoCTe::ExcluirBoleto(conn(), boleto, true);
        else return std::to_string(TCancelamentoFinanceiroCTe::Cancelar(conn(), codcte).remetidos.size()) + " remetido";
        return "excluído";
      } catch (const std::exception& e) {
        return e.what();
      }
    });
    EsperarAvisoLocal();
    Liberar();
    EXPECT_EQ(a->Concluir(), Gerada(pasta));
    EXPECT_EQ(outra.get(), excluir ? TBoletoCTe::kRemetidoNaoExclui : "1 remetido");
    SemTrigger();
    EXPECT_EQ(Status(boleto), "R");
    EXPECT_EQ(Arquivos(pasta).size(), 1u);
  }
}

// The connection of a station is cut while it commits its remittance: no
// file is left, not even a hidden one, the database rolled back, and the
// day's next remittance takes the same number.
TEST_F(BoletoEstacoes, CommitQueFalhaNaoDeixaArquivoEAProximaFunciona) {
  const int banco = Banco(237, "Bradesco", "7");
  const fs::path pasta = PastaRemessa("Bradesco");
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    const auto [codcte, boleto, seq] = Rodada(banco, pasta);
    SegurarNoCommit("update");
    auto a = Remessa(codcte);
    a->Largar();
    const auto pids = Esperando(1);
    ASSERT_EQ(pids.size(), 1u);
    terceira->ExecuteRaw("select pg_terminate_backend(" + std::to_string(pids[0]) + ")");
    EXPECT_EQ(a->Concluir(), kGerar + "|" + TRemessaBoletoCTe::kConexaoPerdida);
    Liberar();
    SemTrigger();
    EXPECT_TRUE(Arquivos(pasta).empty());
    EXPECT_EQ(Status(boleto), "A");
    EXPECT_EQ(Coluna("select seqremessa from banco"), seq);

    const auto arquivo = TRemessaBoletoCTe::Gerar(conn(), boleto, false);
    ASSERT_TRUE(arquivo.has_value());
    EXPECT_EQ(arquivo->filename().string(), "REM-" + Hoje() + "_" + std::to_string(std::stoi(seq) + 1) + ".txt");
    EXPECT_EQ(Arquivos(pasta), std::vector<std::string>{arquivo->filename().string()});
    EXPECT_EQ(Status(boleto), "R");
  }
}

// A receivable asked for a boleto another station is deleting: it waits for
// the deletion, then writes nothing.
TEST_F(BoletoEstacoes, ReceberDeBoletoExcluidoNaoEGravado) {
  const int banco = Banco(237, "Bradesco");
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    programa.alerta.Limpar();
    const auto [codcte, boleto] = CTeComBoleto(banco);
    (void)codcte;
    SegurarNoCommit("delete");
    auto b = Estacao({}, [boleto = boleto](db::Connection& c) {
      TBoletoCTe::ExcluirBoleto(c, boleto, true);
      return std::string("excluído");
    });
    b->Largar();
    (void)Esperando(1);
    auto receber = std::async(std::launch::async, [this, boleto = boleto]() -> std::string {
      try {
        return std::to_string(TBoletoCTe::GerarContasReceberBoleto(conn(), boleto));
      } catch (const std::exception& e) {
        return e.what();
      }
    });
    EsperarAvisoLocal();
    Liberar();
    EXPECT_EQ(b->Concluir(), "excluído");
    EXPECT_EQ(receber.get(), TBoletoCTe::kExcluidoSemReceber);
    SemTrigger();
    EXPECT_EQ(Contagem("select count(*) from contasareceber where codboleto = " + std::to_string(boleto)), 0);
    EXPECT_EQ(Contagem("select count(*) from boleto where codboleto = " + std::to_string(boleto)), 0);
  }
}

// Two stations make the first boleto of a new payer at the same moment (both
// found no client, both insert): one client row.
TEST_F(BoletoEstacoes, PrimeiroBoletoDeUmPagadorNovoEmDuasEstacoesUmCliente) {
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    const int participante =
        Participante("Pagador Novo " + std::to_string(rodada), "11.444.777/000" + std::to_string(rodada) + "-61");
    SegurarNoCommit("insert", "cliente");
    const auto pagador = [participante](db::Connection& c) {
      return std::to_string(TBoletoCTe::ClientePagador(c, participante));
    };
    auto a = Estacao({}, pagador), b = Estacao({}, pagador);
    a->Largar();
    b->Largar();
    (void)Esperando(2);
    Liberar();
    const std::string ca = a->Concluir(), cb = b->Concluir();
    SemTrigger("cliente");
    EXPECT_EQ(ca, cb);
    EXPECT_EQ(ca, Coluna("select codcliente from cliente where codparticipantecte = " + std::to_string(participante)));
    EXPECT_EQ(Contagem("select count(*) from cliente where codparticipantecte = " + std::to_string(participante)), 1);
    EXPECT_EQ(Contagem("select count(*) from cliente where cnpjcpf = '11.444.777/000" + std::to_string(rodada) +
                       "-61'"),
              1);
  }
}

}  // namespace

namespace {

// A station that finds the account held says so at once, and gives up after
// the stated time with nothing written.
TEST_F(BoletoEstacoes, EsperaPeloBancoAvisaEDesisteNoTempoDito) {
  const int banco = Banco(237, "Bradesco", "7");
  const auto [codcte, boleto] = CTeComBoleto(banco);
  TEsperaOutraEstacao::limite = std::chrono::seconds(2);
  SegurarBanco(banco);
  programa.alerta.Limpar();
  programa.alerta.Responder(true);
  EXPECT_EQ(TRemessaBoletoCTe::GerarComPerguntas(conn(), programa.alerta, codcte, std::nullopt), std::nullopt);
  Soltar();
  EXPECT_EQ(programa.alerta.Mensagens(),
            (std::vector<std::string>{kGerar, "Erro : Outra estação está usando o banco Bradesco e seus boletos há "
                                              "mais de 2 segundos: nada foi feito. Tente novamente."}));
  const auto eventos = programa.alerta.Eventos();
  const auto aviso = std::find(eventos.begin(), eventos.end(), "carregando: " + kAguardando);
  ASSERT_NE(aviso, eventos.end());
  EXPECT_NE(std::find(aviso, eventos.end(), "carregado"), eventos.end()) << "the notice closes";
  EXPECT_TRUE(Arquivos(PastaRemessa("Bradesco")).empty());
  EXPECT_EQ(Coluna("select seqremessa from banco"), "7");
  EXPECT_EQ(Status(boleto), "A");

  // A boleto of that bank generated meanwhile waits for its counter the same way.
  const std::string nosso = Coluna("select nossonumero from banco");
  SegurarBanco(banco);
  programa.alerta.Limpar();
  try {
    (void)Boleto(banco, codcte);
    ADD_FAILURE() << "generated while the bank was held";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Outra estação está usando o banco Bradesco há mais de 2 segundos: nada foi feito. "
                           "Tente novamente.");
  }
  Soltar();
  EXPECT_EQ(programa.alerta.Eventos().size() >= 2 ? programa.alerta.Eventos()[1] : "", "carregando: " + kAguardando);
  EXPECT_EQ(Coluna("select nossonumero from banco"), nosso);
  EXPECT_EQ(Contagem("select count(*) from boleto"), 1);
}

}  // namespace

namespace {

// Another station cancelling the CT-e's money holds its row while it writes
// (and while it waits for boletos a remittance holds): a boleto of that CT-e
// generated meanwhile says so at once, gives up after the stated time writing nothing, and is made once
// the row is let go.
TEST_F(BoletoEstacoes, BoletoDeCTeSeguradoAvisaEDesisteNoTempoDito) {
  const int banco = Banco(237, "Bradesco", "7");
  const int codcte = Cte(1234.56, Participante("Maria Souza", "12345678909"));
  TEsperaOutraEstacao::limite = std::chrono::seconds(2);
  const std::string nosso = Coluna("select nossonumero from banco");
  terceira->ExecuteRaw("begin");
  terceira->ExecuteRaw("select 1 from cte where codcte = " + std::to_string(codcte) + " for update");
  programa.alerta.Limpar();
  try {
    (void)Boleto(banco, codcte);
    ADD_FAILURE() << "generated while another station held the CT-e";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(),
                 "Outra estação está usando o CT-e 1 há mais de 2 segundos: nada foi feito. Tente novamente.");
  }
  Soltar();
  const auto eventos = programa.alerta.Eventos();
  const auto aviso = std::find(eventos.begin(), eventos.end(), "carregando: " + kAguardando);
  ASSERT_NE(aviso, eventos.end()) << ::testing::PrintToString(eventos);
  EXPECT_NE(std::find(aviso, eventos.end(), "carregado"), eventos.end()) << "the notice closes";
  EXPECT_EQ(Contagem("select count(*) from boleto"), 0);
  EXPECT_EQ(Contagem("select count(*) from contasareceber"), 0);
  EXPECT_EQ(Coluna("select nossonumero from banco"), nosso);
  EXPECT_GT(Boleto(banco, codcte), 0);
}

}  // namespace

namespace {

// The receivables program (station B, a process of its own) marks a boleto's
// receivable received while the clerk is asked whether to delete it with the
// boleto: "Sim" then deletes nothing and names it. Several rounds.
TEST_F(BoletoEstacoes, ReceberRecebidoDuranteAPerguntaNaoEExcluido) {
  const int banco = Banco(237, "Bradesco");
  AlertaComPergunta alerta;
  app::TShell::DefinirAlerta(&alerta);
  struct Restaurar {
    testsupport::ProgramaTemporario& programa;
    ~Restaurar() { app::TShell::DefinirAlerta(&programa.alerta); }
  } restaurar{programa};
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    const auto [codcte, boleto] = CTeComBoleto(banco);
    (void)codcte;
    const int cr = TBoletoCTe::GerarContasReceberBoleto(conn(), boleto);
    auto b = Estacao({}, [cr](db::Connection& c) {
      c.ExecuteRaw("update contasareceber set situacao = '1', valorresto = 0 where codcontasareceber = " +
                   std::to_string(cr));
      return std::string("recebido");
    });
    const std::string pergunta = "Você deseja Excluir o Contas a Receber do Boleto?";
    alerta.Limpar();
    alerta.Responder(true);
    alerta.Responder(true);
    alerta.aoPerguntar = [&](std::string_view texto) {
      if (texto == pergunta) {
        EXPECT_EQ(b->Concluir(), "recebido");
      }
    };
    TFuncoesBoletoCTE::ExcluirBoleto(boleto);
    alerta.aoPerguntar = nullptr;
    const std::string recusa = "Parcela 1 (Boleto " + std::to_string(boleto) + "/1, R$ 1.234,56) já recebida: o boleto nº " +
                               Coluna("select numero from boleto where codboleto = " + std::to_string(boleto)) +
                               " não pode ser excluído.";
    EXPECT_EQ(alerta.Mensagens(),
              (std::vector<std::string>{"Você deseja confirmar a exclusão do Boleto selecionado?", pergunta, recusa}));
    EXPECT_EQ(Contagem("select count(*) from boleto where codboleto = " + std::to_string(boleto)), 1);
    EXPECT_EQ(Contagem("select count(*) from contasareceber where codcontasareceber = " + std::to_string(cr) +
                       " and situacao = '1'"),
              1);
  }
}

}  // namespace
