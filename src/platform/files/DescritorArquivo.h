#pragma once
// An open file descriptor that is closed when it goes out of scope, on every
// way out of the routine that opened it.
#include <unistd.h>

namespace platform::files {

struct DescritorArquivo {
  int fd = -1;
  DescritorArquivo() = default;
  explicit DescritorArquivo(int f) : fd(f) {}
  ~DescritorArquivo() {
    if (fd >= 0) ::close(fd);
  }
  DescritorArquivo(const DescritorArquivo&) = delete;
  DescritorArquivo& operator=(const DescritorArquivo&) = delete;
  DescritorArquivo(DescritorArquivo&& o) noexcept : fd(o.fd) { o.fd = -1; }
  DescritorArquivo& operator=(DescritorArquivo&& o) noexcept {
    if (this != &o) {
      if (fd >= 0) ::close(fd);
      fd = o.fd;
      o.fd = -1;
    }
    return *this;
  }
};

}  // namespace platform::files
