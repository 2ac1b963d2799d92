#include "platform/files/ArquivoConfiavel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/files/DescritorArquivo.h"

namespace platform::files {
namespace {

// Links followed on one path before it counts as a loop (the kernel's own limit).
constexpr int kLigacoesMaximas = 40;

bool DonoAceito(const struct stat& st) { return st.st_uid == ::geteuid() || st.st_uid == 0; }

bool OutrosGravam(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

bool FixaDeRoot(const struct stat& st) { return st.st_uid == 0 && (st.st_mode & S_ISVTX) != 0; }

// The reason a folder on the way is refused, empty when it passes.
std::string MotivoPasta(const struct stat& st) {
  if (!DonoAceito(st)) return ArquivoConfiavel::kPastaDeOutro;
  if (OutrosGravam(st) && !FixaDeRoot(st)) return ArquivoConfiavel::kPastaGravavel;
  return {};
}

std::string MotivoErro(int erro) {
  return erro == ENOENT || erro == ENOTDIR ? ArquivoConfiavel::kAusente : std::string(std::strerror(erro)) + ".";
}

// A folder of the walk, open (never through a link) and found sound.
struct Pasta {
  DescritorArquivo descritor;
  struct stat st {};
};

// The path's names, in order (empty names and "." left out).
std::deque<std::string> Nomes(const std::filesystem::path& caminho) {
  std::deque<std::string> nomes;
  for (const auto& p : caminho.relative_path()) {
    const std::string n = p.string();
    if (!n.empty() && n != ".") nomes.push_back(n);
  }
  return nomes;
}

// Walks the path from / as the kernel would, checking every folder it passes
// and following each link itself: a link is followed only from a folder that
// passed (no other account can have put it there) and, in a sticky folder of
// root's, only when this user or root owns it; where it leads is walked and
// checked in turn. Returns the reason for a refusal, empty when every folder
// and link passed; then pastas ends with the last folder (or the path's own,
// for a folder) and ultimo holds the last name, still unopened ("" when the
// path named a folder).
std::string Percorrer(const std::filesystem::path& caminho, bool ehPasta, std::vector<Pasta>& pastas,
                      std::vector<std::string>& real, std::string& ultimo) {
  Pasta raiz{DescritorArquivo{::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)}};
  if (raiz.descritor.fd < 0 || ::fstat(raiz.descritor.fd, &raiz.st) != 0) return MotivoErro(errno);
  if (std::string m = MotivoPasta(raiz.st); !m.empty()) return m;
  pastas.push_back(std::move(raiz));
  std::deque<std::string> restantes = Nomes(caminho);
  int ligacoes = 0;
  while (!restantes.empty()) {
    const std::string nome = restantes.front();
    restantes.pop_front();
    if (nome == "..") {
      if (pastas.size() > 1) {
        pastas.pop_back();
        real.pop_back();
      }
      continue;
    }
    const int dentro = pastas.back().descritor.fd;
    struct stat st {};
    if (::fstatat(dentro, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return MotivoErro(errno);
    if (S_ISLNK(st.st_mode)) {
      if (FixaDeRoot(pastas.back().st) && !DonoAceito(st)) return ArquivoConfiavel::kLigacaoDeOutro;
      if (++ligacoes > kLigacoesMaximas) return std::string(std::strerror(ELOOP)) + ".";
      std::string alvo(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
      const ssize_t n = ::readlinkat(dentro, nome.c_str(), alvo.data(), alvo.size());
      if (n < 0) return MotivoErro(errno);
      if (static_cast<std::size_t>(n) >= alvo.size()) return std::string(std::strerror(ENAMETOOLONG)) + ".";
      alvo.resize(static_cast<std::size_t>(n));
      const std::filesystem::path destino(alvo);
      std::deque<std::string> nomesAlvo = Nomes(destino);
      restantes.insert(restantes.begin(), nomesAlvo.begin(), nomesAlvo.end());
      if (destino.is_absolute()) {
        pastas.resize(1);
        real.clear();
      }
      continue;
    }
    if (restantes.empty() && !ehPasta) {
      ultimo = nome;
      return {};
    }
    Pasta proxima{DescritorArquivo{::openat(dentro, nome.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)}};
    if (proxima.descritor.fd < 0 || ::fstat(proxima.descritor.fd, &proxima.st) != 0) return MotivoErro(errno);
    if (std::string m = MotivoPasta(proxima.st); !m.empty()) return m;
    pastas.push_back(std::move(proxima));
    real.push_back(nome);
  }
  // The path ended on a folder ("/", "..", a link to a folder): no file.
  return ehPasta ? std::string() : std::string(ArquivoConfiavel::kNaoComum);
}

std::filesystem::path Juntar(const std::vector<std::string>& nomes) {
  std::filesystem::path p("/");
  for (const auto& n : nomes) p /= n;
  return p;
}

}  // namespace

ArquivoConfiavel::ArquivoConfiavel(const std::filesystem::path& caminho) {
  if (caminho.empty() || !caminho.is_absolute()) {
    motivo_ = kNaoAbsoluto;
    return;
  }
  std::vector<Pasta> pastas;
  std::vector<std::string> real;
  std::string nome;
  if (motivo_ = Percorrer(caminho, false, pastas, real, nome); !motivo_.empty()) return;
  // Non-blocking: a FIFO put in its place must not hang the open. A link put
  // in its place after the walk is not followed.
  const int fd = ::openat(pastas.back().descritor.fd, nome.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    motivo_ = errno == ELOOP ? kNaoComum : MotivoErro(errno);
    return;
  }
  DescritorArquivo arquivo{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    motivo_ = MotivoErro(errno);
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    motivo_ = kNaoComum;
    return;
  }
  if (!DonoAceito(st)) {
    motivo_ = kArquivoDeOutro;
    return;
  }
  if (OutrosGravam(st)) {
    motivo_ = kArquivoGravavel;
    return;
  }
  std::swap(fd_, arquivo.fd);
  real.push_back(nome);
  resolvido_ = Juntar(real);
}

ArquivoConfiavel::~ArquivoConfiavel() {
  if (fd_ >= 0) ::close(fd_);
}

std::string ArquivoConfiavel::MotivoRecusa(const std::filesystem::path& caminho) {
  return ArquivoConfiavel(caminho).Motivo();
}

std::string ArquivoConfiavel::MotivoRecusaPasta(const std::filesystem::path& pasta) {
  if (pasta.empty() || !pasta.is_absolute()) return kNaoAbsoluto;
  std::vector<Pasta> pastas;
  std::vector<std::string> real;
  std::string nome;
  return Percorrer(pasta, true, pastas, real, nome);
}

}  // namespace platform::files
