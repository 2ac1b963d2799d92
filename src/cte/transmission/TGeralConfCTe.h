#pragma once
// General settings of the CT-e component: the document model and layout version.
#include "cte/model/EnumeracoesCTe.h"
#include "dfe/core/componente/TGeralConf.h"

namespace cte {

class TGeralConfCTe : public dfe::TGeralConf {
 public:
  explicit TGeralConfCTe(dfe::TConfiguracoes& owner) : dfe::TGeralConf(owner) {}

  [[nodiscard]] TModeloCTe ModeloDF() const { return FModeloDF; }
  // Also sets ModeloDFCodigo, which always follows the model.
  void SetModeloDF(TModeloCTe valor);
  [[nodiscard]] int ModeloDFCodigo() const { return FModeloDFCodigo; }
  TVersaoCTe VersaoDF = ve400;

  void Assign(const dfe::TGeralConf& origem) override;

 private:
  TModeloCTe FModeloDF = moCTe;
  int FModeloDFCodigo = 57;
};

}  // namespace cte
