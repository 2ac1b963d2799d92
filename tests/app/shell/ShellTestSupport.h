#pragma once
// A temporary program folder, which is also the data folder whatever
// FX_DATA_DIR says, and a recording alert for the shell's services; restored
// when the test ends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AlertaGravador.h"
#include "app/shell/TRelogio.h"
#include "app/shell/TShell.h"

namespace testsupport {

class ProgramaTemporario {
 public:
  explicit ProgramaTemporario(const std::string& nome) {
    pasta_ = std::filesystem::path(FX_TEST_TMP) / ("programa-" + nome + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(pasta_);
    std::filesystem::create_directories(pasta_);
    app::TShell::DefinirArquivoPrograma(pasta_ / "fretixcte");
    app::TShell::DefinirPastaDados(pasta_);
    app::TShell::DefinirAlerta(&alerta);
  }
  ~ProgramaTemporario() {
    app::TShell::DefinirAlerta(nullptr);
    app::TShell::DefinirArquivoPrograma({});
    app::TShell::DefinirPastaDados({});
    app::TRelogio::Liberar();
  }
  [[nodiscard]] const std::filesystem::path& pasta() const { return pasta_; }
  [[nodiscard]] std::string LerLog() const {
    std::ifstream in(pasta_ / "fretixcte.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  AlertaGravador alerta;

 private:
  std::filesystem::path pasta_;
};

}  // namespace testsupport
