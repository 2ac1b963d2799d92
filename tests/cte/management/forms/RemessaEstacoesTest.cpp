// The remittance file between the station's commit and its name: stations as
// processes of their own with their own connections (EstacaoFilha), killed
// after the file is written and before the commit, or after the commit and
// before the rename; a folder on a disk without hard links (exFAT through
// FUSE); a name refused after the commit; a full disk; two company databases
// with the same bank account in one data folder; a commit whose answer is
// lost on the wire. Every outcome is read back from the database and the
// folder: a boleto is either not marked and its number not spent, or marked
// with exactly one whole file of its number. Several rounds each.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BoletoTeste.h"
#include "CorteDeConexao.h"
#include "DiscoExFat.h"
#include "EstacaoFilha.h"
#include "app/shell/TAtualizacaoBanco.h"
#include "cte/management/boleto/TRemessaBoletoCTe.h"
#include "cte/management/core/TEsperaOutraEstacao.h"
#include "platform/boleto/TRemessaPendente.h"

namespace {

using namespace boletotest;
using cte::gestao::TEsperaOutraEstacao;
using cte::gestao::TRemessaBoletoCTe;
using fxtest::EstacaoFilha;

constexpr int kRodadas = 3;
const std::string kGerar = "Você deseja gerar a remessa?";
const std::string kRegistrada = "registrada";

std::string JuntarTextos(const std::vector<std::string>& v) {
  std::string r;
  for (const auto& s : v) r += (r.empty() ? "" : "|") + s;
  return r;
}

std::string Conteudo(const fs::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RemessaEstacoes : public BoletoCTe {
 protected:
  void SetUp() override {
    BoletoCTe::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    terceira = database().Connect();
  }
  void TearDown() override {
    if (terceira) terceira->ExecuteRaw("select pg_advisory_unlock_all()");
    TRemessaBoletoCTe::aoRegistrar = nullptr;
    BoletoCTe::TearDown();
  }

  // A station on its own connection (to this case's database, or to
  // `parametros`) that answers "Sim" to every question, runs "Gerar Remessa"
  // of the CT-e once let go, and hands back the messages it was shown.
  // `preparar` runs in the child first (a stop after the commit, a file limit).
  std::unique_ptr<EstacaoFilha> Remessa(int codcte, std::function<void()> preparar = {},
                                        std::optional<db::ConnectionParams> parametros = std::nullopt) {
    const db::ConnectionParams p = parametros ? *parametros : database().params();
    return std::make_unique<EstacaoFilha>([p, codcte, preparar]() -> EstacaoFilha::Trabalho {
      // Never freed: the child ends with _exit.
      auto* propria = new db::Connection(p);
      auto* alerta = new testsupport::AlertaGravador;
      for (int i = 0; i < 3; ++i) alerta->Responder(true);
      app::TShell::DefinirAlerta(alerta);
      if (preparar) preparar();
      return [propria, alerta, codcte] {
        (void)TRemessaBoletoCTe::GerarComPerguntas(*propria, *alerta, codcte, std::nullopt);
        return JuntarTextos(alerta->Mensagens());
      };
    });
  }
  // The station stops dead once its remittance is committed, before the file has its name.
  static void PararAposRegistrar() {
    TRemessaBoletoCTe::aoRegistrar = [] {
      EstacaoFilha::Avisar(kRegistrada);
      for (;;) ::pause();
    };
  }

  // The boleto's marking statement (after the file is written, before the
  // commit) waits, in the writer's transaction, for a lock the third
  // connection holds until Liberar. `deferido`: at the commit instead.
  void SegurarMarcacao(db::Connection& banco, db::Connection& dono, bool deferido = false) {
    banco.ExecuteRaw("create or replace function fx_segura() returns trigger language plpgsql as "
                     "$$ begin perform pg_advisory_xact_lock_shared(4242); return new; end $$");
    banco.ExecuteRaw(deferido ? "create constraint trigger fx_segura after update on boleto deferrable initially "
                                "deferred for each row execute function fx_segura()"
                              : "create trigger fx_segura before update on boleto for each row execute function "
                                "fx_segura()");
    dono.ExecuteRaw("select pg_advisory_lock(4242)");
  }
  void Liberar(db::Connection& dono) { dono.ExecuteRaw("select pg_advisory_unlock(4242)"); }
  // Once every station is done (dropping it waits for their transactions).
  void SemTrigger(db::Connection& banco) { banco.ExecuteRaw("drop trigger if exists fx_segura on boleto"); }
  // Until a session of that database waits for the lock; its pid.
  int Esperando(db::Connection& dono) {
    const std::string sql =
        "select pid from pg_locks where locktype = 'advisory' and objid = 4242 and not granted and database = "
        "(select oid from pg_database where datname = current_database())";
    for (int i = 0; i < 2400; ++i) {
      const auto r = dono.ExecuteRaw(sql);
      if (r.rowCount() > 0) return r.field(0, 0).AsInt32();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "no session ever waited";
    return 0;
  }

  // A CT-e with one boleto of the bank: {codcte, codboleto}.
  std::pair<int, int> CTeComBoleto(int codbanco, double valor = 1234.56) {
    const int codcte = Cte(valor, Participante("Maria Souza", "12345678909"));
    return {codcte, Boleto(codbanco, codcte, valor)};
  }
  std::string Status(int codboleto) {
    return Coluna("select coalesce(status, 'A') from boleto where codboleto = " + std::to_string(codboleto));
  }
  std::string Seq() { return Coluna("select seqremessa from banco"); }
  static std::string Nome(int numero) { return "REM-" + Hoje() + "_" + std::to_string(numero) + ".txt"; }
  // The names in the folder (the visible ones only).
  static std::set<std::string> Todos(const fs::path& pasta) {
    const auto v = Arquivos(pasta);
    return {v.begin(), v.end()};
  }
  static std::set<std::string> Visiveis(const fs::path& pasta) {
    std::set<std::string> r;
    for (const auto& n : Arquivos(pasta))
      if (n.front() != '.') r.insert(n);
    return r;
  }
  static std::vector<fs::path> Temporarios(const fs::path& pasta) {
    std::vector<fs::path> r;
    for (const auto& p : platform::boleto::TRemessaPendente::Pendentes(pasta)) r.push_back(p.temporario);
    return r;
  }
  // The remittance file read by the banks' positions: its number and the boleto's value.
  static std::string NumeroEValor(const fs::path& arquivo) {
    std::string erros;
    const auto l = LerRemessa(arquivo, erros);
    if (!erros.empty()) return "ilegível: " + erros;
    const auto campo = [&l](const char* k) { return l.count(k) ? l.at(k) : std::string("<ausente>"); };
    return campo("arquivo.remessa") + " " + campo("titulo.1.valor");
  }
  std::string Gerada(const fs::path& pasta) { return kGerar + "|Remessa Gerada em " + pasta.string(); }
  // The day's remittance of the boleto in this process, "Sim" to its question: the messages.
  std::string RemessaAqui(int codcte) {
    programa.alerta.Limpar();
    programa.alerta.Responder(true);
    programa.alerta.Responder(true);
    (void)TRemessaBoletoCTe::GerarComPerguntas(conn(), programa.alerta, codcte, std::nullopt);
    return JuntarTextos(programa.alerta.Mensagens());
  }

  // Runs `rodadas` on each kind of folder: the test's own, then an exFAT disk
  // (no hard links) mounted where the data folder keeps its boletos, when
  // this machine can mount one.
  void EmCadaDisco(const std::function<void(const std::string&)>& rodadas) {
    rodadas("pasta local");
    if (const std::string motivo = fxtest::DiscoExFat::Impedimento(); !motivo.empty()) {
      std::cout << "[ info ] sem disco exFAT: " << motivo << "\n";
      return;
    }
    fs::remove_all(programa.pasta() / "Boleto");
    fxtest::DiscoExFat disco(programa.pasta() / "Boleto");
    rodadas("disco exFAT");
  }

  std::unique_ptr<db::Connection> terceira;
};

// A station dies once its remittance is committed and before the file has its
// name: the boleto is "R", the number spent, the whole file under its
// temporary name. The clerk's retry of that boleto names it without a
// question or a second number; another boleto's remittance names it too and
// takes the next number.
TEST_F(RemessaEstacoes, EstacaoMortaEntreORegistroEONomeDoArquivo) {
  const int banco = Banco(237, "Bradesco", "7");
  const fs::path pasta = PastaRemessa("Bradesco");
  EmCadaDisco([&](const std::string& disco) {
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
      SCOPED_TRACE(disco + " rodada " + std::to_string(rodada));
      fs::remove_all(pasta);
      const auto [codcte, boleto] = CTeComBoleto(banco);
      const int numero = std::stoi(Seq()) + 1;
      auto a = Remessa(codcte, PararAposRegistrar);
      a->Largar();
      ASSERT_EQ(a->EsperarAviso(), kRegistrada);
      (void)a->Matar();
      EXPECT_EQ(Status(boleto), "R");
      EXPECT_EQ(Seq(), std::to_string(numero));
      EXPECT_TRUE(Visiveis(pasta).empty());
      const auto temporarios = Temporarios(pasta);
      ASSERT_EQ(temporarios.size(), 1u);
      EXPECT_EQ(NumeroEValor(temporarios[0]), std::to_string(numero) + " 123456");

      if (rodada % 2 == 0) {
        EXPECT_EQ(RemessaAqui(codcte), Gerada(pasta));
        EXPECT_EQ(Todos(pasta), std::set<std::string>{Nome(numero)});
        EXPECT_EQ(Seq(), std::to_string(numero));
      } else {
        const auto [outroCte, outro] = CTeComBoleto(banco, 99.9);
        EXPECT_EQ(RemessaAqui(outroCte), Gerada(pasta));
        EXPECT_EQ(Todos(pasta), (std::set<std::string>{Nome(numero), Nome(numero + 1)}));
        EXPECT_EQ(NumeroEValor(pasta / Nome(numero + 1)), std::to_string(numero + 1) + " 9990");
        EXPECT_EQ(Status(outro), "R");
      }
      EXPECT_EQ(NumeroEValor(pasta / Nome(numero)), std::to_string(numero) + " 123456");
    }
  });
}

// A station dies after writing the file and before its commit (waiting in the
// boleto's marking), and the server ends its session: nothing is marked, the
// number is not spent, and the next remittance removes the temporary file and
// writes exactly one file of that same number.
TEST_F(RemessaEstacoes, EstacaoMortaEntreGravarERegistrar) {
  const int banco = Banco(237, "Bradesco", "7");
  const fs::path pasta = PastaRemessa("Bradesco");
  EmCadaDisco([&](const std::string& disco) {
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
      SCOPED_TRACE(disco + " rodada " + std::to_string(rodada));
      fs::remove_all(pasta);
      const auto [codcte, boleto] = CTeComBoleto(banco);
      const std::string seq = Seq();
      SegurarMarcacao(conn(), *terceira);
      auto a = Remessa(codcte);
      a->Largar();
      const int pid = Esperando(*terceira);
      ASSERT_EQ(Temporarios(pasta).size(), 1u) << "written before the marking";
      EXPECT_EQ(NumeroEValor(Temporarios(pasta)[0]), std::to_string(std::stoi(seq) + 1) + " 123456");
      (void)a->Matar();
      terceira->ExecuteRaw("select pg_terminate_backend(" + std::to_string(pid) + ")");
      Liberar(*terceira);
      SemTrigger(conn());
      EXPECT_EQ(Status(boleto), "A");
      EXPECT_EQ(Seq(), seq);
      EXPECT_TRUE(Visiveis(pasta).empty());

      EXPECT_EQ(RemessaAqui(codcte), Gerada(pasta));
      EXPECT_EQ(Todos(pasta), std::set<std::string>{Nome(std::stoi(seq) + 1)});
      EXPECT_EQ(Status(boleto), "R");
    }
  });
}

// On a disk without hard links the remittance gives one whole file. A name
// refused after the commit (taken meanwhile) is told with the temporary
// file's path, never as success; once the clerk clears it, the retry gives
// exactly one file of the same number.
TEST_F(RemessaEstacoes, DiscoSemLinksArquivoInteiroENomeRecusadoDepoisDoRegistro) {
  if (const std::string motivo = fxtest::DiscoExFat::Impedimento(); !motivo.empty()) GTEST_SKIP() << motivo;
  fxtest::DiscoExFat disco(programa.pasta() / "Boleto");
  const int banco = Banco(237, "Bradesco", "7");
  const fs::path pasta = PastaRemessa("Bradesco");
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    fs::remove_all(pasta);
    const auto [codcte, boleto] = CTeComBoleto(banco);
    const int numero = std::stoi(Seq()) + 1;
    auto a = Remessa(codcte);
    EXPECT_EQ(a->Concluir(), Gerada(pasta));
    EXPECT_EQ(Todos(pasta), std::set<std::string>{Nome(numero)});
    EXPECT_EQ(NumeroEValor(pasta / Nome(numero)), std::to_string(numero) + " 123456");
    EXPECT_EQ(Status(boleto), "R");

    const auto [outroCte, outro] = CTeComBoleto(banco, 99.9);
    const fs::path intruso = pasta / Nome(numero + 1);
    auto b = Remessa(outroCte, [intruso] {
      TRemessaBoletoCTe::aoRegistrar = [intruso] { std::ofstream(intruso) << "outro arquivo"; };
    });
    const std::string dito = b->Concluir();
    const auto temporarios = Temporarios(pasta);
    ASSERT_EQ(temporarios.size(), 1u) << dito;
    EXPECT_EQ(dito, kGerar + "|Erro : A remessa foi registrada, mas o arquivo não pôde receber seu nome (Arquivo de "
                             "remessa já existe: " + intruso.string() + "). Ele está em " +
                        temporarios[0].string() +
                        ". Corrija e gere a remessa deste boleto de novo: o arquivo recebe seu nome sem gastar outro "
                        "número.");
    EXPECT_EQ(Status(outro), "R");
    EXPECT_EQ(Conteudo(intruso), "outro arquivo");
    // Still taken: the retry says so again and spends nothing.
    EXPECT_NE(RemessaAqui(outroCte).find("Ele está em " + temporarios[0].string()), std::string::npos);
    fs::remove(intruso);
    EXPECT_EQ(RemessaAqui(outroCte), Gerada(pasta));
    EXPECT_EQ(Todos(pasta), (std::set<std::string>{Nome(numero), Nome(numero + 1)}));
    EXPECT_EQ(NumeroEValor(intruso), std::to_string(numero + 1) + " 9990");
    EXPECT_EQ(Seq(), std::to_string(numero + 1));
  }
}

