#include "platform/files/ArquivoConfiavel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/DescritorArquivo.h"

namespace platform::files {
namespace {

bool DonoAceito(const struct stat& st) { return st.st_uid == ::geteuid() || st.st_uid == 0; }

bool OutrosGravam(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// The reason a folder on the way is refused, empty when it passes.
std::string MotivoPasta(const struct stat& st) {
  if (!DonoAceito(st)) return ArquivoConfiavel::kPastaDeOutro;
  const bool fixaDeRoot = st.st_uid == 0 && (st.st_mode & S_ISVTX) != 0;
  if (OutrosGravam(st) && !fixaDeRoot) return ArquivoConfiavel::kPastaGravavel;
  return {};
}

std::string MotivoErro(int erro) {
  return erro == ENOENT || erro == ENOTDIR ? ArquivoConfiavel::kAusente : std::string(std::strerror(erro)) + ".";
}

}  // namespace

ArquivoConfiavel::ArquivoConfiavel(const std::filesystem::path& caminho) {
  if (caminho.empty() || !caminho.is_absolute()) {
    motivo_ = kNaoAbsoluto;
    return;
  }
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(caminho.c_str(), nullptr), &std::free);
  if (!real) {
    motivo_ = MotivoErro(errno);
    return;
  }
  const std::filesystem::path resolvido(real.get());
  DescritorArquivo pasta{::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)};
  struct stat st {};
  if (pasta.fd < 0 || ::fstat(pasta.fd, &st) != 0) {
    motivo_ = MotivoErro(errno);
    return;
  }
  if (motivo_ = MotivoPasta(st); !motivo_.empty()) return;
  std::vector<std::string> partes;
  for (const auto& p : resolvido.relative_path()) partes.push_back(p.string());
  if (partes.empty()) {
    motivo_ = kNaoComum;
    return;
  }
  for (std::size_t i = 0; i + 1 < partes.size(); ++i) {
    DescritorArquivo proxima{::openat(pasta.fd, partes[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    if (proxima.fd < 0 || ::fstat(proxima.fd, &st) != 0) {
      motivo_ = MotivoErro(errno);
      return;
    }
    if (motivo_ = MotivoPasta(st); !motivo_.empty()) return;
    std::swap(pasta.fd, proxima.fd);
  }
  // Non-blocking: a FIFO put in its place must not hang the open.
  const int fd = ::openat(pasta.fd, partes.back().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    motivo_ = errno == ELOOP ? kNaoComum : MotivoErro(errno);
    return;
  }
  DescritorArquivo arquivo{fd};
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
  resolvido_ = resolvido;
}

ArquivoConfiavel::~ArquivoConfiavel() {
  if (fd_ >= 0) ::close(fd_);
}

std::string ArquivoConfiavel::MotivoRecusa(const std::filesystem::path& caminho) {
  return ArquivoConfiavel(caminho).Motivo();
}

}  // namespace platform::files
