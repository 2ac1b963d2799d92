#pragma once
// Shows an audit entry's full text (the field informacoes); Esc closes it.
#include <QDialog>

namespace app::kit {
class TDataSource;
class TDBMemoC;
}  // namespace app::kit

namespace app::forms {

class TFVisualizaHistoricoRegistro : public QDialog {
  Q_OBJECT
 public:
  TFVisualizaHistoricoRegistro(kit::TDataSource& fonte, QWidget* parent = nullptr);
  kit::TDBMemoC* dbmHistorico;
};

}  // namespace app::forms
