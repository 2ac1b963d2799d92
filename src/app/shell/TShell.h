#pragma once
// What every service of the shell shares: the alert interface that reaches the
// user and the program's own file (its folder holds arquivo.ini, the error log,
// the LOG and BACKUP folders). Set once at start-up; tests point them at their
// own recorder and temporary folder.
#include <filesystem>

#include "app/shell/IAlerta.h"

namespace app {

class TShell {
 public:
  // The alert interface in use; a silent one until DefinirAlerta.
  [[nodiscard]] static IAlerta& Alerta();
  static void DefinirAlerta(IAlerta* alerta);

  // The executable's path (from /proc/self/exe) unless set.
  [[nodiscard]] static std::filesystem::path ArquivoPrograma();
  [[nodiscard]] static std::filesystem::path PastaPrograma() { return ArquivoPrograma().parent_path(); }
  static void DefinirArquivoPrograma(std::filesystem::path caminho);
};

}  // namespace app
