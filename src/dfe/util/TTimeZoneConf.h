#pragma once
// Where the UTC offset of the documents' date-times comes from: the machine's
// offset, the table of the Brazilian states, or a fixed text.
#include <cstdint>
#include <string>

namespace dfe {

enum TTimeZoneModoDeteccao : std::uint8_t { tzSistema, tzPCN, tzManual };

class TTimeZoneConf {
 public:
  TTimeZoneConf() = default;

  [[nodiscard]] TTimeZoneModoDeteccao ModoDeteccao() const { return modo_; }
  // Leaving tzManual empties the text; entering it with no text stores the machine's offset.
  void SetModoDeteccao(TTimeZoneModoDeteccao modo);
  [[nodiscard]] const std::string& TimeZoneStr() const { return texto_; }
  // Only tzManual keeps a text ("-03:00"); a blank text stores the machine's offset.
  // Raises EZORoException for a malformed offset and keeps the old text.
  void SetTimeZoneStr(const std::string& texto);
  // Copies mode and text as they are, without the setters' checks.
  void Assign(const TTimeZoneConf& origem);

 private:
  TTimeZoneModoDeteccao modo_ = tzSistema;
  std::string texto_;
};

// The process-wide setting, created on first use (mode tzSistema). Used from the
// user-interface thread only.
TTimeZoneConf& ConfiguracaoFusoHorario();

}  // namespace dfe
