// What every session is told besides where to go: TLS by host, the program's
// time zone, and how soon a vanished peer is given up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "CorteDeConexao.h"
#include "DbTestSuite.h"
#include "PastasAbertaESegura.h"
#include "platform/db/DbError.h"
#include "platform/db/SessionTimeZone.h"
#include "platform/db/SslMode.h"

using namespace platform::db;
namespace fs = std::filesystem;

namespace {

// TZ for the scope, then the one of before (the test main pins America/Sao_Paulo).
class ZonaTemporaria {
 public:
  explicit ZonaTemporaria(const char* tz) {
    if (const char* v = std::getenv("TZ")) antes_ = v;
    if (tz != nullptr) setenv("TZ", tz, 1);
    else unsetenv("TZ");
    tzset();
  }
  ~ZonaTemporaria() {
    if (antes_) setenv("TZ", antes_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> antes_;
};

class SessionSettingsTest : public testsupport::DbTestSuite {};

}  // namespace

TEST(SslMode, DefaultsByHostAndChoices) {
  struct Caso {
    const char* host;
    const char* escolhido;
    const char* esperado;
    bool local;
  } casos[] = {
      {"127.0.0.1", "", "disable", true},
      {"localhost", "", "disable", true},
      {"", "", "disable", true},  // libpq's default socket
      {"/var/run/postgresql", "", "disable", true},
      {"127.0.0.2", "", "disable", true},
      {"::1", "", "disable", true},
      {"10.0.0.5", "", "verify-full", false},
      {"192.168.1.20", "", "verify-full", false},
      {"db.escritorio.com.br", "", "verify-full", false},
      {"localhost.escritorio.com.br", "", "verify-full", false},
      {"128.0.0.1", "", "verify-full", false},
      {"::2", "", "verify-full", false},
      {"10.0.0.5", "disable", "disable", false},  // a choice is kept
      {"10.0.0.5", "require", "require", false},
      {"10.0.0.5", "verify-ca", "verify-ca", false},
      {"127.0.0.1", "verify-full", "verify-full", true},
      {"10.0.0.5", "Disable", "verify-full", false},  // not libpq's: the host's default
      {"10.0.0.5", "off", "verify-full", false},
      {"127.0.0.1", "bogus", "disable", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.host) + " / " + c.escolhido);
    EXPECT_EQ(SslMode::IsLocal(c.host), c.local);
    EXPECT_EQ(SslMode::Choose(c.escolhido, c.host), c.esperado);
  }
  // A host list and a hostaddr list (libpq tries the entries in turn): each
  // entry is judged, and one on another machine makes the whole list remote.
  struct Lista {
    const char* host;
    const char* hostaddr;
    const char* esperado;
  } listas[] = {
      {"/var/run/postgresql,db.example.com", "", "verify-full"},
      {"db.example.com,/var/run/postgresql", "", "verify-full"},
      {"127.0.0.1,10.0.0.5", "", "verify-full"},
      {"localhost,", "", "disable"},
      {",/tmp,127.0.0.9,::1,localhost", "", "disable"},
      {"/var/run/postgresql", "10.0.0.5", "verify-full"},
      {"localhost,localhost", "127.0.0.1,10.0.0.5", "verify-full"},
      {"localhost,localhost", "127.0.0.1,", "disable"},
      {"db.example.com", "127.0.0.1", "verify-full"},
  };
  for (const auto& l : listas) {
    SCOPED_TRACE(std::string(l.host) + " / " + l.hostaddr);
    EXPECT_EQ(SslMode::Default(l.host, l.hostaddr), l.esperado);
    EXPECT_EQ(SslMode::IsLocal(l.host, l.hostaddr), std::string(l.esperado) == "disable");
    EXPECT_EQ(SslMode::Choose("require", l.host, l.hostaddr), "require");
  }
  for (const char* m : {"verify-ca", "verify-full"}) EXPECT_TRUE(SslMode::Verifies(m)) << m;
  for (const char* m : {"disable", "allow", "prefer", "require", ""}) EXPECT_FALSE(SslMode::Verifies(m)) << m;
}

TEST(SessionTimeZone, TheProcesssZoneByName) {
  const fs::path pasta = fs::path(FX_TEST_TMP) / ("zona-" + std::to_string(::getpid()));
  fs::remove_all(pasta);
  fs::create_directories(pasta);
  const fs::path link = pasta / "localtime";
  fs::create_symlink("/usr/share/zoneinfo/America/Recife", link);
  const fs::path copia = pasta / "localtime-copia";
  std::ofstream(copia) << "TZif";
  const fs::path arquivoZona = pasta / "timezone";
  std::ofstream(arquivoZona) << "America/Belem\n";
  const fs::path nenhum = pasta / "nao-existe";

  struct Caso {
    const char* oque;
    const char* tz;
    fs::path localtime, timezoneFile;
    const char* esperado;
  } casos[] = {
      {"TZ names a zone", "America/Manaus", nenhum, nenhum, "America/Manaus"},
      {"TZ with the colon form", ":America/Cuiaba", link, arquivoZona, "America/Cuiaba"},
      {"TZ wins over the machine", "UTC", link, arquivoZona, "UTC"},
      {"TZ is a rule, not a name", "BRT3", link, arquivoZona, SessionTimeZone::kDefault},
      {"TZ climbs out of the database", "../../../etc/passwd", link, arquivoZona, SessionTimeZone::kDefault},
      {"TZ names a folder of it", "America", link, arquivoZona, SessionTimeZone::kDefault},
      {"TZ names no zone", "America/Atlantida", nenhum, nenhum, SessionTimeZone::kDefault},
      {"TZ with a quote", "America/Sao_Paulo' -c x=y", nenhum, nenhum, SessionTimeZone::kDefault},
      {"no TZ: the machine's link", nullptr, link, arquivoZona, "America/Recife"},
      {"no TZ, a copied zone file: /etc/timezone", nullptr, copia, arquivoZona, "America/Belem"},
      {"empty TZ is UTC to the C library", "", link, arquivoZona, "UTC"},
      {"nothing names a zone", nullptr, nenhum, nenhum, SessionTimeZone::kDefault},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.oque);
    SessionTimeZone::Sources s;
    s.tz = c.tz;
    s.localtime = c.localtime;
    s.timezoneFile = c.timezoneFile;
    EXPECT_EQ(SessionTimeZone::Resolve(s), c.esperado);
  }
  fs::remove_all(pasta);
}