// A disk that fills while the file is written stops the remittance before
// anything is marked, with a message naming the file and why; nothing is left
// in the folder and the next remittance takes the same number.
TEST_F(RemessaEstacoes, DiscoCheioNaoMarcaNada) {
  const int banco = Banco(237, "Bradesco", "7");
  const fs::path pasta = PastaRemessa("Bradesco");
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    fs::remove_all(pasta);
    const auto [codcte, boleto] = CTeComBoleto(banco);
    const int numero = std::stoi(Seq()) + 1;
    auto a = Remessa(codcte, [] {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limite{200, 200};
      ::setrlimit(RLIMIT_FSIZE, &limite);
    });
    EXPECT_EQ(a->Concluir(), kGerar + "|Erro : Não foi possível gravar o arquivo de remessa " +
                                 (pasta / Nome(numero)).string() + ": arquivo grande demais para o disco");
    EXPECT_EQ(Status(boleto), "A");
    EXPECT_EQ(Seq(), std::to_string(numero - 1));
    EXPECT_TRUE(Arquivos(pasta).empty()) << JuntarTextos(Arquivos(pasta));
    EXPECT_EQ(RemessaAqui(codcte), Gerada(pasta));
    EXPECT_EQ(Todos(pasta), std::set<std::string>{Nome(numero)});
  }
}

