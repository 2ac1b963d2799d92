#pragma once
// The error log in the data folder (TShell::PastaDados): the program's file
// name with ".log" for its extension, one framed entry per error, rotated to
// "<log>.1" when it has grown to 20 MiB (one old generation), screenshots in
// the data folder's "LOG" folder.
//
//   ----------------------------------------------------------------------
//   Data / Hora : 14/12/2026 18:59:00
//   Modulo      : Cidade                    (only when not blank)
//   Tabela      : cidade                    (only when not blank)
//   Função      : ChamaLista                (only when not blank)
//   Foto        : /.../LOG/Cidade_14-12-2026_18-59-00.bmp   (screenshot saved)
//   Erro        : the message, unchanged
//   ----------------------------------------------------------------------
//
// Lines end with CR LF; the text is UTF-8. A log that cannot be written (a
// full disk, a file that cannot be opened) never throws: one short line goes
// to standard error, and a message asked to be shown is shown all the same.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace app {

class TLogErro {
 public:
  static constexpr std::uintmax_t kTamanhoRotacao = 20'971'520;

  static void GravaLog(std::string_view modulo, std::string_view tabela, std::string_view funcao, std::string_view erro,
                       bool mostrar, bool foto);
  // Empty module and table, not shown.
  static void GravaLog(std::string_view funcao, std::string_view erro, bool foto);
  static void GravaLog(std::string_view funcao, std::string_view erro, bool mostrar, bool foto);
  // The error's own text to the log; shown as the clerk should read it
  // (TErroBanco::Texto: a lost connection or a row another station changed
  // in Portuguese, with what to do).
  static void GravaLog(std::string_view modulo, std::string_view tabela, std::string_view funcao,
                       const std::exception& erro, bool mostrar, bool foto);
  static void GravaLog(std::string_view funcao, const std::exception& erro, bool mostrar, bool foto);

  [[nodiscard]] static std::filesystem::path ArquivoLog();
  [[nodiscard]] static std::filesystem::path PastaFotos();

 private:
  // The entry appended to the log; throws what kept it from being written.
  static void Gravar(std::string_view modulo, std::string_view tabela, std::string_view funcao, std::string_view erro,
                     bool foto);
  // The short line on standard error for an entry that was not written.
  static void Avisar(const char* motivo) noexcept;
};

}  // namespace app
