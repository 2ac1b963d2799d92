/*
 * Fills a combo with one entry per row of a list dataset, showing one field and holding another as
 * text key, and ties the chosen key to a field of the edited dataset. SetLista and the list's
 * change signals lead to Recarregar, which rebuilds the entries and then reads the bound field
 * again. A user's choice goes through GravarNoCampo, while LerDoCampo brings the field's value
 * back.
 */
#include "app/kit/TDBLookupComboBoxC.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>

#include "app/kit/TDataSource.h"
#include "app/kit/TDigitacaoCombo.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Value.h"

namespace app::kit {

namespace ds = platform::dataset;
namespace db = platform::db;

TDBLookupComboBoxC::TDBLookupComboBoxC(QWidget* parent) : QComboBox(parent) {
  new TDigitacaoCombo(*this);
  // Qt emits activated for a user's choice and TDigitacaoCombo emits it for typed ones;
  // setCurrentIndex alone does not, so SetKeyValue never writes the field.
  connect(this, &QComboBox::activated, this, [this] {
    if (!ligacao_.lendo) GravarNoCampo();
  });
  // Runs for choices made by code too. The list is moved before _OnChange, so handlers find its
  // cursor on the chosen row.
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    if (KeyValue() != ultimaChave_) {
      ultimaChave_ = KeyValue();
      PosicionarLista();
      emit _OnChange();
    }
  });
}

void TDBLookupComboBoxC::SetLista(TDataSource* lista, const QString& campoChave, const QString& campoLista) {
  if (lista_ != nullptr) disconnect(lista_, nullptr, this, nullptr);
  lista_ = lista;
  chave_ = campoChave;
  mostrado_ = campoLista;
  if (lista_ != nullptr) {
    connect(lista_, &TDataSource::dadosAlterados, this, &TDBLookupComboBoxC::Recarregar);
    connect(lista_, &TDataSource::dataSetDestruido, this, &TDBLookupComboBoxC::Recarregar);
  }
  Recarregar();
}

void TDBLookupComboBoxC::Recarregar() {
  const QVariant atual = KeyValue();
  ligacao_.lendo = true;
  // Qt selects the first item added to an empty combo. Unblocked, that passing choice would move
  // the list dataset and emit _OnChange in the middle of the refill.
  blockSignals(true);
  clear();
  ds::DataSet* d = lista_ != nullptr ? lista_->DataSet() : nullptr;
  if (d != nullptr && d->Active()) {
    const int k = d->FindField(chave_.toStdString()), m = d->FindField(mostrado_.toStdString());
    if (k >= 0 && m >= 0) {
      for (int r = 1; r <= d->RecordCount(); ++r)
        addItem(QString::fromStdString(d->Fields(m).TextOf(d->ValueAt(r, m), true)),
                QString::fromStdString(d->Fields(k).TextOf(d->ValueAt(r, k), false)));
    }
  }
  // Puts back the earlier key if it is still listed; otherwise nothing is chosen, rather than the
  // first entry.
  setCurrentIndex(atual.isValid() ? findData(atual) : -1);
  blockSignals(false);
  ligacao_.lendo = false;
  LerDoCampo();
}

QVariant TDBLookupComboBoxC::KeyValue() const { return currentIndex() < 0 ? QVariant() : currentData(); }

void TDBLookupComboBoxC::SetKeyValue(const QVariant& chave) {
  // Entries hold their keys as strings, so the key is compared as text: 12 is looked up as "12".
  // An unlisted key gives -1, which clears the choice.
  const int i = chave.isValid() ? findData(chave.toString()) : -1;
  setCurrentIndex(i);
}

bool TDBLookupComboBoxC::PosicionarLista() {
  ds::DataSet* d = lista_ != nullptr ? lista_->DataSet() : nullptr;
  if (d == nullptr || !d->Active() || !KeyValue().isValid()) return false;
  try {
    return d->Locate(chave_.toStdString(), {db::Value(KeyValue().toString().toStdString())});
  } catch (...) {
    return false;
  }
}

ds::DataField* TDBLookupComboBoxC::CampoDaLista(const QString& nome) {
  // The list may be shared with other forms: it is moved to the chosen entry first.
  if (!PosicionarLista()) return nullptr;
  ds::DataSet* d = lista_->DataSet();
  const int i = d->FindField(nome.toStdString());
  return i < 0 ? nullptr : &d->Fields(i);
}

void TDBLookupComboBoxC::Limpar() {
  SetKeyValue(QVariant());
  ds::DataField* f = Campo();
  if (f != nullptr) f->Clear();  // the dataset's own error when it is not editing
}

// False means only that writing raised an error, already shown to the user. True also covers
// having no row, an unchanged key and a dataset that did not enter edit.
bool TDBLookupComboBoxC::GravarNoCampo() {
  ds::DataField* f = Campo();
  if (f == nullptr || DataSource() == nullptr || !TemLinha()) return true;
  const std::string novo = KeyValue().isValid() ? KeyValue().toString().toStdString() : std::string();
  // Choosing the same key again must not put a browsing dataset into edit.
  if (novo == f->AsString()) return true;
  try {
    if (!DataSource()->Editar()) return true;
    f->SetText(novo);
    return true;
  } catch (const std::exception& e) {
    TShell::Alerta().Alerta(TErroBanco::Texto(e), TTipoAlerta::TAPressioneESC);
    return false;
  }
}

void TDBLookupComboBoxC::LerDoCampo() {
  ds::DataField* f = Campo();
  // Without a bound field the current choice stays, so the combo also works on its own.
  if (f == nullptr) return;
  ligacao_.lendo = true;
  try {
    SetKeyValue(f->IsNull() ? QVariant() : QVariant(QString::fromStdString(f->AsString())));
  } catch (...) {
    SetKeyValue(QVariant());
  }
  setEnabled(!f->readOnly());
  ligacao_.lendo = false;
}

void TDBLookupComboBoxC::focusInEvent(QFocusEvent* e) {
  QComboBox::focusInEvent(e);
  ligacao_.Entrou();
}

void TDBLookupComboBoxC::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  ligacao_.Saiu();
}

void TDBLookupComboBoxC::contextMenuEvent(QContextMenuEvent* e) {
  QMenu menu(this);
  menu.addAction("Limpar", this, [this] {
    try {
      if (DataSource() != nullptr) DataSource()->Editar();
      Limpar();
    } catch (const std::exception& erro) {
      TShell::Alerta().Alerta(TErroBanco::Texto(erro), TTipoAlerta::TAPressioneESC);
    }
  });
  menu.exec(e->globalPos());
}

}  // namespace app::kit
