#pragma once
// One bound parameter of a statement: name without the colon, field type and
// value (a Null variant is SQL null). A statement's list names its entries
// "p_0", "p_1", ... in the order their fragments were written.
#include <string>
#include <vector>

#include "framework/IvxCampo.h"
#include "framework/TVariant.h"

namespace vx {

struct TvxParam {
  std::string Nome;
  TFieldType Tipo = TFieldType::ftString;
  TVariant Valor;
};

using TvxParams = std::vector<TvxParam>;

}  // namespace vx
