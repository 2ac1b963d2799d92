/*
 * Issuer calls chain on this interface, and the inherited navigation leads on to the other inputs
 * or to Calcular.
 */
#pragma once
// Setters of the issuer profile.
#include <string>

#include "tax/IFiscalNav.h"
#include "tax/MotorFiscalTypes.h"

namespace tax {

class IEmitenteBuilder : public virtual IFiscalNav {
 public:
  virtual IEmitenteBuilder& Regime(TRegimeTributario V) = 0;
  virtual IEmitenteBuilder& UF(const std::string& V) = 0;
  virtual IEmitenteBuilder& Municipio(const std::string& V) = 0;
};

}  // namespace tax
