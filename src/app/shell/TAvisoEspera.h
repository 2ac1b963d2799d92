#pragma once
// While a station waits for a lock another station holds (instalments,
// boletos, remittances of the same rows), the window says so instead of
// freezing without a word: "Aguardando outra estação…" in the program's
// notice, shown while this object lives. The wait itself is bounded by its
// caller, which tells the clerk when it gives up.
#include "app/shell/IAlerta.h"

namespace app {

class TAvisoEspera {
 public:
  static constexpr const char* kTexto = "Aguardando outra estação…";
  TAvisoEspera();
  ~TAvisoEspera();
  TAvisoEspera(const TAvisoEspera&) = delete;
  TAvisoEspera& operator=(const TAvisoEspera&) = delete;

 private:
  IAlerta& alerta_;
};

}  // namespace app
