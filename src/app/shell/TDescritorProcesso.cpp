/*
 * Holds a process through a Linux pidfd, so that signals and waits stay tied to that process even
 * after its number is reused. Abrir makes the first hold and Duplicar makes further ones, each
 * with its own descriptor that its object closes. Liveness and waiting both rest on polling the
 * descriptor, which becomes readable at the process's end. A moved-from object holds -1.
 */
#include "app/shell/TDescritorProcesso.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace app {

namespace {

// Called by number through syscall, returning -1 with errno on failure; the kernel marks the new
// descriptor close-on-exec.
int AbrirPidfd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }
int EnviarSinal(int fd, int sinal) { return static_cast<int>(::syscall(SYS_pidfd_send_signal, fd, sinal, nullptr, 0)); }

}  // namespace

std::optional<TDescritorProcesso> TDescritorProcesso::Abrir(pid_t pid) {
  // Zero and negative numbers do not name a single process.
  if (pid <= 0) return std::nullopt;
  const int fd = AbrirPidfd(pid);
  if (fd < 0) return std::nullopt;
  return TDescritorProcesso(fd, pid);
}

std::optional<TDescritorProcesso> TDescritorProcesso::Duplicar() const {
  // The copy is close-on-exec too, so programs started later do not inherit it.
  const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  return TDescritorProcesso(fd, pid_);
}

TDescritorProcesso::TDescritorProcesso(TDescritorProcesso&& o) noexcept : fd_(o.fd_), pid_(o.pid_) { o.fd_ = -1; }

TDescritorProcesso& TDescritorProcesso::operator=(TDescritorProcesso&& o) noexcept {
  // Without this test a self-move would close the very descriptor it is meant to keep.
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    pid_ = o.pid_;
    o.fd_ = -1;
  }
  return *this;
}

TDescritorProcesso::~TDescritorProcesso() {
  if (fd_ >= 0) ::close(fd_);
}

bool TDescritorProcesso::Vivo() const {
  // Ended (a zombie still awaiting its reaper included) once the descriptor is
  // readable; a signal to a zombie would still be "delivered".
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  int r;
  while ((r = ::poll(&p, 1, 0)) < 0 && errno == EINTR) {
  }
  // Signal 0 delivers nothing; it only tests whether the process can be signalled.
  return r == 0 && EnviarSinal(fd_, 0) == 0;
}

bool TDescritorProcesso::Sinalizar(int sinal) const { return fd_ >= 0 && EnviarSinal(fd_, sinal) == 0; }

bool TDescritorProcesso::EsperarFim(std::chrono::milliseconds limite) const {
  if (fd_ < 0) return true;
  // The descriptor turns readable when the process has ended.
  pollfd p{fd_, POLLIN, 0};
  // A fixed deadline keeps interruptions from extending the wait: with a limit of 3000 ms and an
  // interruption after 1200, the next poll gets about 1800.
  const auto fim = std::chrono::steady_clock::now() + limite;
  for (;;) {
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(fim - std::chrono::steady_clock::now());
    // Clamped at zero because a negative timeout makes poll wait without limit.
    const int r = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, resta.count())));
    if (r > 0) return true;
    if (r == 0) return false;
    if (errno != EINTR) return false;
  }
}

}  // namespace app
