#pragma once
// Errors raised by the data-access layer itself (bad caller input, a dialect
// without a connection); errors of the database pass as platform::db::DbError.
#include "framework/EvxException.h"

namespace vx {

class EvxDAO : public EvxException {
 public:
  using EvxException::EvxException;
};

// A column or property name that matches no property of the entity, where the
// name would otherwise reach the statement text.
class EvxColunaDesconhecida : public EvxDAO {
 public:
  using EvxDAO::EvxDAO;
};

}  // namespace vx
