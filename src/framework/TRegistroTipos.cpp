/*
 * Keeps one mutex-guarded map from qualified class name to type, which holds addresses, not
 * copies, so a registered type must outlive its use through the registry.
 */
#include "framework/TRegistroTipos.h"

#include <map>
#include <mutex>
#include <string>

#include "framework/TvxTipo.h"

namespace vx {
namespace {
struct Registro {
  std::mutex m;
  std::map<std::string, const TvxTipo*, std::less<>> tipos;
};
// Built on the first call, so a static initialiser elsewhere can register a type before this
// file's own statics are set up.
Registro& Reg() {
  static Registro r;
  return r;
}
}  // namespace

bool TRegistroTipos::Registra(const TvxTipo& tipo) {
  auto& r = Reg();
  std::lock_guard<std::mutex> g(r.m);
  r.tipos[tipo.NomeQualificado] = &tipo;
  return true;
}

const TvxTipo* TRegistroTipos::Busca(std::string_view nome) {
  auto& r = Reg();
  std::lock_guard<std::mutex> g(r.m);
  auto it = r.tipos.find(nome);
  return it == r.tipos.end() ? nullptr : it->second;
}

std::vector<const TvxTipo*> TRegistroTipos::Todos() {
  auto& r = Reg();
  std::lock_guard<std::mutex> g(r.m);
  std::vector<const TvxTipo*> out;
  for (auto& [k, v] : r.tipos) out.push_back(v);
  return out;
}

}  // namespace vx
