#pragma once
// What the start window shows about the company the program works on.
#include <QString>

namespace platform::db {
class Connection;
}

namespace app {

struct TEmpresaConectada {
  QString banco;     // company database name
  QString servidor;  // host:port

  // Reads it on an open connection (the start window itself runs no SQL).
  [[nodiscard]] static TEmpresaConectada Ler(platform::db::Connection& conexao);
};

}  // namespace app