TEST_F(SessionSettingsTest, SessionWorksInTheProcesssZone) {
  EXPECT_EQ(conn().Execute("show timezone").field(0, 0).AsText(), "America/Sao_Paulo") << "the test main's zone";
  for (const char* tz : {"America/Manaus", "Asia/Tokyo", "UTC"}) {
    SCOPED_TRACE(tz);
    ZonaTemporaria zona(tz);
    Connection c(database().params());
    EXPECT_EQ(c.Execute("show timezone").field(0, 0).AsText(), tz);
  }
}

TEST_F(SessionSettingsTest, TlsModeReachesTheServerConnection) {
  // The test cluster offers no TLS: a mode that requires it is refused, one
  // that does not connects in clear.
  for (const char* modo : {"require", "verify-ca", "verify-full"}) {
    SCOPED_TRACE(modo);
    auto p = database().params();
    p.sslmode = modo;
    p.sslrootcert = (fs::path(FX_TEST_TMP) / "nenhuma-autoridade.pem").string();
    try {
      Connection c(p);
      ADD_FAILURE() << "connected without TLS";
    } catch (const DbError& e) {
      EXPECT_EQ(e.kind(), DbError::Kind::Connect);
    }
  }
  auto p = database().params();
  p.sslmode = "disable";
  Connection c(p);
  EXPECT_FALSE(c.Execute("select ssl from pg_stat_ssl where pid = pg_backend_pid()").field(0, 0).AsBool());
}

