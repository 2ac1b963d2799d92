#pragma once
// Start-up of the data folder (TShell::PastaDados): created when missing and
// proved writable (a probe file is written and removed), so that a folder the
// program cannot write stops the start with a message naming it, instead of a
// backup or a log that fails later. What an earlier run left beside the
// executable (settings, the error log, screenshots, backups, documents) moves
// into the data folder once, and each move is written to the error log; a name
// that the data folder already holds is left where it is.
#include <string>
#include <vector>

namespace app {

class TPastaDados {
 public:
  // Everything the program creates from here on is its user's only (folders
  // 0700, files 0600): the data folder holds password hashes, encrypted
  // secrets, dumps and fiscal documents. Files made earlier keep their mode.
  static void ArquivosPrivados();
  // What moves from the executable's folder: arquivo.ini, configcte.ini, the
  // user's services table ZORoCTeServicos.ini, the error log and its old
  // generation, LOG, BACKUP, Docs and pdf.
  [[nodiscard]] static std::vector<std::string> NomesMovidos();
  // The settings of the data folder that steer where documents go and whom
  // the program trusts: arquivo.ini, configcte.ini, confignfe.ini and the
  // user's services table ZORoCTeServicos.ini.
  [[nodiscard]] static std::vector<std::string> NomesConfiaveis();
  // Makes the files private (ArquivosPrivados) first. Throws
  // std::runtime_error "Não é possível gravar na pasta de dados
  // <folder>: <reason>" when the folder cannot be created or written, and
  // "Pasta de dados <folder> recusada: <reason> ..." (or "Arquivo <file>
  // recusado: ...") with the chmod that fixes it when another account could
  // change the folder, a folder above it or one of NomesConfiaveis() there
  // (the check of code, platform/files/ArquivoConfiavel). Returns
  // one line per file moved, "<from> -> <to>", or per file that could not be
  // moved, saying why; each line is also in the error log.
  static std::vector<std::string> Preparar();
};

}  // namespace app
