#pragma once
// The QApplication of a widget test program: created on first use and
// destroyed when the tests end, before the exit handlers (the test library's
// input devices must not outlive it).
#include <gtest/gtest.h>

#include <QApplication>

namespace testsupport {

class AmbienteQt : public ::testing::Environment {
 public:
  void TearDown() override {
    delete aplicacao;
    aplicacao = nullptr;
  }
  QApplication* aplicacao = nullptr;
};

inline QApplication& AplicacaoQt() {
  static AmbienteQt* ambiente = [] {
    auto* a = new AmbienteQt;
    ::testing::AddGlobalTestEnvironment(a);
    return a;
  }();
  if (ambiente->aplicacao == nullptr) {
    static int argc = 1;
    static char nome[] = "fx_widget_test";
    static char* argv[] = {nome, nullptr};
    ambiente->aplicacao = new QApplication(argc, argv);
  }
  return *ambiente->aplicacao;
}

}  // namespace testsupport
