/*
 * Resolves the program's path and its data folder, from values fixed by the setters or else from
 * the system. One mutex guards both stored paths, and an empty path means nothing is fixed.
 * PastaDeDialogo builds on PastaDados, which falls back to ArquivoPrograma.
 */
#include "platform/files/Pastas.h"

#include <cstdlib>
#include <mutex>

namespace platform::files {
namespace {

std::mutex guarda;
std::filesystem::path programa;
std::filesystem::path dadosFixos;

// Absolute and without "." or ".." steps or a final separator, so that the
// same folder always reads as the same path.
std::filesystem::path Normalizada(const std::filesystem::path& pasta) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(pasta, ec);
  if (ec) p = pasta;
  p = p.lexically_normal();
  // A trailing separator leaves an empty file name: "/a/b/" becomes "/a/b". The root has no
  // relative part and stays "/".
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  return p;
}

}  // namespace

std::filesystem::path ArquivoPrograma() {
  std::lock_guard lock(guarda);
  if (programa.empty()) {
    std::error_code ec;
    // Kept after the first call, until DefinirArquivoPrograma replaces or empties it.
    programa = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) programa = std::filesystem::current_path(ec) / "fretixcte";
  }
  return programa;
}

void DefinirArquivoPrograma(std::filesystem::path caminho) {
  std::lock_guard lock(guarda);
  programa = std::move(caminho);
}

std::filesystem::path PastaDados() {
  {
    // The lock ends with this block because ArquivoPrograma below takes the same mutex, which is
    // not recursive.
    std::lock_guard lock(guarda);
    if (!dadosFixos.empty()) return dadosFixos;
  }
  const char* ambiente = std::getenv("FX_DATA_DIR");
  if (ambiente == nullptr || *ambiente == '\0') return ArquivoPrograma().parent_path();
  return Normalizada(ambiente);
}

void DefinirPastaDados(std::filesystem::path pasta) {
  std::lock_guard lock(guarda);
  dadosFixos = pasta.empty() ? pasta : Normalizada(pasta);
}

std::filesystem::path PastaDeDialogo(const std::filesystem::path& subpasta) {
  const std::filesystem::path pasta = PastaDados() / subpasta;
  std::error_code ec;
  std::filesystem::create_directories(pasta, ec);
  return pasta;
}

}  // namespace platform::files
