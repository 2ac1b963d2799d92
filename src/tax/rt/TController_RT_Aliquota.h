#pragma once
// The reform rates in force for a day and place.
#include <memory>
#include <string>

#include "framework/dao/ivxDAO.h"
#include "platform/types/TDateTime.h"
#include "tax/rt/TRT_Aliquota.h"

namespace tax::rt {

class TController_RT_Aliquota {
 public:
  static vx::ivxDAO<TRT_Aliquota>::Ptr GetDao();
  // The row in force on the day of AData for that state and municipality, with
  // its four rates filled; nullptr when no row qualifies. A row naming the
  // municipality wins over one that does not, then one naming the state, then
  // the latest start. Every value is bound.
  static std::unique_ptr<TRT_Aliquota> ObterVigente(vx::TDateTime AData, const std::string& AUF,
                                                    const std::string& AMun);
};

}  // namespace tax::rt
