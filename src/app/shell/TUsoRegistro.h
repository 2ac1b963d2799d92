#pragma once
// Who still uses a row: the rows of other tables whose foreign keys point at it
// and refuse its delete (no action or restrict; keys that cascade or set null
// do not count). Read from the server's catalogue, so every register's delete
// says the same thing of every key the schema has, old or new:
//
//   "Cidade usada por 3 participantes e 2 CT-e."
//
// A row counts once per table, however many of its columns point at the row
// (a CT-e that starts and ends in the same city is one CT-e). A row of the
// same table that points at itself does not keep itself from being deleted.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {
class Connection;
}

namespace app {

class TUsoRegistro {
 public:
  struct Uso {
    std::string tabela;     // the table whose rows use the row
    std::int64_t linhas;    // how many of its rows
  };

  // The tables that use the row of that key (campoChave = chave) of tabela,
  // with their counts, in the order the message names them; empty when none
  // does. Throws the connection's DbError.
  [[nodiscard]] static std::vector<Uso> Usos(platform::db::Connection& conexao, std::string_view tabela,
                                             std::string_view campoChave, std::int64_t chave);

  // "<Registro> usad<o|a> por <n> <users> e <n> <users>."; "" for no use.
  [[nodiscard]] static std::string Mensagem(std::string_view tabela, const std::vector<Uso>& usos);
  // Both at once; "" when nothing uses the row.
  [[nodiscard]] static std::string Mensagem(platform::db::Connection& conexao, std::string_view tabela,
                                            std::string_view campoChave, std::int64_t chave);
};

}  // namespace app
