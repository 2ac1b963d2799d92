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

  // The variables a database client (pg_dump) needs to log in as this
  // program did, for Executar's ambiente: PGPASSWORD with senha; with an
  // empty senha, libpq's own sources of this process, PGPASSWORD and
  // PGPASSFILE (~/.pgpass, read by the child itself, needs nothing).
  [[nodiscard]] static std::map<std::string, std::string> AmbienteSenhaBanco(const std::string& senha);
  // Runs the program and waits for it. ambiente: variables added to (or
  // replacing those of) the child's environment, for the child only; they
  // may name a retained variable (pg_dump's password).
  [[nodiscard]] static Resultado Executar(const std::string& programa, const std::vector<std::string>& argumentos,
                                          const std::map<std::string, std::string>& ambiente = {});
  // Starts the program without waiting for it; false when it did not start.
  [[nodiscard]] static bool Iniciar(const std::string& programa, const std::vector<std::string>& argumentos);
  // Starts, without waiting, the program whose file is open as descritor
  // (read-only), so that what runs is the file that was read and checked,
  // whatever its path names meanwhile. nome is the program's path as it sees
  // it (its first argument). False when it did not start.
  [[nodiscard]] static bool IniciarAberto(int descritor, const std::string& nome,
                                          const std::vector<std::string>& argumentos);
};

}  // namespace app
