/*
 * Keeps the quantity qCarga as a double beside two collections owned by value.
 */
#pragma once
#include "cte/model/TinfEspecieCollection.h"
#include "cte/model/TinfVeiculoCollection.h"

namespace cte {

class TdetGTV {
 public:
  double qCarga = 0.0;
  TinfEspecieCollection infEspecie;
  TinfVeiculoCollection infVeiculo;
};

}  // namespace cte
