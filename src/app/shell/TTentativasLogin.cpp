/*
 * Counts failures in a row and, from the fifth on, sets the moment the next try may come; nothing
 * here blocks, so the caller must ask SegundosDeEspera first.
 */
#include "app/shell/TTentativasLogin.h"

namespace app {

TTentativasLogin::TTentativasLogin(Relogio relogio) : relogio_(std::move(relogio)) {}

int TTentativasLogin::SegundosDeEspera() const {
  if (!liberaEm_) return 0;
  const auto falta = *liberaEm_ - relogio_();
  if (falta <= std::chrono::steady_clock::duration::zero()) return 0;
  // Rounded up, so 0.2 s left gives 1, not 0.
  return static_cast<int>(std::chrono::ceil<std::chrono::seconds>(falta).count());
}

bool TTentativasLogin::Falhou() {
  if (++falhas_ < kFalhasSeguidas) return false;
  liberaEm_ = relogio_() + kEspera;
  return true;
}

void TTentativasLogin::Entrou() {
  falhas_ = 0;
  liberaEm_.reset();
}

}  // namespace app
