#pragma once
// Names and numbers of remittance files. A bank with a remittance sequence gets
// "REM-" + date and time + "_" + the next number + ".txt" (the date alone for
// Bradesco, whose files are counted per day); a bank without one gets the date and time
// + ".TXT", is numbered 1 and its sequence stays empty.
#include <string>
#include <string_view>

#include "platform/types/TDateTime.h"

namespace platform::boleto {

struct TNomeRemessa {
  std::string nome;
  int numero = 1;
  bool avancaSequencia = false;  // the bank's sequence becomes 'numero'
};

class TArquivoRemessa {
 public:
  // DDMMYYYYHHMMSS + ".TXT".
  [[nodiscard]] static std::string NomePadrao(vx::TDateTime agora);
  // "REM-" + DDMMYYYYHHMMSS (DDMMYYYY for bank 237) + "_" + number + ".txt".
  [[nodiscard]] static std::string Nome(int numeroBanco, vx::TDateTime agora, int numeroRemessa);
  // From the bank's sequence text (the last remittance's number, maybe empty). Raises
  // EBoletoException when it holds anything but a number.
  [[nodiscard]] static TNomeRemessa Escolher(int numeroBanco, std::string_view sequencia, vx::TDateTime agora);
};

}  // namespace platform::boleto
