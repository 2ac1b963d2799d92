#pragma once
// The login's brake on guessing: after five failed tries in a row the next
// one waits thirty seconds, and so does each further failure until a good
// login. The clock is the caller's (a steady clock; tests give their own).
#include <chrono>
#include <functional>
#include <optional>

namespace app {

class TTentativasLogin {
 public:
  using Relogio = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr int kFalhasSeguidas = 5;
  static constexpr std::chrono::seconds kEspera{30};

  explicit TTentativasLogin(Relogio relogio = [] { return std::chrono::steady_clock::now(); });

  // Whole seconds still to wait before a try is taken (rounded up); 0 when it
  // may be tried now.
  [[nodiscard]] int SegundosDeEspera() const;
  // Records a failed try; true when it starts a wait.
  bool Falhou();
  // A good login: the count starts over.
  void Entrou();
  void DefinirRelogio(Relogio relogio) { relogio_ = std::move(relogio); }

 private:
  Relogio relogio_;
  int falhas_ = 0;
  std::optional<std::chrono::steady_clock::time_point> liberaEm_;
};

}  // namespace app
