#pragma once
// What the kit's window tests share: a picture of a window in the kit's test
// folder, a window shown and made the active one, a named edit, the focused
// widget's name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QWidget>
#include <QtTest/QTest>
#include <filesystem>
#include <string>

namespace kitteste {

inline void Foto(QWidget& w, const std::string& nome) {
  const auto pasta = std::filesystem::path(FX_TEST_TMP) / "kit";
  std::filesystem::create_directories(pasta);
  QApplication::processEvents();
  ASSERT_TRUE(w.grab().save(QString::fromStdString((pasta / (nome + ".png")).string()), "PNG"));
}

// Shows a window and waits until it is the active one (focus and keys reach it).
inline void Mostrar(QWidget& janela) {
  janela.show();
  janela.activateWindow();
  QApplication::setActiveWindow(&janela);
  (void)QTest::qWaitForWindowActive(&janela);
}

// A named edit added to the layout.
inline QLineEdit* Edit(QLayout& l, const char* nome) {
  auto* e = new QLineEdit;
  e->setObjectName(nome);
  l.addWidget(e);
  return e;
}

// The name of the focused widget.
inline std::string Focado() {
  QWidget* f = QApplication::focusWidget();
  return f == nullptr ? "(nada)" : f->objectName().toStdString();
}

}  // namespace kitteste
