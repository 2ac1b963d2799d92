#include "app/shell/TPastaDados.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "platform/files/ArquivoConfiavel.h"

namespace app {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void SemGravacao(const fs::path& pasta, const std::string& motivo) {
  throw std::runtime_error("Não é possível gravar na pasta de dados " + pasta.string() + ": " + motivo);
}

void Criar(const fs::path& pasta) {
  std::error_code ec;
  fs::create_directories(pasta, ec);
  if (ec) SemGravacao(pasta, ec.message());
  if (!fs::is_directory(pasta, ec)) SemGravacao(pasta, "não é uma pasta");
}

// The command that fixes a refusal: the owner for another account's, the
// write bits of group and others otherwise.
std::string Correcao(bool deOutro, const fs::path& caminho) {
  std::string usuario = std::to_string(::geteuid());
  if (const passwd* p = ::getpwuid(::geteuid()); p != nullptr && p->pw_name != nullptr) usuario = p->pw_name;
  return "\"" + (deOutro ? "chown " + usuario + " " : std::string("chmod go-w ")) + caminho.string() + "\"";
}

// The data folder and the settings in it decide where documents go and whom
// the program trusts: another account that may change them would choose both.
// They pass the check of code (platform/files/ArquivoConfiavel), or the start
// stops saying how to fix it.
void ProvarPastaConfiavel(const fs::path& pasta) {
  const fs::path absoluta = fs::absolute(pasta);
  if (const std::string motivo = platform::files::ArquivoConfiavel::MotivoRecusaPasta(absoluta); !motivo.empty()) {
    throw std::runtime_error("Pasta de dados " + absoluta.string() + " recusada: " + motivo +
                             " Outros usuários poderiam trocar as configurações e a tabela de serviços. Corrija com " +
                             Correcao(motivo == platform::files::ArquivoConfiavel::kPastaDeOutro, absoluta) +
                             " (e o mesmo nas pastas acima dela que outros possam alterar) ou escolha outra pasta em "
                             "FX_DATA_DIR.");
  }
}

void ProvarArquivosConfiaveis(const fs::path& pasta) {
  const fs::path absoluta = fs::absolute(pasta);
  for (const std::string& nome : TPastaDados::NomesConfiaveis()) {
    const fs::path arquivo = absoluta / nome;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(arquivo, ec))) continue;
    const platform::files::ArquivoConfiavel a(arquivo);
    if (a.Aceito()) continue;
    throw std::runtime_error("Arquivo " + arquivo.string() + " recusado: " + a.Motivo() + " Corrija com " +
                             Correcao(a.Motivo() == platform::files::ArquivoConfiavel::kArquivoDeOutro, arquivo) +
                             " ou remova-o (um link deve levar a um arquivo que só você possa alterar).");
  }
}

void ProvarGravacao(const fs::path& pasta) {
  std::error_code ec;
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

std::vector<std::string> TPastaDados::NomesConfiaveis() {
  return {"arquivo.ini", "configcte.ini", "confignfe.ini", "ZORoCTeServicos.ini"};
}

std::vector<std::string> TPastaDados::Preparar() {
  ArquivosPrivados();
  const fs::path dados = TShell::PastaDados();
  Criar(dados);
  // Before anything is written there: a probe written into a folder others
  // control could follow their link.
  ProvarPastaConfiavel(dados);
  ProvarGravacao(dados);
  std::vector<std::string> movidos;
  const fs::path programa = TShell::PastaPrograma();
  if (MesmaPasta(programa, dados)) {
    ProvarArquivosConfiaveis(dados);
    return movidos;
  }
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
  ProvarArquivosConfiaveis(dados);
  return movidos;
}

}  // namespace app
