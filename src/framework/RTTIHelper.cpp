/*
 * Works out from a property's attributes whether it belongs in a select, insert, update or key
 * list, and which name it carries in SQL, in result sets and in JSON. The list predicates combine
 * the ignore, join, key and auto-increment markers of the dialect chosen by pg. The name functions
 * start from the Campo attribute and add table alias and select alias, so that SelectExpression
 * and ResultColumnName agree on the name a column comes back under. The type tests go by kind and
 * type name, while the Nullable functions switch on the value type.
 */
#include "framework/RTTIHelper.h"

#include "framework/TextoHelper.h"

namespace vx {
namespace {

// Changes only A to Z, whatever the locale; other bytes, such as those of accented letters, stay
// as they are and so must match exactly.
std::string AsciiLower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

bool StartsNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && AsciiLower(s.substr(0, prefix.size())) == AsciiLower(prefix);
}

bool ContainsNoCase(std::string_view s, std::string_view part) {
  return AsciiLower(s).find(AsciiLower(part)) != std::string::npos;
}

bool IsRecord(const TTipoInfo& t) { return t.Kind == TTypeKind::tkRecord; }

}  // namespace

bool IsFK(const TPropriedade& p, bool pg) { return pg ? IsFKPg(p) : IsFKMy(p); }
bool IsIgnore(const TPropriedade& p, bool pg) { return pg ? IsIgnorePg(p) : IsIgnoreMy(p); }
bool IsPfx(const TPropriedade& p, bool pg) { return pg ? IsPfxPg(p) : IsPfxMy(p); }
bool IsSelectable(const TPropriedade& p, bool pg) { return !IsIgnore(p, pg); }

// With IgnoreAutoInc true an auto-increment column is left out; with false it stays in the list,
// so its value can be written explicitly.
bool IsInsertable(const TPropriedade& p, bool pg, bool IgnoreAutoInc) {
  if (IsIgnore(p, pg)) return false;
  if (pg ? IsCampoJoinPg(p) : IsCampoJoinMy(p)) return false;
  if (IgnoreAutoInc && (pg ? IsAutoIncPG(p) : IsAutoIncMy(p))) return false;
  return true;
}

// Unlike IsInsertable this does not look at the auto-increment marker: a column that has it but is
// not a key still counts as updatable.
bool IsUpdatable(const TPropriedade& p, bool pg) {
  if (pg) return !IsPKPg(p) && !IsIgnorePg(p) && !IsCampoJoinPg(p);
  return !IsPKMy(p) && !IsIgnoreMy(p) && !IsCampoJoinMy(p);
}

// The ignore and join markers win over the key marker, so a key column read through a join never
// identifies a row here.
bool IsKey(const TPropriedade& p, bool pg) {
  if (IsIgnore(p, pg)) return false;
  if (pg ? IsCampoJoinPg(p) : IsCampoJoinMy(p)) return false;
  return pg ? IsPKPg(p) : IsPKMy(p);
}

std::string ColumnName(const TPropriedade& p, bool pg) {
  const Campo* c = GetCampo(p);
  // The declared name goes out in its own case here, while Campo names are lower-cased; callers
  // that need lower case apply it themselves.
  if (c == nullptr) return p.Nome;
  return LowerCase(pg ? c->NamePg() : c->NameMy());
}

std::string TableAlias(const TPropriedade& p, bool pg) {
  const Campo* c = GetCampo(p);
  if (c == nullptr) return {};
  return LowerCase(pg ? c->AliasPg() : c->AliasMy());
}

std::string ColumnAlias(const TPropriedade& p) {
  const AliasCampo* a = GetAliasCampo(p);
  // An AliasCampo without a Campo on the same property has no effect.
  if (a == nullptr || !IsCampo(p)) return {};
  return LowerCase(a->Alias);
}

std::string ColumnText(const TPropriedade& p, bool pg, bool qualified) {
  std::string s = ColumnName(p, pg);
  if (qualified) {
    std::string alias = TableAlias(p, pg);
    if (!alias.empty()) s = alias + "." + s;
  }
  return LowerCase(s);
}

// With table alias "c", column "nome" and select alias "cliente" the result is "c.nome as
// cliente"; a missing alias drops its part together with the dot or the "as".
std::string SelectExpression(const TPropriedade& p, bool pg) {
  std::string s;
  std::string alias = TableAlias(p, pg);
  if (!alias.empty()) s = alias + ".";
  s += ColumnName(p, pg);
  std::string ca = ColumnAlias(p);
  if (!ca.empty()) s += " as " + ca;
  return LowerCase(s);
}

