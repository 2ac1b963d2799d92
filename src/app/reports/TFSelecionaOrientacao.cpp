/*
 * Offers two buttons that each store their choice in orientacao before closing the dialog. The
 * caller reads that field rather than the result of exec, so closing the window does not cancel
 * the print.
 */
#include "app/reports/TFSelecionaOrientacao.h"

#include "ui_TFSelecionaOrientacao.h"

namespace app::reports {

TFSelecionaOrientacao::TFSelecionaOrientacao(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFSelecionaOrientacao>()) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Tool);
  setFixedSize(163, 69);
  connect(ui_->BtnRetrato, &QPushButton::clicked, this, [this] {
    orientacao = 0;
    accept();
  });
  connect(ui_->BtnPaisagem, &QPushButton::clicked, this, [this] {
    orientacao = 1;
    accept();
  });
}

TFSelecionaOrientacao::~TFSelecionaOrientacao() = default;

}  // namespace app::reports