// Two company databases keep the same bank account and share the data folder
// (Bradesco's names carry the day, not the time): both remit on the same day
// at the same moment, each into its own folder, its own file of its own
// number, never the other's.
TEST_F(RemessaEstacoes, DuasBasesComAMesmaContaRemetemCadaUmaSeuArquivo) {
  const int banco = Banco(237, "Bradesco", "7");
  std::vector<int> ctes;
  for (int i = 0; i < kRodadas; ++i) ctes.push_back(CTeComBoleto(banco).first);
  // The other company: a database of its own at the program's schema, with
  // the same settings, account, payer and CT-es, its boletos of another value.
  testsupport::TestDatabase outraBase("fxoutra");
  {
    app::TAtualizacaoBanco atualizacao;
    const auto r = atualizacao.AtualizaBanco(outraBase.params(), programa.alerta);
    ASSERT_TRUE(r.concluido) << r.erro;
  }
  const auto outra = outraBase.Connect(), donoOutra = outraBase.Connect();
  const std::vector<std::string> tabelas{"configuracao", "emitente", "banco", "participante", "cliente", "cte", "boleto"};
  for (auto t = tabelas.rbegin(); t != tabelas.rend(); ++t) outra->ExecuteRaw("delete from " + *t);
  for (const auto& t : tabelas) {
    const std::string linhas =
        conn().ExecuteRaw("select coalesce(json_agg(t), '[]') from " + t + " t").field(0, 0).AsText();
    outra->Execute("insert into " + t + " select * from json_populate_recordset(null::" + t + ", :linhas::json)",
                   {{"linhas", linhas}});
  }
  outra->ExecuteRaw("update boleto set valor = 222.22");
  const fs::path pasta = PastaRemessa("Bradesco"), pastaOutra = PastaRemessa("Bradesco", outra.get());
  ASSERT_NE(pasta, pastaOutra);

  SegurarMarcacao(conn(), *terceira, true);
  SegurarMarcacao(*outra, *donoOutra, true);
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    auto a = Remessa(ctes[rodada]), b = Remessa(ctes[rodada], {}, outraBase.params());
    a->Largar();
    b->Largar();
    // Both files written, both stations at their commit.
    (void)Esperando(*terceira);
    (void)Esperando(*donoOutra);
    Liberar(*terceira);
    Liberar(*donoOutra);
    EXPECT_EQ(a->Concluir(), Gerada(pasta));
    EXPECT_EQ(b->Concluir(), Gerada(pastaOutra));
    const int numero = 8 + rodada;
    EXPECT_EQ(Visiveis(pasta).count(Nome(numero)), 1u);
    EXPECT_EQ(NumeroEValor(pasta / Nome(numero)), std::to_string(numero) + " 123456");
    EXPECT_EQ(NumeroEValor(pastaOutra / Nome(numero)), std::to_string(numero) + " 22222");
    EXPECT_EQ(Todos(pasta).size(), static_cast<std::size_t>(rodada + 1));
    EXPECT_EQ(Todos(pastaOutra).size(), static_cast<std::size_t>(rodada + 1));
    terceira->ExecuteRaw("select pg_advisory_lock(4242)");
    donoOutra->ExecuteRaw("select pg_advisory_lock(4242)");
  }
  Liberar(*terceira);
  Liberar(*donoOutra);
  SemTrigger(conn());
  SemTrigger(*outra);
  EXPECT_EQ(Seq(), std::to_string(7 + kRodadas));
  EXPECT_EQ(outra->ExecuteRaw("select seqremessa from banco").field(0, 0).AsText(), std::to_string(7 + kRodadas));
}

