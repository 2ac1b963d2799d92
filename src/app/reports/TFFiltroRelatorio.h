#pragma once
// The prompt of a report's filters: one label and one value edit per filter, in the
// filters' order, 40 units a filter; fourteen filters give a window 649 high, fifteen or
// more keep it 440 high and widen it to 255 for the scroll bar. A date filter takes a
// date (empty: no condition); an integer filter digits only, a float filter digits and ",".
#include "app/reports/PalavrasQt.h"

#include <QDialog>
#include <QSize>
#include <memory>
#include <string>
#include <vector>

#include "app/reports/TDefinicaoRelatorio.h"

namespace Ui {
class TFFiltroRelatorio;
}

namespace app::reports {

class TFFiltroRelatorio : public QDialog {
  Q_OBJECT
 public:
  TFFiltroRelatorio(const std::vector<TFiltroRelatorio>& filtros, QWidget* parent = nullptr);
  ~TFFiltroRelatorio() override;
  [[nodiscard]] Ui::TFFiltroRelatorio& ui() { return *ui_; }
  // Client size for that many filters.
  [[nodiscard]] static QSize Tamanho(int filtros);
  // One text per filter: a date as dd/mm/yyyy.
  [[nodiscard]] std::vector<std::string> Valores() const;
  bool Confirmou = false;

 private:
  std::unique_ptr<Ui::TFFiltroRelatorio> ui_;
  std::vector<QWidget*> edicoes_;
};

}  // namespace app::reports
