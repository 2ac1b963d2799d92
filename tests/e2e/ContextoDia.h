#pragma once
// What the steps of an office's first day share: the program's main window,
// its data folder, the local peers and what the earlier steps left for the
// later ones. The steps drive the windows only; they read the database and the
// data folder to check what a clerk's work left there.
#include <QApplication>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace fxtest {
class SmtpPeer;
}

namespace e2e {

class Balcao;

struct ContextoDia {
  QWidget* principal = nullptr;            // the main window, shown
  Balcao* balcao = nullptr;                // the clerk who meets the program's windows
  std::filesystem::path pastaDados;        // FX_DATA_DIR of the run
  std::filesystem::path pastaFotos;        // the PNGs of the run's windows
  fxtest::SmtpPeer* smtp = nullptr;   // the local mail peer
  // The first CT-e, authorised; its taker and recipient.
  int32_t codcte = 0;
  int32_t numerocte = 0;
  std::string chave;
  std::string cnpjTomador;
  std::string nomeTomador;
  std::string emailTomador;
};

// A PNG of the window, named after the step, in the run's folder.
inline void Foto(const ContextoDia& dia, QWidget& w, const std::string& nome) {
  std::filesystem::create_directories(dia.pastaFotos);
  QApplication::processEvents();
  ASSERT_TRUE(w.grab().save(QString::fromStdString((dia.pastaFotos / (nome + ".png")).string()), "PNG"));
}

}  // namespace e2e
