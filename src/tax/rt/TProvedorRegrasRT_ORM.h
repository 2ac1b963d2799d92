#pragma once
// The reform rules and rates from the tables rt_cst, rt_cclasstrib and
// rt_aliquota, each answer kept in the process-wide TCacheRT: a code costs one
// query, and each day, state and municipality one rate query, until the tables
// are replaced. The provider holds no state; any number share the cache.
// Database errors raise to the caller and leave nothing cached.
#include "tax/IProvedorRegrasRT.h"

namespace tax::rt {

class TProvedorRegrasRT_ORM : public IProvedorRegrasRT {
 public:
  TRegraCST ObterCST(const std::string& ACst) override;
  TRegraClassTrib ObterClassTrib(const std::string& ACClassTrib) override;
  TAliquotasRT ObterAliquotasVigentes(vx::TDateTime AData, const std::string& AUFDest,
                                      const std::string& ACodMunDest) override;
};

}  // namespace tax::rt
