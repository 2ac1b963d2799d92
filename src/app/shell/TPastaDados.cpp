#include "app/shell/TPastaDados.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"

namespace app {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void SemGravacao(const fs::path& pasta, const std::string& motivo) {
  throw std::runtime_error("Não é possível gravar na pasta de dados " + pasta.string() + ": " + motivo);
}

void ProvarGravacao(const fs::path& pasta) {
  std::error_code ec;
  fs::create_directories(pasta, ec);
  if (ec) SemGravacao(pasta, ec.message());
  if (!fs::is_directory(pasta, ec)) SemGravacao(pasta, "não é uma pasta");
  const fs::path prova = pasta / (".gravacao-" + std::to_string(::getpid()));
  errno = 0;
  {
    std::ofstream out(prova, std::ios::binary | std::ios::trunc);
    out << "ok";
    out.close();
    if (!out) {
      const int erro = errno != 0 ? errno : EACCES;
      fs::remove(prova, ec);
      SemGravacao(pasta, std::strerror(erro));
    }
  }
  fs::remove(prova, ec);
}

// A rename, or a copy and a removal across file systems.
void Mover(const fs::path& de, const fs::path& para) {
  std::error_code ec;
  fs::rename(de, para, ec);
  if (!ec) return;
  if (ec != std::errc::cross_device_link) throw fs::filesystem_error("rename", de, para, ec);
  fs::copy(de, para, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  fs::remove_all(de);
}

bool MesmaPasta(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  const bool iguais = fs::equivalent(a, b, ec);
  return ec ? a == b : iguais;
}

}  // namespace

std::vector<std::string> TPastaDados::NomesMovidos() {
  const std::string log = TLogErro::ArquivoLog().filename().string();
  return {"arquivo.ini", "configcte.ini", "ZORoCTeServicos.ini", log, log + ".1", "LOG", "BACKUP", "Docs", "pdf"};
}

void TPastaDados::ArquivosPrivados() { ::umask(077); }

std::vector<std::string> TPastaDados::Preparar() {
  ArquivosPrivados();
  const fs::path dados = TShell::PastaDados();
  ProvarGravacao(dados);
  std::vector<std::string> movidos;
  const fs::path programa = TShell::PastaPrograma();
  if (MesmaPasta(programa, dados)) return movidos;
  std::error_code ec;
  for (const std::string& nome : NomesMovidos()) {
    const fs::path de = programa / nome;
    const fs::path para = dados / nome;
    if (!fs::exists(fs::symlink_status(de, ec)) || fs::exists(fs::symlink_status(para, ec))) continue;
    try {
      Mover(de, para);
      movidos.push_back(de.string() + " -> " + para.string());
    } catch (const std::exception& e) {
      movidos.push_back(de.string() + " não foi movido: " + e.what());
    }
  }
  // Written once every file has moved, the log among them.
  for (const std::string& m : movidos) TLogErro::GravaLog("PastaDados", {}, "Preparar", m, false, false);
  return movidos;
}

}  // namespace app
