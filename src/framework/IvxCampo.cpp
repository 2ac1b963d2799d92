/*
 * Derives the typed readers of a column from its null test and its variant, and sorts columns into
 * groups by field type. The readers check for null first, directly or through AsBytes, and answer
 * zero or an empty value, so a null never reaches a conversion. The group tests look only at the
 * field type, so they answer the same for a null column.
 */
#include "framework/IvxCampo.h"

namespace vx {

namespace {

// The conversion's error with the field it was asked of.
template <class F>
auto DoCampo(const IvxCampo& campo, F&& converter) {
  try {
    return converter();
  } catch (const EVariantError& e) {
    // Rethrown as the same type, so a caller's handler for EVariantError still matches; other
    // exceptions pass through unchanged.
    throw EVariantError("field \"" + campo.Nome() + "\": " + e.what());
  }
}

}  // namespace

int32_t IvxCampo::AsInteger() const {
  return IsNull() ? 0 : DoCampo(*this, [&] { return AsVariant().ToInt32(); });
}
int64_t IvxCampo::AsLargeInt() const {
  return IsNull() ? 0 : DoCampo(*this, [&] { return AsVariant().ToInt64(); });
}
double IvxCampo::AsFloat() const { return IsNull() ? 0 : AsVariant().ToDouble(); }
double IvxCampo::AsDateTime() const { return IsNull() ? 0 : AsVariant().ToDateTime(); }
std::string IvxCampo::AsString() const { return IsNull() ? std::string() : AsVariant().ToText(); }

std::string IvxCampo::AsAnsiString() const {
  // Goes through the virtual AsBytes, so an override there also changes this text; no character
  // set conversion takes place.
  std::vector<uint8_t> b = AsBytes();
  return std::string(b.begin(), b.end());
}

std::vector<uint8_t> IvxCampo::AsBytes() const { return IsNull() ? std::vector<uint8_t>() : AsVariant().ToBytes(); }

// ftBytes and ftVarBytes are not in this group.
bool IvxCampo::IsBlob() const {
  switch (VxTipo()) {
    case TFieldType::ftBlob: case TFieldType::ftGraphic: case TFieldType::ftMemo: case TFieldType::ftWideMemo:
      return true;
    default: return false;
  }
}

bool IvxCampo::IsIntegerType() const {
  switch (VxTipo()) {
    case TFieldType::ftSmallint: case TFieldType::ftInteger: case TFieldType::ftWord: case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint: case TFieldType::ftLongWord: case TFieldType::ftShortint: case TFieldType::ftByte:
      return true;
    default: return false;
  }
}

// Includes the four types of IsDateTimeType, so code that tells dates from plain numbers must test
// that one first.
bool IvxCampo::IsFloatOrDateType() const {
  switch (VxTipo()) {
    case TFieldType::ftFloat: case TFieldType::ftSingle: case TFieldType::ftExtended: case TFieldType::ftCurrency:
    case TFieldType::ftBCD: case TFieldType::ftFMTBcd: case TFieldType::ftDate: case TFieldType::ftTime:
    case TFieldType::ftDateTime: case TFieldType::ftTimeStamp:
      return true;
    default: return false;
  }
}

bool IvxCampo::IsDateTimeType() const {
  switch (VxTipo()) {
    case TFieldType::ftDate: case TFieldType::ftTime: case TFieldType::ftDateTime: case TFieldType::ftTimeStamp:
      return true;
    default: return false;
  }
}

}  // namespace vx
