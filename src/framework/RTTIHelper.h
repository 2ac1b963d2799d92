#pragma once
// The questions the SQL builder, row mapper, filters and JSON layer ask about
// an entity class or one of its properties: which attributes are present, which
// SQL lists a property belongs to in a dialect (pg = true for PostgreSQL), its
// names in SQL, result sets and JSON, and which special value type it has.
// Answers are computed from the declarations on each call.
#include <optional>
#include <string>
#include <string_view>

#include "framework/Atributo.h"
#include "framework/TPropriedade.h"
#include "framework/TTipoInfo.h"
#include "framework/TvxTipo.h"

namespace vx {

// First attribute of kind A in declaration order, or nullptr.
template <class A>
const A* BuscaAtributo(const TPropriedade& p) {
  for (const auto& a : p.Atributos)
    if (auto* x = std::get_if<A>(&a)) return x;
  return nullptr;
}
template <class A>
const A* BuscaAtributo(const TvxTipo& t) {
  for (const auto& a : t.Atributos)
    if (auto* x = std::get_if<A>(&a)) return x;
  return nullptr;
}
template <class A>
bool TemAtributo(const TPropriedade& p) {
  return BuscaAtributo<A>(p) != nullptr;
}

// Entity type.
inline const Tabela* GetTabela(const TvxTipo& t) { return BuscaAtributo<Tabela>(t); }
inline const RelacionamentoPg* GetRelacionamentoPg(const TvxTipo& t) { return BuscaAtributo<RelacionamentoPg>(t); }
inline const RelacionamentoMy* GetRelacionamentoMy(const TvxTipo& t) { return BuscaAtributo<RelacionamentoMy>(t); }
inline bool HasTabela(const TvxTipo& t) { return GetTabela(t) != nullptr; }
inline bool HasRelacionamentoPg(const TvxTipo& t) { return GetRelacionamentoPg(t) != nullptr; }
inline bool HasRelacionamentoMy(const TvxTipo& t) { return GetRelacionamentoMy(t) != nullptr; }

// Property attributes.
inline const Campo* GetCampo(const TPropriedade& p) { return BuscaAtributo<Campo>(p); }
inline const AliasCampo* GetAliasCampo(const TPropriedade& p) { return BuscaAtributo<AliasCampo>(p); }
inline const FormatField* GetFormatField(const TPropriedade& p) { return BuscaAtributo<FormatField>(p); }
inline bool IsCampo(const TPropriedade& p) { return TemAtributo<Campo>(p); }
inline bool IsAliasCampo(const TPropriedade& p) { return TemAtributo<AliasCampo>(p); }
inline bool IsFormatField(const TPropriedade& p) { return TemAtributo<FormatField>(p); }
inline bool IsPKPg(const TPropriedade& p) { return TemAtributo<PKPg>(p); }
inline bool IsPKMy(const TPropriedade& p) { return TemAtributo<PKMy>(p); }
inline bool IsFKPg(const TPropriedade& p) { return TemAtributo<FKPg>(p); }
inline bool IsFKMy(const TPropriedade& p) { return TemAtributo<FKMy>(p); }
inline bool IsAutoIncPG(const TPropriedade& p) { return TemAtributo<AutoIncPG>(p); }
inline bool IsAutoIncMy(const TPropriedade& p) { return TemAtributo<AutoIncMy>(p); }
inline bool IsIgnorePg(const TPropriedade& p) { return TemAtributo<IgnorePg>(p); }
inline bool IsIgnoreMy(const TPropriedade& p) { return TemAtributo<IgnoreMy>(p); }
inline bool IsCampoJoinPg(const TPropriedade& p) { return TemAtributo<CampoJoinPg>(p); }
inline bool IsCampoJoinMy(const TPropriedade& p) { return TemAtributo<CampoJoinMy>(p); }
inline bool IsVazioNull(const TPropriedade& p) { return TemAtributo<VazioNull>(p); }
inline bool IsDoubleZeroNull(const TPropriedade& p) { return TemAtributo<DoubleZeroNull>(p); }
inline bool IsBooleanFalseNull(const TPropriedade& p) { return TemAtributo<BooleanFalseNull>(p); }
inline bool IsFotoBytea(const TPropriedade& p) { return TemAtributo<FotoBytea>(p); }
inline bool IsPfxPg(const TPropriedade& p) { return TemAtributo<PfxPg>(p); }
inline bool IsPfxMy(const TPropriedade& p) { return TemAtributo<PfxMy>(p); }

// Dialect predicates.
bool IsFK(const TPropriedade& p, bool pg);
bool IsIgnore(const TPropriedade& p, bool pg);
bool IsPfx(const TPropriedade& p, bool pg);
bool IsSelectable(const TPropriedade& p, bool pg);
bool IsInsertable(const TPropriedade& p, bool pg, bool IgnoreAutoInc);
bool IsUpdatable(const TPropriedade& p, bool pg);
bool IsKey(const TPropriedade& p, bool pg);

// Names.
std::string ColumnName(const TPropriedade& p, bool pg);
std::string TableAlias(const TPropriedade& p, bool pg);
std::string ColumnAlias(const TPropriedade& p);
std::string ColumnText(const TPropriedade& p, bool pg, bool qualified);
std::string SelectExpression(const TPropriedade& p, bool pg);
std::string ResultColumnName(const TPropriedade& p, bool pg);
std::string JsonMemberName(const TPropriedade& p);
int32_t MaxSize(const TPropriedade& p);
int32_t Precision(const TPropriedade& p);

// The first property whose select alias, else PostgreSQL column (else declared
// name), equals aName ignoring case; nullptr when none.
const TPropriedade* FindProperty(const TvxTipo& t, std::string_view aName);

// Type tests by kind and registered type name.
bool IsNullable(const TTipoInfo& t);
bool IsTBlob(const TTipoInfo& t);
bool IsTDateRecord(const TTipoInfo& t);
bool IsTDateTimeRecord(const TTipoInfo& t);
bool IsTTimeRecord(const TTipoInfo& t);
bool IsBooleanType(const TTipoInfo& t);
// Value kind of a Nullable's inner type; tkUnknown for any other type.
TTypeKind NullableKind(const TTipoInfo& t);
// Inner type of the nine Nullable instances (Integer, Int64, String, Boolean,
// Double, Currency, TDate, TTime, TDateTime); nullopt for any other type.
std::optional<TValorTipo> NullableValueType(const TTipoInfo& t);

inline bool IsNullable(const TPropriedade& p) { return IsNullable(p.Tipo); }
inline bool IsTBlob(const TPropriedade& p) { return IsTBlob(p.Tipo); }
inline bool IsBooleanType(const TPropriedade& p) { return IsBooleanType(p.Tipo); }

}  // namespace vx
