/*
 * Reads samples, writes temporary files and makes small edits to XML held as plain text. The
 * folders come from FX_ macros set by the build, and the edits are string searches, not parsing.
 */
#pragma once
// Helpers of the signing and validation tests.
#include <fstream>
#include <string>

#include "TestPki.h"

namespace fxtest {

inline std::string Amostra(const std::string& nome) {
  return ReadFileBytes(std::string(FX_SHARED_DIR) + "/samples/cte/" + nome);
}

// Schemas as the build places them beside the program.
inline std::string PastaSchemas() { return std::string(FX_PROGRAM_DIR) + "/Schemas/CTe/"; }

// The temporary stream closes at the end of its statement, so the content is written out before
// the path is returned. A repeated name overwrites the earlier file.
inline std::string Gravar(const std::string& nome, const std::string& conteudo) {
  const std::string caminho = std::string(FX_TEST_TMP) + "/" + nome;
  std::ofstream(caminho, std::ios::binary) << conteudo;
  return caminho;
}

inline std::string TrocarPrimeira(std::string s, const std::string& de, const std::string& para) {
  const size_t p = s.find(de);
  if (p != std::string::npos) s.replace(p, de.size(), para);
  return s;
}

// Matches only a tag written without attributes and gives "" when it is absent. The 2 counts the
// angle brackets: for "<a>x y</a>" the text starts at 3, is 6-0-1-2 = 3 long, and comes back as
// "xy".
inline std::string ConteudoTag(const std::string& s, const std::string& tag) {
  const size_t a = s.find("<" + tag + ">");
  if (a == std::string::npos) return "";
  const size_t b = s.find("</" + tag + ">", a);
  std::string r = s.substr(a + tag.size() + 2, b - a - tag.size() - 2);
  std::string semBrancos;
  for (char c : r)
    if (c != '\n' && c != '\r' && c != ' ') semBrancos += c;
  return semBrancos;
}

}  // namespace fxtest
