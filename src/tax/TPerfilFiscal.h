#pragma once
// Tax profile of the issuer or of the recipient.
#include <string>

#include "tax/MotorFiscalTypes.h"

namespace tax {

struct TPerfilFiscal {
  TRegimeTributario Regime = rtNormal;
  std::string UF;
  std::string CodMunicipio;
  std::string CnpjCpf;
  bool Contribuinte = true;
  bool ConsumidorFinal = false;
};

}  // namespace tax
