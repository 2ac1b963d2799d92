#include "platform/boleto/TRemessaPendente.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/boleto/EBoletoException.h"

namespace platform::boleto {

namespace {

[[noreturn]] void Falha(const std::string& oque, const std::filesystem::path& arquivo, int erro) {
  throw EBoletoException(oque + " " + arquivo.string() + ": " + std::strerror(erro));
}

// The whole text, synced; 0 or the error.
int Gravar(int fd, const std::string& conteudo) {
  const char* p = conteudo.data();
  std::size_t falta = conteudo.size();
  while (falta > 0) {
    const ssize_t n = write(fd, p, falta);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    p += n;
    falta -= static_cast<std::size_t>(n);
  }
  return fsync(fd) != 0 ? errno : 0;
}

// The folder's entry made durable too (a power cut after the commit keeps the name).
void SincronizarPasta(const std::filesystem::path& pasta) {
  const int d = open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  (void)fsync(d);
  close(d);
}

}  // namespace

TRemessaPendente::TRemessaPendente(std::filesystem::path destino, const std::string& conteudo)
    : destino_(std::move(destino)) {
  const std::filesystem::path pasta = destino_.parent_path().empty() ? "." : destino_.parent_path();
  // The unnamed file is named through /proc; without it, the hidden stand-in.
  if (access("/proc/self/fd", X_OK) == 0) {
    fd_ = open(pasta.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
      Falha("Não foi possível criar o arquivo de remessa em", pasta, errno);
  }
  if (fd_ < 0) {
    std::string modelo = (pasta / ("." + destino_.filename().string() + ".XXXXXX")).string();
    std::vector<char> nome(modelo.begin(), modelo.end());
    nome.push_back('\0');
    fd_ = mkstemp(nome.data());
    if (fd_ < 0) Falha("Não foi possível criar o arquivo de remessa em", pasta, errno);
    temporario_ = nome.data();
  }
  if (const int erro = Gravar(fd_, conteudo); erro != 0) {
    Descartar();
    Falha("Não foi possível gravar o arquivo de remessa", destino_, erro);
  }
}

TRemessaPendente::TRemessaPendente(TRemessaPendente&& outro) noexcept
    : destino_(std::move(outro.destino_)),
      temporario_(std::move(outro.temporario_)),
      fd_(outro.fd_),
      confirmado_(outro.confirmado_) {
  outro.temporario_.clear();
  outro.fd_ = -1;
  outro.confirmado_ = true;
}

TRemessaPendente::~TRemessaPendente() { Descartar(); }

void TRemessaPendente::Descartar() noexcept {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporario_.empty()) {
    std::error_code ec;
    std::filesystem::remove(temporario_, ec);
    temporario_.clear();
  }
}

bool TRemessaPendente::NomeLivre() const {
  struct stat st {};
  return lstat(destino_.c_str(), &st) != 0 && errno == ENOENT;
}

void TRemessaPendente::Confirmar() {
  if (confirmado_ || fd_ < 0) throw EBoletoException("Arquivo de remessa já confirmado: " + destino_.string());
  // A hard link takes the name only when it is free.
  int r = 0;
  if (temporario_.empty()) {
    const std::string proprio = "/proc/self/fd/" + std::to_string(fd_);
    r = linkat(AT_FDCWD, proprio.c_str(), AT_FDCWD, destino_.c_str(), AT_SYMLINK_FOLLOW);
  } else {
    r = link(temporario_.c_str(), destino_.c_str());
  }
  if (r != 0) {
    const int erro = errno;
    if (erro == EEXIST) throw EBoletoException("Arquivo de remessa já existe: " + destino_.string());
    Falha("Não foi possível gravar o arquivo de remessa", destino_, erro);
  }
  confirmado_ = true;
  Descartar();
  SincronizarPasta(destino_.parent_path().empty() ? "." : destino_.parent_path());
}

}  // namespace platform::boleto
