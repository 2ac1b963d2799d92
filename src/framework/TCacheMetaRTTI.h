#pragma once
// Process-wide text cache where the row mapper keeps the SQL fragments it
// derives per entity type and dialect. Entries live until the process ends;
// keys compare exactly.
#include <string>

namespace vx {

class TCacheMetaRTTI {
 public:
  // AValor is cleared first; true with the stored value when AChave is known.
  static bool Obter(const std::string& AChave, std::string& AValor);
  // Adds the pair or replaces the value of an existing key.
  static void Guardar(const std::string& AChave, const std::string& AValor);
};

}  // namespace vx
