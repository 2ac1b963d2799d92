#pragma once
// In-memory JSON document: an object (names and values in order, duplicates
// kept) or an array, or undefined. Values are variants holding Null, Boolean,
// 64-bit integer, double, string or a nested document. The parser is lenient
// in fixed ways the stored data relies on: unquoted member names, "=" after an
// unquoted name, and anything after the first value ignored.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/TJsonMembro.h"
#include "framework/TVariant.h"

namespace vx {

class TvxEntidade;

enum class TJsonTypeKind { jtkUndefined, jtkObject, jtkArray };
using TDynamicArrayKey = std::vector<std::string>;
using TDynamicArrayValue = std::vector<TVariant>;

class TJsonData {
 public:
  TJsonData() = default;
  TJsonData(const TJsonData&);
  TJsonData(TJsonData&&) noexcept;
  TJsonData& operator=(const TJsonData&);
  TJsonData& operator=(TJsonData&&) noexcept;
  // Frees nested documents without recursing per level.
  ~TJsonData();

  // Empty undefined document.
  void Init();
  // Parses AJson; a scalar, a syntax error anywhere, nesting deeper than 512
  // levels or an empty text gives an empty undefined document, and the text null
  // an object without members.
  void Init(std::string_view AJson);
  // Array document holding exactly AValues.
  void InitFrom(TDynamicArrayValue AValues);
  void Clear();
  // Appends a member; an undefined document becomes an object. Throws
  // EJsonBrException on an array document.
  void AddNameValue(const std::string& AName, TVariant AValue);
  // Appends an element; an undefined document becomes an array. Throws
  // EJsonBrException on an object document.
  void AddValue(TVariant AValue);
  // Parses one value from the start of AJson into this record; true only when
  // that value is an object or an array.
  bool FromJson(std::string_view AJson);
  // Index of the first member named exactly AName; -1 when none.
  [[nodiscard]] int NameIndex(std::string_view AName) const;
  [[nodiscard]] const TDynamicArrayKey& Names() const { return FNames; }
  [[nodiscard]] const TDynamicArrayValue& Values() const { return FValues; }
  [[nodiscard]] TDynamicArrayValue& Values() { return FValues; }
  [[nodiscard]] TJsonTypeKind Kind() const { return FVKind; }
  [[nodiscard]] int Count() const { return FVCount; }
  [[nodiscard]] uint16_t VType() const { return FVType; }
  // Printed form: members and elements separated by ", ", "null" when undefined.
  [[nodiscard]] std::string ToJson() const;
  // Fills an entity (or entity list) from this document; see TJsonBrObject.
  bool ToObject(TvxEntidade* AObject) const;

  // Access by member name: the stored value (changeable in place) or nullptr.
  TVariant* Value(std::string_view AName);
  // Replaces the first member named AName or appends one; throws
  // "Unexpected Value['']" for an empty name.
  void SetValue(const std::string& AName, TVariant AValue);

 private:
  friend class TJsonParser;
  // Empties the values, freeing nested documents without recursion.
  static void LiberarValores(std::vector<TVariant>& valores);
  uint16_t FVType = TVariant::varJson;
  TJsonTypeKind FVKind = TJsonTypeKind::jtkUndefined;
  int32_t FVCount = 0;
  TDynamicArrayKey FNames;
  TDynamicArrayValue FValues;
};

enum class TJsonObjetoLido { NaoObjeto, Nulo, Lido };
// Reads the object at the start of AJson under the rules of Init into
// membros[0..n), reusing the storage of the elements already there (the list
// only grows): Lido; Nulo for a text starting with null; NaoObjeto for anything
// else (an array, a scalar, a syntax error, nesting past the limit), n then 0 and
// the values unspecified.
TJsonObjetoLido JsonLerMembros(std::string_view AJson, std::vector<TJsonMembro>& membros, size_t& n);
// Parses one value (object, array or scalar) from the start of the text.
bool JsonParseValor(std::string_view AJson, TVariant& out);
// Count of a variant: its document's count, 0 for anything else.
int JsonCount(const TVariant& v);
// Set by name on a variant: throws "Unexpected Value[] access" when it holds no document.
void JsonSetByName(TVariant& v, const std::string& AName, TVariant AValue);

}  // namespace vx
