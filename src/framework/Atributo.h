#pragma once
// The attribute values an entity declares: class attributes on the entity type,
// property attributes on each published property, both kept in declaration order.
#include <variant>

#include "framework/AliasCampo.h"
#include "framework/Campo.h"
#include "framework/FormatField.h"
#include "framework/Marcadores.h"
#include "framework/Relacionamento.h"
#include "framework/Tabela.h"

namespace vx {

using TAtributoClasse = std::variant<Tabela, RelacionamentoPg, RelacionamentoMy>;

using TAtributoPropriedade =
    std::variant<Campo, AliasCampo, FormatField, PKPg, PKMy, FKPg, FKMy, AutoIncPG, AutoIncMy, IgnorePg, IgnoreMy,
                 CampoJoinPg, CampoJoinMy, VazioNull, DoubleZeroNull, BooleanFalseNull, FotoBytea, PfxPg, PfxMy>;

}  // namespace vx
