#include "app/shell/TAvisoEspera.h"

#include "app/shell/TShell.h"

namespace app {

TAvisoEspera::TAvisoEspera() : alerta_(TShell::Alerta()) {
  alerta_.Carregando(TTipoCarregando::TCInicio);
  alerta_.AtualizaTextoCarregando(kTexto);
}

TAvisoEspera::~TAvisoEspera() {
  try {
    alerta_.Carregando(TTipoCarregando::TCFim);
  } catch (...) {
    // A notice that cannot close is no reason to lose the step it stood for.
  }
}

}  // namespace app
