#pragma once
// What every service of the shell shares: the alert interface that reaches the
// user, the program's own file and folder, and the data folder. Set once at
// start-up; tests point them at their own recorder and temporary folders.
//
// Two folders, never mixed:
// - PastaPrograma, the executable's folder: what the program only reads
//   (Schemas, Recursos/ZORoCTeServicos.ini, atualizacao.pem) and the updater
//   that updates it.
// - PastaDados, the data folder: everything the program or its user writes or
//   edits. Today: arquivo.ini, configcte.ini, fretixcte.log (and .log.1), the
//   LOG folder of screenshots, BACKUP, the dated entity files, and the default
//   folders of the fiscal documents (Docs) and their PDFs (pdf). Every module
//   that writes a file (CT-e and event XML, PDFs, exports, remittance files)
//   places it here, in a subfolder of its own through SubpastaDados; a path
//   built beside the executable for a written file is a fault.
//   The data folder is FX_DATA_DIR when set (scripts/run sets it to its state
//   folder), else the executable's folder. TPastaDados prepares it at start-up.
#include <filesystem>
#include <string>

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

  // The data folder (see above), absolute; it may not exist yet.
  [[nodiscard]] static std::filesystem::path PastaDados();
  // Tests fix the data folder; an empty path goes back to FX_DATA_DIR or the
  // executable's folder.
  static void DefinirPastaDados(std::filesystem::path pasta);
  // The data folder's subfolder `nome` (e.g. "BACKUP", "XML/CTe"), created with
  // its parents when missing. Throws std::runtime_error naming the folder when
  // it cannot be created.
  [[nodiscard]] static std::filesystem::path SubpastaDados(const std::filesystem::path& nome);
  // The settings file arquivo.ini in the data folder.
  [[nodiscard]] static std::filesystem::path ArquivoIni() { return PastaDados() / "arquivo.ini"; }
};

}  // namespace app
