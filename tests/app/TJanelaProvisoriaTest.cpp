// The start window and the program's start, under the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <array>
#include <cstdio>
#include <memory>

#include "AplicacaoQt.h"
#include "DbTestSuite.h"
#include "app/TEmpresaConectada.h"
#include "app/TJanelaProvisoria.h"

namespace {

// One application object for the whole program: both test files of this
// program need one, and a second one, or one destroyed among the exit
// handlers, brings the program down when it ends.
QApplication& Application() { return testsupport::AplicacaoQt(); }

struct ProgramRun {
  int status;
  std::string output;
};

// Runs the program with extra environment and returns its status and output.
ProgramRun RunProgram(const std::string& environment) {
  const std::string command = environment + " QT_QPA_PLATFORM=offscreen '" FX_APP_EXE "' --smoke 2>&1";
  std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
  std::string output;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) output += buffer.data();
  const int status = pclose(pipe.release());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class ProgramStartTest : public testsupport::DbTestSuite {};

}  // namespace

TEST(TJanelaProvisoriaTest, ShowsTitleAndCompanyDatabase) {
  Application();
  app::TJanelaProvisoria janela({"fretix", "127.0.0.1:5432"});
  janela.show();
  EXPECT_EQ(janela.windowTitle(), "FretixCTe");
  ASSERT_EQ(janela.lista()->count(), 1);
  EXPECT_EQ(janela.lista()->item(0)->text(), "fretix");
}

TEST_F(ProgramStartTest, ReadsTheCompanyOfTheConnection) {
  const auto empresa = app::TEmpresaConectada::Ler(conn());
  EXPECT_EQ(empresa.banco.toStdString(), database().name());
  EXPECT_EQ(empresa.servidor.toStdString(), conn().host() + ":" + std::to_string(conn().port()));
}

TEST_F(ProgramStartTest, ProgramActivatesThePreselectedCompanyDatabase) {
  const ProgramRun run = RunProgram("PGDATABASE='" + database().name() + "'");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Fretix CT-e: " + database().name()), std::string::npos) << run.output;
}

TEST_F(ProgramStartTest, ProgramWithoutServerSaysWhereItFailed) {
  const ProgramRun run = RunProgram("PGHOST=127.0.0.1 PGPORT=1 PGDATABASE='" + database().name() + "'");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("127.0.0.1:1"), std::string::npos) << run.output;
}
