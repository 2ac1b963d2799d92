#pragma once
// Portrait or landscape for a quick list: orientacao 0 (also when closed otherwise) or 1.
#include "app/reports/PalavrasQt.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TFSelecionaOrientacao;
}

namespace app::reports {

class TFSelecionaOrientacao : public QDialog {
  Q_OBJECT
 public:
  explicit TFSelecionaOrientacao(QWidget* parent = nullptr);
  ~TFSelecionaOrientacao() override;
  [[nodiscard]] Ui::TFSelecionaOrientacao& ui() { return *ui_; }
  int orientacao = 0;

 private:
  std::unique_ptr<Ui::TFSelecionaOrientacao> ui_;
};

}  // namespace app::reports
