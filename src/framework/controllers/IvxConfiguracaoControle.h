#pragma once
// What a control of the CT-e configuration form implements to be loaded from
// and saved to the key-value settings table: its value as text and the three
// parts of its key.
#include <string>

namespace vx {

class IvxConfiguracaoControle {
 public:
  virtual ~IvxConfiguracaoControle() = default;
  virtual void SetValor(const std::string& aValor) = 0;
  [[nodiscard]] virtual std::string GetValor() const = 0;
  [[nodiscard]] virtual std::string GetChave() const = 0;
  [[nodiscard]] virtual std::string GetNome() const = 0;
  [[nodiscard]] virtual std::string GetIdentificador() const = 0;
};

}  // namespace vx
