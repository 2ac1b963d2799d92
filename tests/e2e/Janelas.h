#pragma once
// What a clerk does with a window's controls: type into the field bound to a
// column, choose an item of a combo, click a radio button by its text, click a
// button by its name.
// The program links the layout layer, which turns Qt's keyword macros off; the
// kit's headers still use them.
#include "app/reports/PalavrasQt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../registers/RegistroTeste.h"
#include "app/kit/IControleDados.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"

namespace e2e {

template <class T>
T& Filho(QWidget& w, const char* nome) {
  T* f = w.findChild<T*>(nome);
  if (f == nullptr) throw std::runtime_error(std::string("no control ") + nome + " in " + w.objectName().toStdString());
  return *f;
}

// Focus, keys and typing as the register tests do them.
using registrostest::Digitar;
using registrostest::Focar;
using registrostest::Teclar;

// The control bound to the column.
inline QWidget& Campo(QWidget& janela, const std::string& coluna) {
  for (auto* w : janela.findChildren<QWidget*>())
    if (auto* c = dynamic_cast<app::kit::IControleDados*>(w); c != nullptr && c->CampoNome() == QString::fromStdString(coluna))
      return *w;
  throw std::runtime_error("no field for column " + coluna);
}

// Types into the column's field and leaves it, as Tab does.
inline void Preencher(QWidget& janela, const std::string& coluna, const QString& texto) {
  auto& c = Campo(janela, coluna);
  Digitar(c, texto);
  QTest::keyClick(&c, Qt::Key_Tab);
  QApplication::processEvents();
}

// Chooses the item with that text, as a click on the list does.
inline void Escolher(QComboBox& combo, const QString& texto) {
  Focar(combo);
  const int i = combo.findText(texto);
  ASSERT_GE(i, 0) << combo.objectName().toStdString() << " offers no \"" << texto.toStdString() << "\"";
  combo.setCurrentIndex(i);
  emit combo.activated(i);
  QApplication::processEvents();
}

// Chooses the first item whose text starts with the given one.
inline void EscolherComeco(QComboBox& combo, const QString& inicio) {
  for (int i = 0; i < combo.count(); ++i)
    if (combo.itemText(i).startsWith(inicio)) {
      Escolher(combo, combo.itemText(i));
      return;
    }
  ADD_FAILURE() << combo.objectName().toStdString() << " offers nothing starting with \"" << inicio.toStdString() << "\"";
}

// Chooses the lookup's item of that key.
inline void EscolherChave(app::kit::TDBLookupComboBoxC& combo, long long chave) {
  Focar(combo);
  int i = combo.count() - 1;
  while (i >= 0 && combo.itemData(i).toLongLong() != chave) --i;
  ASSERT_GE(i, 0) << combo.objectName().toStdString() << " offers no key " << chave;
  combo.setCurrentIndex(i);
  emit combo.activated(i);
  QApplication::processEvents();
}

// Clicks the radio button of the group with that text.
inline void Marcar(QWidget& grupo, const QString& texto) {
  for (auto* r : grupo.findChildren<QRadioButton*>())
    if (r->text() == texto) {
      Focar(*r);
      r->click();
      QApplication::processEvents();
      return;
    }
  ADD_FAILURE() << grupo.objectName().toStdString() << " has no option \"" << texto.toStdString() << "\"";
}

inline void Clicar(QWidget& janela, const char* botao) {
  auto& b = Filho<QAbstractButton>(janela, botao);
  EXPECT_TRUE(b.isEnabled()) << botao;
  b.click();
}

// Brings the control into view as a clerk does: every tab page holding it is
// clicked, outermost first.
inline void Aba(QWidget& controle) {
  std::vector<std::pair<QTabWidget*, QWidget*>> abas;
  for (QWidget* w = &controle; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
    QWidget* pai = w->parentWidget();
    // A page's parent is the tab widget's inner stack.
    if (pai != nullptr && pai->parentWidget() != nullptr)
      if (auto* t = qobject_cast<QTabWidget*>(pai->parentWidget()); t != nullptr && t->indexOf(w) >= 0)
        abas.emplace_back(t, w);
  }
  for (auto it = abas.rbegin(); it != abas.rend(); ++it) it->first->setCurrentWidget(it->second);
  QApplication::processEvents();
}

}  // namespace e2e
