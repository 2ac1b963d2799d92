/*
 * Recipient setters return this same interface, so calls chain until a method inherited from
 * IFiscalNav moves to another input or computes.
 */
#pragma once
// Setters of the recipient profile.
#include <string>

#include "tax/IFiscalNav.h"

namespace tax {

class IDestinatarioBuilder : public virtual IFiscalNav {
 public:
  virtual IDestinatarioBuilder& DestUF(const std::string& V) = 0;
  virtual IDestinatarioBuilder& DestMunicipio(const std::string& V) = 0;
  virtual IDestinatarioBuilder& ConsumidorFinal(bool V) = 0;
  virtual IDestinatarioBuilder& Contribuinte(bool V) = 0;
};

}  // namespace tax
