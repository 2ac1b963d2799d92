// The program started as a station starts it, its secrets in its environment
// (the database password, the key of the stored secrets, the first
// administrator's password): once it runs, the environment any process of the
// same account reads in /proc/<pid>/environ holds none of them, and the key,
// read into its cipher at start, is nowhere left in its memory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DbTestSuite.h"

namespace {

namespace fs = std::filesystem;

std::string LerArquivo(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The process's established TCP connections to that port (socket inodes).
std::set<std::string> ConexoesA(pid_t pid, int porta) {
  std::set<std::string> conexoes;
  std::set<std::string> sockets;
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::string alvo = fs::read_symlink(fd.path(), ec).string();
    if (alvo.rfind("socket:[", 0) == 0) sockets.insert(alvo.substr(8, alvo.size() - 9));
  }
  for (const char* tabela : {"tcp", "tcp6"}) {
    std::istringstream linhas(LerArquivo("/proc/" + std::to_string(pid) + "/net/" + tabela));
    std::string linha;
    std::getline(linhas, linha);
    while (std::getline(linhas, linha)) {
      std::istringstream campos(linha);
      std::string sl, local, remoto, estado, filas, tempo, tentativas, uid, timeout, inode;
      campos >> sl >> local >> remoto >> estado >> filas >> tempo >> tentativas >> uid >> timeout >> inode;
      const auto doisPontos = remoto.rfind(':');
      if (estado == "01" && doisPontos != std::string::npos &&
          std::stoi(remoto.substr(doisPontos + 1), nullptr, 16) == porta && sockets.count(inode) > 0)
        conexoes.insert(inode);
    }
  }
  return conexoes;
}

// Whether the process runs the program and holds a connection of its own
// (not one the test's fork left it) to that port.
bool ConectadoA(pid_t pid, int porta, const std::set<std::string>& herdadas) {
  std::error_code ec;
  if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) != fs::path(FX_APP_EXE)) return false;
  for (const std::string& c : ConexoesA(pid, porta))
    if (herdadas.count(c) == 0) return true;
  return false;
}

// Every writable mapping of the process (heap, stack, data), read through its
// memory file.
std::string Memoria(pid_t pid) {
  const std::string base = "/proc/" + std::to_string(pid);
  const int fd = ::open((base + "/mem").c_str(), O_RDONLY);
  if (fd < 0) return {};
  std::string tudo;
  std::istringstream mapas(LerArquivo(base + "/maps"));
  std::string linha;
  while (std::getline(mapas, linha)) {
    std::istringstream campos(linha);
    std::string faixa, permissoes;
    campos >> faixa >> permissoes;
    if (permissoes.size() < 2 || permissoes[1] != 'w') continue;
    const auto traco = faixa.find('-');
    const unsigned long long de = std::stoull(faixa.substr(0, traco), nullptr, 16);
    const unsigned long long ate = std::stoull(faixa.substr(traco + 1), nullptr, 16);
    std::string bloco(static_cast<std::size_t>(ate - de), '\0');
    const ssize_t lido = ::pread(fd, bloco.data(), bloco.size(), static_cast<off_t>(de));
    if (lido > 0) tudo.append(bloco.data(), static_cast<std::size_t>(lido));
  }
  ::close(fd);
  return tudo;
}

class SegredosPrograma : public testsupport::DbTestSuite {};

TEST_F(SegredosPrograma, TheRunningProgramKeepsNoSecretInItsEnvironment) {
  const char* senhaBanco = std::getenv("PGPASSWORD");
  const char* porta = std::getenv("PGPORT");
  ASSERT_TRUE(senhaBanco != nullptr && *senhaBanco != '\0' && porta != nullptr) << "a cluster with a password";
  const std::string chave = "Y2hhdmUtZGUtdGVzdGUtZG8tYW1iaWVudGUtMzJieSE=";  // 32 bytes
  const std::string admin = "senha-do-admin-" + std::to_string(::getpid());
  const fs::path dados = fs::path(FX_TEST_TMP) / ("segredos-programa-" + std::to_string(::getpid()));
  fs::remove_all(dados);

  const std::set<std::string> herdadas = ConexoesA(::getpid(), std::atoi(porta));
  const pid_t programa = ::fork();
  ASSERT_GE(programa, 0);
  if (programa == 0) {
    // The program alone gets these: the test's own environment stays as it was.
    ::setenv("FX_CHAVE_SEGREDOS", chave.c_str(), 1);
    ::setenv("FX_ADMIN_PASSWORD", admin.c_str(), 1);
    ::setenv("FX_DATA_DIR", dados.c_str(), 1);
    ::setenv("PGDATABASE", database().name().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("FX_TESTE_COMUM", "herdada", 1);
    ::execl(FX_APP_EXE, FX_APP_EXE, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Running means connected to the server, with the password that came in
  // the environment (the cluster refuses any other); the login window waits.
  bool conectado = false;
  int status = 0;
  bool saiu = false;
  for (int i = 0; i < 3000 && !conectado && !saiu; ++i) {
    saiu = ::waitpid(programa, &status, WNOHANG) == programa;
    conectado = !saiu && ConectadoA(programa, std::atoi(porta), herdadas);
    if (!conectado) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::string ambiente, memoria;
  if (conectado) {
    ambiente = LerArquivo("/proc/" + std::to_string(programa) + "/environ");
    memoria = Memoria(programa);
  }
  if (!saiu) {
    ::kill(programa, SIGKILL);
    ::waitpid(programa, &status, 0);
  }
  fs::remove_all(dados);
  ASSERT_TRUE(conectado) << (saiu ? "the program ended, status " + std::to_string(status) : "no connection in time");

  EXPECT_NE(ambiente.find(std::string("FX_TESTE_COMUM=herdada") + '\0'), std::string::npos)
      << "the rest of the environment is as it was";
  for (const std::string& segredo : {std::string(senhaBanco), chave, admin})
    EXPECT_EQ(ambiente.find(segredo), std::string::npos) << "a secret in /proc/<pid>/environ";
  ASSERT_FALSE(memoria.empty());
  EXPECT_EQ(memoria.find(chave), std::string::npos) << "the key's text left in the program's memory";
}

}  // namespace
