#pragma once
// Reads of the participant register.
#include <memory>

#include "framework/controllers/TParticipante.h"
#include "framework/dao/ivxDAO.h"

namespace vx {

class TController_Participante {
 public:
  static ivxDAO<TParticipante>::Ptr GetDao();
  // The participant of that code with its city; an empty entity when there is
  // none or when its city is gone.
  static std::unique_ptr<TParticipante> Get(int32_t codparticipante);
};

}  // namespace vx
