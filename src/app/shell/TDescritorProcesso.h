#pragma once
// A process held by its own descriptor (Linux pidfd): signals and the wait for
// its end reach that process and never another that later gets its number.
// Owns the descriptor.
#include <sys/types.h>

#include <chrono>
#include <optional>

namespace app {

class TDescritorProcesso {
 public:
  // The process of that number, held from now on; empty when it is gone (or
  // the system cannot hold processes so).
  [[nodiscard]] static std::optional<TDescritorProcesso> Abrir(pid_t pid);
  // Another hold on the same process; empty when the system refuses it.
  [[nodiscard]] std::optional<TDescritorProcesso> Duplicar() const;

  TDescritorProcesso(TDescritorProcesso&& o) noexcept;
  TDescritorProcesso& operator=(TDescritorProcesso&& o) noexcept;
  TDescritorProcesso(const TDescritorProcesso&) = delete;
  TDescritorProcesso& operator=(const TDescritorProcesso&) = delete;
  ~TDescritorProcesso();

  [[nodiscard]] pid_t Pid() const { return pid_; }
  // False once the process has ended (or could not be reached).
  [[nodiscard]] bool Vivo() const;
  // True when the signal was delivered.
  bool Sinalizar(int sinal) const;
  // Waits up to the limit for the end; true when it has ended.
  [[nodiscard]] bool EsperarFim(std::chrono::milliseconds limite) const;

 private:
  TDescritorProcesso(int fd, pid_t pid) : fd_(fd), pid_(pid) {}
  int fd_ = -1;
  pid_t pid_ = 0;
};

}  // namespace app
