#include "framework/TCacheMetaRTTI.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace vx {
namespace {
// The dictionary exists from start to end of the process; after its
// destruction (static teardown) lookups answer false and stores do nothing.
struct Cache {
  std::mutex lock;
  std::unordered_map<std::string, std::string> dict;
  static inline std::atomic<bool> destruido{false};
  ~Cache() { destruido = true; }
};
Cache& Instancia() {
  static Cache c;
  return c;
}
}  // namespace

bool TCacheMetaRTTI::Obter(const std::string& AChave, std::string& AValor) {
  AValor.clear();
  if (Cache::destruido) return false;
  Cache& c = Instancia();
  std::lock_guard<std::mutex> g(c.lock);
  auto it = c.dict.find(AChave);
  if (it == c.dict.end()) return false;
  AValor = it->second;
  return true;
}

void TCacheMetaRTTI::Guardar(const std::string& AChave, const std::string& AValor) {
  if (Cache::destruido) return;
  Cache& c = Instancia();
  std::lock_guard<std::mutex> g(c.lock);
  c.dict[AChave] = AValor;
}

}  // namespace vx
