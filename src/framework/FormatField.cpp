/*
 * Fills the size limits from a list of numbers and turns size and precision into a mask of zeros.
 */
#include "framework/FormatField.h"

#include <stdexcept>

namespace vx {

FormatField::FormatField(std::initializer_list<int32_t> aRange) {
  if (aRange.size() == 0) throw std::invalid_argument("FormatField: empty range");
  MinSize = *aRange.begin();
  MaxSize = *(aRange.end() - 1);
}

std::string FormatField::GetNumericMask() const {
  // Size 5 with precision 2 gives "000.00"; precision 0 keeps the point, as in "00000.".
  int32_t left = MaxSize - Precision;
  std::string s(left > 0 ? static_cast<size_t>(left) : 0, '0');
  s += '.';
  if (Precision > 0) s.append(static_cast<size_t>(Precision), '0');
  return s;
}

}  // namespace vx
