#pragma once
// The column editor of a list grid: which titled columns are visible, the font
// size and weight, or "Restaurar Padrão" for the designed layout.
#include <QDialog>
#include <memory>

namespace Ui {
class TFEditarLista;
}

namespace app::kit {

class TDBGridC;

class TFEditarLista : public QDialog {
  Q_OBJECT
 public:
  explicit TFEditarLista(QWidget* parent = nullptr);
  ~TFEditarLista() override;

  bool Restaurar = false;
  [[nodiscard]] Ui::TFEditarLista& ui() { return *ui_; }

  // Fills the dialog from the grid, shows it and applies the result to the grid.
  // An empty font size is an error (std::invalid_argument) after the visibility
  // was applied.
  static void EditarColunasLista(TDBGridC& grid);
  // The part after the dialog closed (tests drive it without a modal loop).
  void Preencher(TDBGridC& grid);
  void Aplicar(TDBGridC& grid);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  std::unique_ptr<Ui::TFEditarLista> ui_;
};

}  // namespace app::kit
