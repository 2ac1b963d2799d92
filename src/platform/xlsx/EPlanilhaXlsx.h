#pragma once
// Root of the errors of the spreadsheet writer: the file that could not be
// written and why. The writer checks nothing of what it is given; only the
// file system and the archive fail.
#include <stdexcept>
#include <string>

namespace platform::xlsx {

class EPlanilhaXlsx : public std::runtime_error {
 public:
  EPlanilhaXlsx(const std::string& arquivo, const std::string& mensagem)
      : std::runtime_error(mensagem), FArquivo(arquivo) {}
  [[nodiscard]] const std::string& Arquivo() const { return FArquivo; }

 private:
  std::string FArquivo;
};

}  // namespace platform::xlsx
