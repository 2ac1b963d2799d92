/*
 * Lets the user choose a grid's visible columns and its font. Preencher copies the grid's state
 * into the controls, and Aplicar writes them back, or rebuilds the default layout when Restaurar
 * is set. Nothing in the grid changes while the dialog is open. Preencher must run before Aplicar,
 * which reads the ticks, the size and the weight from the controls.
 */
#include "app/kit/TFEditarLista.h"

#include <QKeyEvent>
#include <stdexcept>

#include "app/kit/TDBGridC.h"
#include "app/kit/TModeloDataSet.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "ui_TFEditarLista.h"

namespace app::kit {

TFEditarLista::TFEditarLista(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TFEditarLista>()) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Tool);
  setFixedSize(164, 381);
  // The button only raises the flag and closes; Aplicar then ignores the ticks and the font
  // fields.
  connect(ui_->btnLimparXXX, &QPushButton::clicked, this, [this] {
    Restaurar = true;
    accept();
  });
  connect(ui_->EdtFonte, &QLineEdit::returnPressed, this, &QDialog::accept);
}

TFEditarLista::~TFEditarLista() = default;

void TFEditarLista::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    accept();  // closes; the ticks still apply
    return;
  }
  QDialog::keyPressEvent(e);
}

void TFEditarLista::Preencher(TDBGridC& grid) {
  ui_->CheckListBox1->clear();
  for (const auto& c : grid.ColunasAtuais()) {
    if (c.titulo == c.campo) continue;  // technical columns are not offered
    auto* item = new QListWidgetItem(c.titulo, ui_->CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(c.visivel ? Qt::Checked : Qt::Unchecked);
  }
  const QFont f = grid.font();
  // Ticked for bold alone: a font that is bold and italic shows unticked.
  ui_->CBNegrito->setChecked(f.bold() && !f.italic() && !f.underline() && !f.strikeOut());
  ui_->EdtFonte->setText(QString::number(f.pointSize()));
  Restaurar = false;
  ui_->CheckListBox1->setFocus();
}

void TFEditarLista::Aplicar(TDBGridC& grid) {
  QFont f = grid.font();
  if (Restaurar) {
    // The edited columns are dropped and the model is asked for its own before the list is read
    // back, so the loop starts from the fresh list.
    grid.SetColunas({});
    grid.Modelo().ColunasDosCampos();
    auto colunas = grid.Colunas();
    auto* d = grid.Modelo().DataSet();
    for (auto& c : colunas) {
      const int i = d != nullptr ? d->FindField(c.campo.toStdString()) : -1;
      // Shown again only if the column has a title of its own and its field exists and is visible.
      // Without a dataset the index is -1 and the column is hidden.
      c.visivel = c.titulo != c.campo && i >= 0 && d->Fields(i).visible();
    }
    grid.SetColunas(colunas);
    f.setPointSize(8);
    f.setBold(false);
    grid.setFont(f);
    return;
  }
  // Starts from the grid's present list, so a column that was not offered keeps its visibility.
  auto colunas = grid.ColunasAtuais();
  for (int i = 0; i < ui_->CheckListBox1->count(); ++i) {
    const auto* item = ui_->CheckListBox1->item(i);
    for (auto& c : colunas)
      if (c.titulo == item->text()) c.visivel = item->checkState() == Qt::Checked;
  }
  grid.SetColunas(colunas);
  bool ok = false;
  // " 10 " is read as 10; "abc", "0" and "-3" are refused.
  const int tamanho = ui_->EdtFonte->text().trimmed().toInt(&ok);
  if (!ok || tamanho <= 0) throw std::invalid_argument("\"" + ui_->EdtFonte->text().toStdString() + "\" não é um tamanho de fonte válido");
  f.setPointSize(tamanho);
  f.setBold(ui_->CBNegrito->isChecked());
  grid.setFont(f);
}

void TFEditarLista::EditarColunasLista(TDBGridC& grid) {
  TFEditarLista d(grid.window());
  d.Preencher(grid);
  // The result is not looked at: however the dialog is closed, its contents are applied.
  d.exec();
  d.Aplicar(grid);
}

}  // namespace app::kit
