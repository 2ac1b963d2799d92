/*
 * Appends error entries to a text log in the data folder, with an optional screenshot, and can
 * show the error to the user. The GravaLog overloads all end in the one taking module, table,
 * function and text, which calls Gravar to rotate, compose and write. A failure in Gravar is
 * caught there and reduced to a line on standard error, so recording an error does not replace it
 * with another.
 */
#include "app/shell/TLogErro.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "app/shell/TErroBanco.h"
#include "app/shell/TRelogio.h"
#include "app/shell/TShell.h"
#include "app/shell/TUteis.h"

namespace app {
namespace {

const std::string kTraco(70, '-');

// Decides which optional lines an entry leaves out; blanks alone count as nothing.
bool Branco(std::string_view s) { return TUteis::Trim(s).empty(); }

// 14/12/2026 18:59:00 -> 14-12-2026_18-59-00
std::string Carimbo(const std::string& dataHora) {
  // Slashes would split the file name into folders, so they are replaced along with colons and
  // spaces.
  std::string s = dataHora;
  for (char& c : s) {
    if (c == '/' || c == ':') c = '-';
    else if (c == ' ') c = '_';
  }
  return s;
}

// Keeps one older log: app.log becomes app.log.1 and the previous app.log.1 is lost. The size is
// tested before an entry is written, so the file can pass the limit by that entry.
void Rotacionar(const std::filesystem::path& log) {
  std::error_code ec;
  const auto tamanho = std::filesystem::file_size(log, ec);
  // A log that does not exist yet also ends here, since its size cannot be read.
  if (ec || tamanho < TLogErro::kTamanhoRotacao) return;
  auto velho = log;
  velho += ".1";
  std::filesystem::remove(velho, ec);
  std::filesystem::rename(log, velho, ec);  // errors of the rotation are ignored
}

}  // namespace

std::filesystem::path TLogErro::ArquivoLog() {
  // Follows the program's file name: app or app.exe both give app.log.
  auto nome = TShell::ArquivoPrograma().filename();
  nome.replace_extension(".log");
  return TShell::PastaDados() / nome;
}

std::filesystem::path TLogErro::PastaFotos() { return TShell::PastaDados() / "LOG"; }

void TLogErro::GravaLog(std::string_view funcao, std::string_view erro, bool foto) {
  GravaLog({}, {}, funcao, erro, false, foto);
}

void TLogErro::GravaLog(std::string_view funcao, std::string_view erro, bool mostrar, bool foto) {
  GravaLog({}, {}, funcao, erro, mostrar, foto);
}

// The file gets the raw what() text while the user sees the wording of TErroBanco.
void TLogErro::GravaLog(std::string_view modulo, std::string_view tabela, std::string_view funcao,
                        const std::exception& erro, bool mostrar, bool foto) {
  // Passes false for mostrar because the message is shown below; passing it on would show the
  // error twice.
  GravaLog(modulo, tabela, funcao, erro.what(), false, foto);
  if (mostrar) (void)TShell::Alerta().Alerta(TErroBanco::Texto(erro), TTipoAlerta::TAPressioneESC);
}

void TLogErro::GravaLog(std::string_view funcao, const std::exception& erro, bool mostrar, bool foto) {
  GravaLog({}, {}, funcao, erro, mostrar, foto);
}

void TLogErro::GravaLog(std::string_view modulo, std::string_view tabela, std::string_view funcao, std::string_view erro,
                        bool mostrar, bool foto) {
  // The log only records: a disk that is full, a log file that cannot be
  // opened or written, never turns into an error of its own that would hide
  // the one being recorded. Standard error gets one short line instead.
  try {
    Gravar(modulo, tabela, funcao, erro, foto);
  } catch (const std::exception& e) {
    Avisar(e.what());
  } catch (...) {
    Avisar("erro desconhecido");
  }
  // Stands after the handlers, so the user sees the error even when it could not be logged.
  if (mostrar) (void)TShell::Alerta().Alerta(erro, TTipoAlerta::TAPressioneESC);
}

void TLogErro::Gravar(std::string_view modulo, std::string_view tabela, std::string_view funcao, std::string_view erro,
                      bool foto) {
  const auto log = ArquivoLog();
  Rotacionar(log);
  std::error_code ec;
  // The photo folder lies inside the data folder, so this creates both when needed, even for an
  // entry without a photo. A failure is not reported here; if it leaves the log without a folder,
  // opening the file fails below.
  std::filesystem::create_directories(PastaFotos(), ec);

  const std::string agora = TUteis::DataHoraTexto(TRelogio::Agora());
  // The whole entry is gathered in memory first and then handed to the file in one write.
  std::string texto;
  auto linha = [&texto](std::string_view rotulo, std::string_view valor) {
    texto += rotulo;
    texto += valor;
    texto += "\r\n";
  };
  linha(kTraco, "");
  linha("Data / Hora : ", agora);
  if (!Branco(modulo)) linha("Modulo      : ", modulo);
  if (!Branco(tabela)) linha("Tabela      : ", tabela);
  if (!Branco(funcao)) linha("Função      : ", funcao);
  if (foto) {
    try {
      // The stamp goes down to the second, so two photos of one module within the same second
      // share a name.
      const auto arquivo = PastaFotos() / (TUteis::NomeArquivoSeguro(std::string(modulo)) + "_" + Carimbo(agora) + ".bmp");
      // Taken before the entry is written so that its path can be part of it, and named only when
      // saving succeeded.
      if (TShell::Alerta().SalvarFoto(arquivo.string())) linha("Foto        : ", arquivo.string());
    } catch (...) {
      // A screenshot that fails leaves its line out; the entry is still written.
    }
  }
  linha("Erro        : ", erro);
  linha(kTraco, "");

  // Streams do not say why they failed, so errno is cleared to make a later value belong to this
  // write; when none is set, EIO stands in.
  errno = 0;
  // Binary mode leaves the CR LF endings as composed. A failed open needs no test of its own: the
  // write then does nothing and the check after the flush throws.
  std::ofstream out(log, std::ios::binary | std::ios::app);
  out.write(texto.data(), static_cast<std::streamsize>(texto.size()));
  // Pushes the buffered text out now, so that a full disk shows in the check below.
  out.flush();
  if (!out)
    throw std::filesystem::filesystem_error("cannot write the error log", log,
                                            std::error_code(errno != 0 ? errno : EIO, std::generic_category()));
  out.close();
  if (out.fail())
    throw std::filesystem::filesystem_error("cannot write the error log", log,
                                            std::error_code(errno != 0 ? errno : EIO, std::generic_category()));
}

// Needs a null-terminated motivo. Results of the writes are dropped, since nothing is left to
// report a failure to.
void TLogErro::Avisar(const char* motivo) noexcept {
  // One line, written straight to the descriptor: no stream state, nothing
  // allocated that could fail in turn.
  static constexpr char kInicio[] = "fretixcte: o log de erros não pôde ser gravado: ";
  (void)!::write(STDERR_FILENO, kInicio, sizeof kInicio - 1);
  (void)!::write(STDERR_FILENO, motivo, std::strlen(motivo));
  (void)!::write(STDERR_FILENO, "\n", 1);
}

}  // namespace app
