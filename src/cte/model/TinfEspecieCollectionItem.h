/*
 * Describes one kind of valuables; unset items read as teNumerario and tnNacional, not as blank.
 */
#pragma once
#include <string>

#include "cte/model/EnumeracoesCTe.h"

namespace cte {

class TinfEspecieCollectionItem {
 public:
  TEspecie tpEspecie = teNumerario;
  double vEspecie = 0.0;
  TtpNumerario tpNumerario = tnNacional;
  std::string xMoedaEstr;
};

}  // namespace cte
