/*
 * Saves JSON text under a name stamped with the current time and reads text files back in one
 * uniform form. Grava takes its name from NomeArquivo, which cleans it through NomeSeguro, and
 * puts the file in Pasta. Le opens the path exactly as given, so a name returned by Grava needs
 * the folder put in front first.
 */
#include "framework/ArquivoDatado.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "framework/TFormatSettings.h"
#include "framework/Utf8.h"
#include "platform/files/Pastas.h"
#include "platform/types/TDateTime.h"

namespace vx {
namespace {

// Starts at 2 to pass the byte-order mark; an odd byte at the end is ignored.
std::string DeUtf16(const std::string& b, bool bigEndian) {
  std::string out;
  for (size_t i = 2; i + 1 < b.size(); i += 2) {
    uint32_t u = bigEndian ? (static_cast<uint8_t>(b[i]) << 8 | static_cast<uint8_t>(b[i + 1]))
                           : (static_cast<uint8_t>(b[i + 1]) << 8 | static_cast<uint8_t>(b[i]));
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < b.size()) {
      uint32_t lo = bigEndian ? (static_cast<uint8_t>(b[i + 2]) << 8 | static_cast<uint8_t>(b[i + 3]))
                              : (static_cast<uint8_t>(b[i + 3]) << 8 | static_cast<uint8_t>(b[i + 2]));
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step passes over
        // the low half.
        u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
        i += 2;
      }
    }
    // An unpaired surrogate has no UTF-8 form: it becomes the replacement character.
    if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;
    PoeUtf8(out, u);
  }
  return out;
}

}  // namespace

std::string ArquivoDatado::Pasta() { return platform::files::PastaDados().string(); }

// Works byte by byte, so "../x" becomes "___x" and an accented letter in UTF-8 becomes two
// underscores.
std::string ArquivoDatado::NomeSeguro(const std::string& nome) {
  std::string s;
  for (char c : nome) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    s.push_back(ok ? c : '_');
  }
  return s;
}

std::string ArquivoDatado::NomeArquivo(const std::string& nome, double agora) {
  return NomeSeguro(nome) + "_" + FormatDateTime("dd_mm_yyyy-hh_nn", agora, FormatoRegional()) + ".json";
}

std::string ArquivoDatado::Grava(const std::string& nome, const std::string& json) {
  std::string arquivo = NomeArquivo(nome, TDayCount::Now());
  const std::filesystem::path pasta = Pasta();
  std::error_code ec;
  // The error is not tested here; a folder that could not be made shows up as the failed open
  // below.
  std::filesystem::create_directories(pasta, ec);
  const std::filesystem::path caminho = pasta / arquivo;
  // The name goes down to the minute only, so a second save of the same name within that minute
  // replaces the first.
  std::ofstream out(caminho, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("Cannot create file \"" + caminho.string() + "\"");
  out << json << "\r\n";
  // Buffered data may reach the disk only on close, so the stream is tested after it.
  out.close();
  if (!out) throw std::runtime_error("Cannot write file \"" + caminho.string() + "\"");
  return arquivo;
}

std::string ArquivoDatado::Le(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file \"" + fileName + "\"");
  std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string texto;
  if (b.size() >= 3 && b.compare(0, 3, "\xEF\xBB\xBF") == 0) texto = b.substr(3);
  else if (b.size() >= 2 && b[0] == '\xFF' && b[1] == '\xFE') texto = DeUtf16(b, false);
  else if (b.size() >= 2 && b[0] == '\xFE' && b[1] == '\xFF') texto = DeUtf16(b, true);
  else texto = b;
  std::string out;
  size_t ini = 0;
  while (ini < texto.size()) {
    size_t fim = texto.find_first_of("\r\n", ini);
    if (fim == std::string::npos) fim = texto.size();
    out.append(texto, ini, fim - ini);
    out += "\r\n";
    // CR LF counts as one break; a lone CR or LF also ends a line. Blank lines are kept, "a\nb"
    // gains a final CR LF, and an empty file gives "".
    if (fim < texto.size() && texto[fim] == '\r' && fim + 1 < texto.size() && texto[fim + 1] == '\n') ++fim;
    ini = fim + 1;
  }
  return out;
}

}  // namespace vx
