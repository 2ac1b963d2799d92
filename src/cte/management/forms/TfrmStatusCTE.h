#pragma once
// The small borderless window that shows what the CT-e module's own component
// is doing (sending, querying, mailing): created on first need, kept for the
// run, hidden again when the component is idle.
#include <QWidget>
#include <memory>
#include <string>

#include "cte/model/EnumeracoesCTe.h"

namespace Ui {
class TfrmStatusCTE;
}

namespace cte::gestao::telas {

class TfrmStatusCTE : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmStatusCTE(QWidget* parent = nullptr);
  ~TfrmStatusCTE() override;

  [[nodiscard]] Ui::TfrmStatusCTE& ui() { return *ui_; }

  // The text a status shows ("" for idle).
  [[nodiscard]] static std::string Texto(cte::TStatusZORoCTe status);
  // Idle hides the window (when there is one); any other status shows its
  // text in front, creating the window the first time.
  static void Exibir(cte::TStatusZORoCTe status);
  // The window of this run; null until a status has shown it.
  [[nodiscard]] static TfrmStatusCTE* Instancia();

 private:
  std::unique_ptr<Ui::TfrmStatusCTE> ui_;
};

}  // namespace cte::gestao::telas
