#pragma once
// One receipt query, reported only: the documents are left alone.
#include "cte/transmission/TCTeRetRecepcao.h"

namespace cte {

class TCTeRecibo : public TCTeRetRecepcao {
 public:
  TCTeRecibo(TZORoCTe& owner, TConhecimentos& conhecimentos);

  void Clear() override;
  [[nodiscard]] std::string NomeClasse() const override { return "TCTeRecibo"; }

 protected:
  bool TratarResposta() override;
  void ConcluirServico() override;
};

}  // namespace cte