// Must stay in step with SelectExpression: this is the text after "as", or the bare column name
// without the table alias.
std::string ResultColumnName(const TPropriedade& p, bool pg) {
  std::string ca = ColumnAlias(p);
  return LowerCase(ca.empty() ? ColumnName(p, pg) : ca);
}

std::string JsonMemberName(const TPropriedade& p) {
  const Campo* c = GetCampo(p);
  if (c == nullptr) return p.Nome;
  // A JSON name made of blanks counts as absent. A real one keeps its case, unlike the fallbacks
  // below.
  std::string j = Trim(c->JsonName());
  if (!j.empty()) return j;
  std::string ca = ColumnAlias(p);
  if (!ca.empty()) return ca;
  // The PostgreSQL name is used whatever the dialect, so the JSON does not change with the
  // database.
  return ColumnName(p, true);
}

int32_t MaxSize(const TPropriedade& p) {
  const FormatField* f = GetFormatField(p);
  return (f != nullptr && IsCampo(p)) ? f->MaxSize : 0;
}

int32_t Precision(const TPropriedade& p) {
  const FormatField* f = GetFormatField(p);
  return (f != nullptr && IsCampo(p)) ? f->Precision : 0;
}

const TPropriedade* FindProperty(const TvxTipo& t, std::string_view aName) {
  std::string nome = AsciiLower(LowerCase(aName));
  for (const auto& p : t.Propriedades) {
    std::string chave = ColumnAlias(p);
    if (chave.empty()) chave = ColumnName(p, true);
    // The result points into t's own list, so it is valid only as long as that list is. With
    // duplicate names the first one declared wins.
    if (AsciiLower(chave) == nome) return &p;
  }
  return nullptr;
}

bool IsNullable(const TTipoInfo& t) { return IsRecord(t) && StartsNoCase(t.Nome, "Nullable<"); }
bool IsTBlob(const TTipoInfo& t) { return IsRecord(t) && StartsNoCase(t.Nome, "TBlob"); }
// A substring test that the name TDateTime also passes; to tell the two apart, ask
// IsTDateTimeRecord first.
bool IsTDateRecord(const TTipoInfo& t) { return IsRecord(t) && ContainsNoCase(t.Nome, "TDate"); }
bool IsTDateTimeRecord(const TTipoInfo& t) { return IsRecord(t) && ContainsNoCase(t.Nome, "TDateTime"); }
bool IsTTimeRecord(const TTipoInfo& t) { return IsRecord(t) && ContainsNoCase(t.Nome, "TTime"); }

bool IsBooleanType(const TTipoInfo& t) {
  std::string n = AsciiLower(t.Nome);
  return n == "boolean" || n == "bool";
}

// Goes by Valor, not by name as IsNullable does, so a type can pass IsNullable and still give
// nullopt here.
std::optional<TValorTipo> NullableValueType(const TTipoInfo& t) {
  switch (t.Valor) {
    case TValorTipo::NullableInteger: return TValorTipo::Integer;
    case TValorTipo::NullableInt64: return TValorTipo::Int64;
    case TValorTipo::NullableString: return TValorTipo::String;
    case TValorTipo::NullableBoolean: return TValorTipo::Boolean;
    case TValorTipo::NullableDouble: return TValorTipo::Double;
    case TValorTipo::NullableCurrency: return TValorTipo::Currency;
    case TValorTipo::NullableTDate: return TValorTipo::TDate;
    case TValorTipo::NullableTTime: return TValorTipo::TTime;
    case TValorTipo::NullableTDateTime: return TValorTipo::TDateTime;
    default: return std::nullopt;
  }
}

TTypeKind NullableKind(const TTipoInfo& t) {
  auto v = NullableValueType(t);
  if (!v) return TTypeKind::tkUnknown;
  switch (*v) {
    case TValorTipo::Integer: return TTypeKind::tkInteger;
    case TValorTipo::Int64: return TTypeKind::tkInt64;
    case TValorTipo::String: return TTypeKind::tkUString;
    case TValorTipo::Boolean: return TTypeKind::tkEnumeration;
    // Reached by Double, Currency, TDate, TTime and TDateTime.
    default: return TTypeKind::tkFloat;
  }
}

}  // namespace vx
