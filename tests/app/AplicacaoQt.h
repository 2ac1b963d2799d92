#pragma once
// The QApplication of a widget test program: created on first use and
// destroyed when the tests end, before the exit handlers (the test library's
// input devices must not outlive it). A program that needs the program's own
// application class names it: AplicacaoQt<app::kit::TAplicacao>().
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>

namespace testsupport {

class AmbienteQt : public ::testing::Environment {
 public:
  void TearDown() override {
    delete aplicacao;
    aplicacao = nullptr;
  }
  QApplication* aplicacao = nullptr;
};

inline AmbienteQt& AmbienteDaAplicacao() {
  static AmbienteQt* ambiente = [] {
    auto* a = new AmbienteQt;
    ::testing::AddGlobalTestEnvironment(a);
    return a;
  }();
  return *ambiente;
}

// One application per test program: asking for another class once it exists
// is a fault of the test program, which the cast reports.
template <class Aplicacao = QApplication>
Aplicacao& AplicacaoQt() {
  AmbienteQt& ambiente = AmbienteDaAplicacao();
  // One made by another helper of the program (Qt allows one) is used, not owned.
  if (ambiente.aplicacao == nullptr && QCoreApplication::instance() != nullptr)
    return dynamic_cast<Aplicacao&>(*QCoreApplication::instance());
  if (ambiente.aplicacao == nullptr) {
    static int argc = 1;
    static char nome[] = "fx_widget_test";
    static char* argv[] = {nome, nullptr};
    ambiente.aplicacao = new Aplicacao(argc, argv);
    // As the program does right after its application object: Qt set the whole C
    // locale from the environment (pt_BR.UTF-8 by default in the tests).
    std::setlocale(LC_NUMERIC, "C");
  }
  return dynamic_cast<Aplicacao&>(*ambiente.aplicacao);
}

}  // namespace testsupport
