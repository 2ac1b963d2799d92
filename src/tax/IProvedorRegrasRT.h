#pragma once
// Source of the reform rules and rates. The engine holds a shared reference; a
// provider's own errors (a lost database, for instance) pass through a run.
#include <string>

#include "platform/types/TDateTime.h"
#include "tax/MotorFiscalTypes.h"

namespace tax {

class IProvedorRegrasRT {
 public:
  virtual ~IProvedorRegrasRT() = default;
  virtual TRegraCST ObterCST(const std::string& ACst) = 0;
  virtual TRegraClassTrib ObterClassTrib(const std::string& ACClassTrib) = 0;
  virtual TAliquotasRT ObterAliquotasVigentes(vx::TDateTime AData, const std::string& AUFDest,
                                              const std::string& ACodMunDest) = 0;
};

}  // namespace tax
