/*
 * Builds numbers, dates and times from the parts of a field's text and reports bad parts as
 * EConvertError, whichever step rejects them.
 */
#include "dfe/xml/LeituraCampo.h"

#include <stdexcept>

#include "dfe/util/EConvertError.h"

namespace dfe::campo {

int Parte(const std::string& t, std::size_t pos, std::size_t tam) {
  // substr throws std::out_of_range for a start past the end; the empty text used instead fails in
  // LerInteiro and so becomes an EConvertError.
  const std::string p = pos - 1 < t.size() ? t.substr(pos - 1, tam) : std::string();
  int v = 0;
  if (!LerInteiro(p, v)) throw EConvertError("'" + p + "' não é um valor inteiro válido");
  return v;
}

vx::TDateTime DataHora(int a, int m, int d, int h, int n, int s) {
  try {
    using vx::TDayCount;
    // Both encoders run inside the try, so a std::invalid_argument from the date or the time is
    // reported alike.
    return vx::TDateTime(TDayCount::Compose(TDayCount::EncodeDate(a, m, d), TDayCount::EncodeTime(h, n, s)));
  } catch (const std::invalid_argument& e) {
    throw EConvertError(e.what());
  }
}

vx::TDateTime Hora(int h, int n, int s) {
  try {
    return vx::TDateTime(vx::TDayCount::EncodeTime(h, n, s));
  } catch (const std::invalid_argument& e) {
    throw EConvertError(e.what());
  }
}

int CasasLidas(TZORoTipoCampo tipo) {
  switch (tipo) {
    case tcDe1: return 1;
    case tcDe2: return 2;
    case tcDe3: return 3;
    case tcDe4: return 4;
    case tcDe5: return 5;
    case tcDe6: return 6;
    case tcDe7: return 7;
    case tcDe8: return 8;
    case tcDe10: return 10;
    default: return -1;
  }
}

}  // namespace dfe::campo