// The authorities that check the server decide whom the password goes to: a
// file of them that another account may have put or changed stops the
// connection before anything is sent, whatever the TLS mode; one of this
// user's alone does not.
TEST_F(SessionSettingsTest, AuthoritiesOthersMayChangeAreRefused) {
  const fs::path raiz = fxtest::PastasAbertaESegura("autoridades-banco");
  for (const char* pasta : {"aberta", "segura"}) std::ofstream(raiz / pasta / "raiz.pem") << "\n";
  auto p = database().params();
  p.sslmode = "disable";
  p.sslrootcert = (raiz / "aberta" / "raiz.pem").string();
  try {
    Connection c(p);
    ADD_FAILURE() << "connected trusting authorities others may change";
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::Connect);
    EXPECT_EQ(std::string(e.what()),
              "Arquivo de autoridades " + p.sslrootcert + " recusado: a pasta pode ser alterada por outros usuários.");
  }
  p.sslrootcert = (raiz / "segura" / "raiz.pem").string();
  EXPECT_NO_THROW(Connection c(p));
  fs::remove_all(raiz);
}

// Both ends give up a peer that vanished without closing the connection after
// about a minute of silence: the program through libpq, the server (every
// cluster scripts/pg-cluster starts) through its own settings.
TEST_F(SessionSettingsTest, BothEndsWatchForAVanishedPeer) {
  Connection c(database().params());
  const std::pair<const char*, const char*> cliente[] = {{"keepalives", "1"},
                                                         {"keepalives_idle", "30"},
                                                         {"keepalives_interval", "10"},
                                                         {"keepalives_count", "3"},
                                                         {"tcp_user_timeout", "60000"}};
  for (const auto& [chave, valor] : cliente) EXPECT_EQ(c.Setting(chave), valor) << chave;
  // Seconds, seconds, probes, milliseconds.
  const std::pair<const char*, const char*> servidor[] = {{"tcp_keepalives_idle", "30"},
                                                          {"tcp_keepalives_interval", "10"},
                                                          {"tcp_keepalives_count", "3"},
                                                          {"tcp_user_timeout", "60000"}};
  for (const auto& [nome, valor] : servidor)
    EXPECT_EQ(c.ExecuteRaw(std::string("show ") + nome).field(0, 0).AsText(), valor) << nome;
}

// A server that vanishes while the program waits for its answer (the cable
// pulled: every packet dropped from then on) fails the statement as a lost
// connection instead of leaving the program waiting for hours.
TEST_F(SessionSettingsTest, AStatementOnAVanishedServerFailsAsLost) {
  if (const std::string motivo = fxtest::CorteDeConexao::Impedimento(); !motivo.empty()) GTEST_SKIP() << motivo;
  Connection estacao(database().params());
  const int pid = estacao.backendPid();
  const int porta = conn()
                        .Execute("select client_port from pg_stat_activity where pid = :pid", {{"pid", Value(pid)}})
                        .field(0, 0)
                        .AsInt32();
  // The cut comes once the server runs the statement; without one within the
  // bound the cable goes back in, and the answer that then arrives fails the test.
  std::atomic<bool> fim{false};
  std::string erroDoCorte;
  std::thread cabo([&] {
    try {
      Connection olho(database().params());
      const std::string rodando = "select count(*) from pg_stat_activity where state = 'active' and pid = " +
                                  std::to_string(pid) + " and query like 'select pg_sleep%'";
      for (int i = 0; i < 2400 && olho.ExecuteRaw(rodando).field(0, 0).AsInt64() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      fxtest::CorteDeConexao corte(porta, estacao.port());
      for (int i = 0; i < 1500 && !fim; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } catch (const std::exception& e) {
      erroDoCorte = e.what();
    }
  });
  const auto inicio = std::chrono::steady_clock::now();
  try {
    (void)estacao.ExecuteRaw("select pg_sleep(200)");
    ADD_FAILURE() << "an answer came through the cut";
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost) << e.what();
  }
  RecordProperty("segundos_ate_desistir",
                 static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::steady_clock::now() - inicio)
                                      .count()));
  fim = true;
  cabo.join();
  EXPECT_EQ(erroDoCorte, "");
  EXPECT_FALSE(estacao.IsOpen());
  (void)conn().Execute("select pg_terminate_backend(:pid)", {{"pid", Value(pid)}});
}
