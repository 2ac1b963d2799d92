#pragma once
// The request never left whole (no connection, TLS refused, proxy failure): the
// authority knows nothing of it, so the caller may restore its state and retry.
#include "cte/model/EZORoCTeException.h"

namespace cte {

class EZORoCTeExceptionTransporte : public EZORoCTeException {
 public:
  using EZORoCTeException::EZORoCTeException;
};

}  // namespace cte
