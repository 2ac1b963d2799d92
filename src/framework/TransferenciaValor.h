#pragma once
// Every value that enters or leaves an entity property through the framework
// passes here: result columns into properties, variants into properties, and
// properties (Nullable unwrapped) out as variants. These rules decide what a
// null column, an empty text, a 0 or an unreadable date becomes.
#include "framework/IvxCampo.h"
#include "framework/TPropriedade.h"
#include "framework/TVariant.h"

namespace vx {

class TvxEntidade;

// The property's value as a variant; a Nullable gives its value or Null. Empty
// for no entity and for kinds a variant cannot hold (records, objects, lists).
TVariant GetValueUnwrapped(const TPropriedade& p, const TvxEntidade* entity);
// A Nullable property as a variant (Null when it holds no value), read as the
// instance whose inner type is `valueType`; Empty for any other type.
TVariant GetNullableAsVariant(const TPropriedade& p, const TvxEntidade& entity, TValorTipo valueType);
// Null, empty text, or zero (integers, floats, dates). A Boolean False is not empty.
bool IsNullOrEmptyValue(const TPropriedade& p, const TvxEntidade& entity);
bool IsNullableEmpty(const TPropriedade& p, const TvxEntidade& entity);

// Fills a property from a result column (pg: the dialect, for the Pfx marker).
// Errors of the column's readers propagate.
void SetValueFromField(const TPropriedade& p, bool pg, const IvxCampo& field, TvxEntidade& entity);
// The same with the three answers computed once per result set by the caller.
void SetValueFromFieldFlags(const TPropriedade& p, bool pg, const IvxCampo& field, TvxEntidade& entity,
                            bool isNullable, bool isFotoBytea, bool isPfx);
// Fills a property from a variant. Any error is raised as EvxPropriedade
// "Erro no SetValue() da propriedade [<name>]\r\n<cause>".
void SetValueFromVariant(const TPropriedade& p, const TVariant& value, TvxEntidade& entity);
// Fills a Nullable property (of inner type `valueType`) from a variant: Null or
// empty clears it; dates are always read through their text.
void SetNullableFromVariant(const TPropriedade& p, TvxEntidade& entity, TValorTipo valueType, const TVariant& value);

}  // namespace vx
