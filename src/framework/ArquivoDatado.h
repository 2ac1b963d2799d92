#pragma once
// The dated JSON files that entities and lists are saved to, in the program's
// data folder (platform/files/Pastas.h), never in the build or install tree.
#include <string>

namespace vx {

class ArquivoDatado {
 public:
  // The folder the files go to: the program's data folder.
  static std::string Pasta();
  // The caller's name reduced to letters, digits, "_" and "-" (others become "_"),
  // so that it cannot leave the folder or form a hidden or odd file name.
  static std::string NomeSeguro(const std::string& nome);
  // "<safe name>_dd_mm_yyyy-hh_nn.json" for the local time `agora` (a day count).
  static std::string NomeArquivo(const std::string& nome, double agora);
  // Writes the JSON as one UTF-8 line ending in CR LF; returns the file name
  // without folder. Throws std::runtime_error when the file cannot be written.
  static std::string Grava(const std::string& nome, const std::string& json);
  // Whole text of a file (UTF-8; a UTF-8 byte-order mark is dropped and UTF-16
  // with its mark is converted), lines joined again with CR LF after each.
  static std::string Le(const std::string& fileName);
};

}  // namespace vx
