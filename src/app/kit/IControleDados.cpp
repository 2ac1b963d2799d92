/*
 * Answers the questions the kit's controls share about field, row and caption, using the virtuals
 * each control supplies. Nothing is cached here: field and caption are looked up on each call, and
 * a control without a data source yields a null field, no row and a limit of 0.
 */
#include "app/kit/IControleDados.h"

#include <QLabel>
#include <QWidget>

#include "app/kit/TDataSource.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"

namespace app::kit {

platform::dataset::DataField* IControleDados::Campo() const {
  TDataSource* ds = DataSource();
  return ds == nullptr ? nullptr : ds->Campo(CampoNome());
}

bool IControleDados::TemLinha() const {
  TDataSource* ds = DataSource();
  const platform::dataset::DataSet* d = ds == nullptr ? nullptr : ds->DataSet();
  return d != nullptr && d->Active() && (d->Editing() || !d->IsEmpty());
}

QLabel* IControleDados::Titulo() {
  QWidget* w = Widget();
  QWidget* janela = w->window();
  for (QLabel* l : janela->findChildren<QLabel*>())
    if (l->buddy() == w) return l;
  return nullptr;
}

void IControleDados::LigarTodos(QWidget& janela, TDataSource* ds) {
  for (QWidget* w : janela.findChildren<QWidget*>())
    if (auto* c = dynamic_cast<IControleDados*>(w)) c->SetDataSource(ds);
}

QString IControleDados::Rotulo() {
  if (QLabel* l = Titulo()) {
    // Trimming comes first so that a colon followed by blanks is still found: "&Nome : " becomes
    // "Nome :", then "Nome". A caption of only ":" falls through to the field's label.
    QString t = l->text().remove('&').trimmed();
    if (t.endsWith(':')) t.chop(1);
    if (!t.trimmed().isEmpty()) return t.trimmed();
  }
  if (const auto* f = Campo()) return QString::fromStdString(f->displayLabel());
  return CampoNome();
}

int IControleDados::LimiteCaracteres() const {
  const auto* f = Campo();
  return f == nullptr ? 0 : f->size();
}

}  // namespace app::kit
