#pragma once
// The typed filter dialog: by the field's kind it offers the operators and the
// value control of a text, number, date or yes/no filter, and on Confirmar
// gives one bound condition and its readable line.
#include <QDialog>
#include <memory>
#include <optional>
#include <string>

#include "platform/dataset/BoundConditions.h"

namespace Ui {
class TFFiltroPadrao;
}

namespace app::forms {

class TFFiltroPadrao : public QDialog {
  Q_OBJECT
 public:
  // tipo: the field class name; kinds without a filter are refused (std::invalid_argument).
  TFFiltroPadrao(std::string coluna, std::string caption, std::string tipo, QWidget* parent = nullptr);
  ~TFFiltroPadrao() override;

  [[nodiscard]] static bool TemFiltro(const std::string& tipo);
  [[nodiscard]] Ui::TFFiltroPadrao& ui() { return *ui_; }

  // Filled by Confirmar when a condition was built.
  std::optional<platform::dataset::BoundCondition> Retorno;
  std::string Legenda;

  void BtnConfirmarClick();
  void BtnCancelarClick();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  std::unique_ptr<Ui::TFFiltroPadrao> ui_;
  std::string coluna_, caption_, tipo_;
};

}  // namespace app::forms
