#pragma once
// The two places of the running program. Its own folder (the executable's)
// holds what it only reads: schemas, the services table, the updater's key.
// The data folder holds everything the program or its user writes or edits:
// settings, logs, backups, documents. It is the folder named by the
// environment variable FX_DATA_DIR (relative to the working folder) when set,
// else the executable's folder, so that a program started beside its files
// keeps working as it always did; deleting a build never deletes user files
// when FX_DATA_DIR points outside it.
//
// The application shell's TShell::PastaDados is the function the program's
// modules use; the layers below the shell (entity files, fiscal documents,
// PDFs) take the same folder from here.
#include <filesystem>

namespace platform::files {

// The executable's path (from /proc/self/exe) unless set.
[[nodiscard]] std::filesystem::path ArquivoPrograma();
// Tests and tools place the program elsewhere; an empty path goes back to the real one.
void DefinirArquivoPrograma(std::filesystem::path caminho);

// The data folder, absolute: the one set by DefinirPastaDados, else
// FX_DATA_DIR, else the executable's folder. It may not exist yet.
[[nodiscard]] std::filesystem::path PastaDados();
// Tests fix the data folder; an empty path goes back to FX_DATA_DIR.
void DefinirPastaDados(std::filesystem::path pasta);

// Where a file dialog for one kind of file starts: that kind's subfolder of
// the data folder ("pdf", "Docs", "Boleto", ...), made when missing. Never the
// data folder itself, which beside the user's files holds the state folder's
// database (pg/). The path is returned even when it could not be made.
[[nodiscard]] std::filesystem::path PastaDeDialogo(const std::filesystem::path& subpasta);

}  // namespace platform::files
