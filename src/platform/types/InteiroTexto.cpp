/*
 * Reads a whole number in two passes: the first checks the text's shape, the second converts the
 * digits to an unsigned magnitude, to which the sign and range limits are then applied.
 */
#include "platform/types/InteiroTexto.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace vx {

std::optional<std::int64_t> InteiroTexto::Ler(std::string_view texto, std::string_view decimais) {
  std::size_t i = !texto.empty() && (texto[0] == '+' || texto[0] == '-') ? 1 : 0;
  const bool negativo = i == 1 && texto[0] == '-';
  const std::size_t inicio = i;
  while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9') ++i;
  const std::size_t fim = i;
  if (fim == inicio) return std::nullopt;
  // With "," in decimais, "7,0" passes, while "7,", "7,5" and "7,0 " do not.
  if (fim < texto.size() && (decimais.find(texto[fim]) == std::string_view::npos || fim + 1 == texto.size() ||
                             texto.find_first_not_of('0', fim + 1) != std::string_view::npos))
    return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto r = std::from_chars(texto.data() + inicio, texto.data() + fim, magnitude);
  // from_chars reports digits that overflow even the unsigned 64-bit magnitude; smaller excesses
  // are caught below.
  if (r.ec != std::errc() || r.ptr != texto.data() + fim) return std::nullopt;
  constexpr auto kMaximo = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (!negativo) {
    if (magnitude > kMaximo) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > kMaximo + 1) return std::nullopt;
  // -2^63 has no positive counterpart to negate.
  if (magnitude == kMaximo + 1) return std::numeric_limits<std::int64_t>::min();
  return -static_cast<std::int64_t>(magnitude);
}

}  // namespace vx