// The answer to a station's commit is lost on the wire (the cable pulled
// while the server commits): the station asks a new session what became of
// its remittance, and the recorded one gets its file, said as done. Before,
// it was told "nenhum arquivo foi gravado" while the boleto stayed "R".
TEST_F(RemessaEstacoes, CommitSemRespostaResolvidoPorOutraSessao) {
  if (const std::string motivo = fxtest::CorteDeConexao::Impedimento(); !motivo.empty()) GTEST_SKIP() << motivo;
  const int banco = Banco(237, "Bradesco", "7");
  const fs::path pasta = PastaRemessa("Bradesco");
  const auto [codcte, boleto] = CTeComBoleto(banco);
  SegurarMarcacao(conn(), *terceira, true);
  auto a = Remessa(codcte);
  a->Largar();
  const int pid = Esperando(*terceira);
  const int porta =
      terceira->ExecuteRaw("select coalesce(client_port, -1) from pg_stat_activity where pid = " + std::to_string(pid))
          .field(0, 0)
          .AsInt32();
  ASSERT_GT(porta, 0) << "the station does not reach the server over TCP";
  {
    fxtest::CorteDeConexao corte(porta, conn().port());
    Liberar(*terceira);
    // The station learns of the loss within about a minute, then asks anew.
    EXPECT_EQ(a->Concluir(), Gerada(pasta));
  }
  EXPECT_EQ(Status(boleto), "R");
  EXPECT_EQ(Seq(), "8");
  EXPECT_EQ(Todos(pasta), std::set<std::string>{Nome(8)});
  EXPECT_EQ(NumeroEValor(pasta / Nome(8)), "8 123456");
  SemTrigger(conn());
}

}  // namespace
