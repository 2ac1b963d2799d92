#pragma once
// Starting outside programs (pg_dump, the remote-support tool) directly, never
// through a shell: the arguments reach the program one by one as given, and
// extra environment variables (a password) go to the child only.
#include <map>
#include <string>
#include <vector>

#include "app/shell/TDescritorProcesso.h"

namespace app {

class TProcesso {
 public:
  struct Resultado {
    bool iniciado = false;
    int codigoSaida = -1;   // exit status; -1 when it did not start or was killed
    std::string erro;       // why it did not start
    std::string saida;      // what it wrote to standard output and error (bounded)
  };

  // Runs the program and waits for it. ambiente: variables added to (or
  // replacing those of) this process's environment, for the child only.
  [[nodiscard]] static Resultado Executar(const std::string& programa, const std::vector<std::string>& argumentos,
                                          const std::map<std::string, std::string>& ambiente = {});
  // Starts the program without waiting for it; false when it did not start.
  [[nodiscard]] static bool Iniciar(const std::string& programa, const std::vector<std::string>& argumentos);
  // The programs Iniciar started from that file that have not ended yet, each
  // held by a descriptor of its own (a number reused meanwhile is never hit).
  [[nodiscard]] static std::vector<TDescritorProcesso> Iniciados(const std::string& programa);
};

}  // namespace app
