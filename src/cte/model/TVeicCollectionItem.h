#pragma once
// Vehicle of the road modal. tpProp says whether the carrier owns it; Prop.tpProp
// (a different type) says what kind of owner a third party is.
#include <cstdint>
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "cte/model/TProp.h"
#include "dfe/codes/Enumeracoes.h"

namespace cte {

class TVeicCollectionItem {
 public:
  std::string cInt;
  std::string RENAVAM;
  std::string placa;
  int32_t tara = 0;
  int32_t capKG = 0;
  int32_t capM3 = 0;
  TzcteTipoPropriedade tpProp = tpProprio;
  TzcteTipoVeiculo tpVeic = tvTracao;
  dfe::TTipoRodado tpRod = dfe::trNaoAplicavel;
  dfe::TTipoCarroceria tpCar = dfe::tcNaoAplicavel;
  std::string UF;
  TProp Prop;
};

}  // namespace cte
