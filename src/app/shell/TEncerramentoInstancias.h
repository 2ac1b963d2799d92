#pragma once
// Ends the running instances of one program file before a new one starts (the
// remote-support tool): the instances this program started from that file,
// and the processes of this user whose executable is exactly that file
// (/proc/<pid>/exe), each by its own descriptor, never by a name. Each is
// first asked to close (SIGTERM: a windowed program closes its windows and
// ends), and ended (SIGKILL) when it has not ended after the grace period.
#include <chrono>
#include <string>
#include <vector>

#include "app/shell/TDescritorProcesso.h"

namespace app {

class TEncerramentoInstancias {
 public:
  static constexpr std::chrono::milliseconds kPrazoFechar{3000};

  // The running instances of the program file, each once.
  [[nodiscard]] static std::vector<TDescritorProcesso> Instancias(const std::string& programa);
  // Ends them; returns how many were running. Instances that outlive even
  // SIGKILL's wait are left (the kernel ends them) and not waited for longer.
  static int Encerrar(const std::string& programa, std::chrono::milliseconds prazoFechar = kPrazoFechar);
};

}  // namespace app
