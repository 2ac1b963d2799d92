/*
 * Describes the operation through chained calls that stay on this interface until inherited
 * navigation leaves it. Document type, purpose and taxes are typed values, while the CFOP is text.
 */
#pragma once
// Setters of the operation.
#include <string>

#include "platform/types/TDateTime.h"
#include "tax/IFiscalNav.h"
#include "tax/MotorFiscalTypes.h"

namespace tax {

class IOperacaoBuilder : public virtual IFiscalNav {
 public:
  virtual IOperacaoBuilder& Documento(TTipoDocumento V) = 0;
  virtual IOperacaoBuilder& Finalidade(TFinalidadeOperacao V) = 0;
  virtual IOperacaoBuilder& Cfop(const std::string& V) = 0;
  virtual IOperacaoBuilder& DataEmissao(vx::TDateTime V) = 0;
  virtual IOperacaoBuilder& Interestadual(bool V) = 0;
  virtual IOperacaoBuilder& Tributos(TTributos V) = 0;
};

}  // namespace tax
