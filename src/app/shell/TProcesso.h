#pragma once
// Starting outside programs (pg_dump, the remote-support tool, the updater)
// directly, never through a shell: the arguments reach the program one by one
// as given. A child never inherits the secrets this process holds in its
// environment (kVariaveisRetidas: the database password and password file,
// the key of the secrets kept in the database, the first administrator's
// password); what a child needs of them it is given explicitly (ambiente),
// for that child only.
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

  // Variables of this process that no child receives from it.
  static constexpr const char* kVariaveisRetidas[] = {"PGPASSWORD", "PGPASSFILE", "FX_CHAVE_SEGREDOS",
                                                      "FX_ADMIN_PASSWORD"};

  // Runs the program and waits for it. ambiente: variables added to (or
  // replacing those of) the child's environment, for the child only; they
  // may name a retained variable (pg_dump's password).
  [[nodiscard]] static Resultado Executar(const std::string& programa, const std::vector<std::string>& argumentos,
                                          const std::map<std::string, std::string>& ambiente = {});
  // Starts the program without waiting for it (a name without a folder is
  // looked up in PATH); false when it did not start.
  [[nodiscard]] static bool Iniciar(const std::string& programa, const std::vector<std::string>& argumentos);
  // Starts, without waiting, the program whose file is open as descritor
  // (read-only), so that what runs is the file that was read and checked,
  // whatever its path names meanwhile. nome is the program's path as it sees
  // it (its first argument). False when it did not start.
  [[nodiscard]] static bool IniciarAberto(int descritor, const std::string& nome,
                                          const std::vector<std::string>& argumentos);
  // The programs Iniciar started from that file that have not ended yet, each
  // held by a descriptor of its own (a number reused meanwhile is never hit).
  [[nodiscard]] static std::vector<TDescritorProcesso> Iniciados(const std::string& programa);
};

}  // namespace app
