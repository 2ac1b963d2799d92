#include "app/shell/TSegredosAmbiente.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>

#include <unistd.h>

namespace app {
namespace {

using platform::crypto::SecretText;

struct Cofre {
  std::mutex trava;
  std::map<std::string, SecretText, std::less<>> valores;
};
Cofre& CofreSegredos() {
  static Cofre c;
  return c;
}

struct Bloco {
  std::uintptr_t inicio = 0;
  std::uintptr_t fim = 0;
};

// The block the process's environment was started in, as the kernel keeps
// its bounds: env_start and env_end, the 50th and 51st fields of
// /proc/self/stat (counted after the name in parentheses, which may hold
// blanks and parentheses of its own).
std::optional<Bloco> BlocoAmbiente() {
  std::ifstream in("/proc/self/stat", std::ios::binary);
  const std::string stat((std::istreambuf_iterator<char>(in)), {});
  const auto nome = stat.rfind(')');
  if (nome == std::string::npos) return std::nullopt;
  std::uintptr_t campos[2] = {};
  std::size_t p = nome + 1;
  for (int campo = 3; campo <= 51; ++campo) {
    while (p < stat.size() && stat[p] == ' ') ++p;
    const std::size_t fim = stat.find(' ', p);
    const std::string_view texto(stat.data() + p, (fim == std::string::npos ? stat.size() : fim) - p);
    if (campo >= 50) {
      const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), campos[campo - 50]);
      if (r.ec != std::errc() || r.ptr != texto.data() + texto.size()) return std::nullopt;
    }
    if (fim == std::string::npos && campo < 51) return std::nullopt;
    p = fim;
  }
  if (campos[0] == 0 || campos[1] <= campos[0]) return std::nullopt;
  return Bloco{campos[0], campos[1]};
}

// Overwrites the value of every "nome=..." in the block. The bounds read are
// trusted only when an entry of the environment lies inside them (one set
// after start lives elsewhere, and is overwritten where it is).
void ApagarDoBloco(std::string_view nome) {
  const auto bloco = BlocoAmbiente();
  if (!bloco) return;
  bool dentro = false;
  for (char** e = environ; e != nullptr && *e != nullptr && !dentro; ++e) {
    const auto endereco = reinterpret_cast<std::uintptr_t>(*e);
    dentro = endereco >= bloco->inicio && endereco < bloco->fim;
  }
  if (!dentro) return;
  char* p = reinterpret_cast<char*>(bloco->inicio);
  char* const fim = reinterpret_cast<char*>(bloco->fim);
  while (p < fim) {
    auto* fimEntrada = static_cast<char*>(std::memchr(p, '\0', static_cast<std::size_t>(fim - p)));
    if (fimEntrada == nullptr) fimEntrada = fim;
    const auto tamanho = static_cast<std::size_t>(fimEntrada - p);
    if (tamanho > nome.size() && std::memcmp(p, nome.data(), nome.size()) == 0 && p[nome.size()] == '=')
      explicit_bzero(p + nome.size() + 1, tamanho - nome.size() - 1);
    p = fimEntrada + 1;
  }
}

}  // namespace

void TSegredosAmbiente::Recolher() {
  Cofre& c = CofreSegredos();
  std::lock_guard l(c.trava);
  for (const char* nome : kSegredos) {
    char* v = std::getenv(nome);
    if (v == nullptr) continue;
    c.valores[nome].Assign(v);
    ApagarDoBloco(nome);
    explicit_bzero(v, std::strlen(v));
    ::unsetenv(nome);
  }
}

std::optional<SecretText> TSegredosAmbiente::Segredo(std::string_view nome) {
  {
    Cofre& c = CofreSegredos();
    std::lock_guard l(c.trava);
    if (const auto it = c.valores.find(nome); it != c.valores.end()) return it->second;
  }
  if (const char* v = std::getenv(std::string(nome).c_str())) return SecretText(v);
  return std::nullopt;
}

void TSegredosAmbiente::Esquecer(std::string_view nome) {
  Cofre& c = CofreSegredos();
  std::lock_guard l(c.trava);
  // The value's bytes are overwritten as it is destroyed.
  if (const auto it = c.valores.find(nome); it != c.valores.end()) c.valores.erase(it);
}

}  // namespace app
