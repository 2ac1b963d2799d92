#include "app/shell/TSegredosAmbiente.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace app {
namespace {

struct Cofre {
  std::mutex trava;
  std::map<std::string, std::string> valores;
};
Cofre& CofreSegredos() {
  static Cofre c;
  return c;
}

}  // namespace

void TSegredosAmbiente::Recolher() {
  Cofre& c = CofreSegredos();
  std::lock_guard l(c.trava);
  for (const char* nome : kSegredos) {
    if (const char* v = std::getenv(nome)) {
      c.valores[nome] = v;
      ::unsetenv(nome);
    }
  }
}

std::optional<std::string> TSegredosAmbiente::Valor(const std::string& nome) {
  {
    Cofre& c = CofreSegredos();
    std::lock_guard l(c.trava);
    if (const auto it = c.valores.find(nome); it != c.valores.end()) return it->second;
  }
  if (const char* v = std::getenv(nome.c_str())) return std::string(v);
  return std::nullopt;
}

}  // namespace app
