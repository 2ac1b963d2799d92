#pragma once
// Property attribute: MaxSize > 0 cuts text written into SQL; Precision >= 1
// fixes the decimals of a float written into SQL. Mask and MinSize are kept as
// plain data (nothing consults them).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vx {

class FormatField {
 public:
  FormatField(int32_t aSize, int32_t aPrecision) : MaxSize(aSize), Precision(aPrecision) {}
  explicit FormatField(std::string_view aMask) : Mask(aMask) {}
  // At least one element: MinSize = first, MaxSize = last, the rest ignored.
  FormatField(std::initializer_list<int32_t> aRange);

  // (MaxSize - Precision) zeros, ".", Precision zeros; a count <= 0 gives none.
  [[nodiscard]] std::string GetNumericMask() const;

  int32_t MaxSize = 0;
  int32_t Precision = 0;
  std::string Mask;
  int32_t MinSize = 0;
};

}  // namespace vx
