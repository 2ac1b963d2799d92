#pragma once
// Small text, date and field helpers the modules share.
#include <string>
#include <string_view>
#include <vector>

#include "platform/types/TDateTime.h"

namespace platform::dataset {
class DataField;
}

namespace app {

class TUteis {
 public:
  [[nodiscard]] static std::string Trim(std::string_view s);
  // "dd/mm/yyyy hh:mm:ss" and "dd/mm/yyyy", whatever the machine's locale.
  [[nodiscard]] static std::string DataHoraTexto(vx::TDateTime momento);
  [[nodiscard]] static std::string DataTexto(vx::TDate data);

  // True when some element equals the value exactly (case-sensitive).
  [[nodiscard]] static bool ContemString(std::string_view valor, const std::vector<std::string>& lista);
  // True for a real calendar date written day, month, year: "15/08/2024",
  // "15082024", or six digits read as 19yy ("010125" is 01/01/1925). The empty
  // mask "  /  /    " is false.
  [[nodiscard]] static bool ValidaData(std::string_view texto);
  // Splits at any of the separator characters; empty pieces kept.
  [[nodiscard]] static std::vector<std::string> ListaString(std::string_view texto, std::string_view separadores);

  // The text without ".", " ", ",", "-", "/", "(" and ")".
  [[nodiscard]] static std::string RemoveMascara(std::string_view texto);
  // Lays out the phone number in the field ("(11)3456-7890", "(  )98765-4321",
  // ...) when its dataset is editing or inserting and the digits count 8 to 11;
  // otherwise leaves the field as it is.
  static void FormataTelefone(platform::dataset::DataField& campo);
  // Plain ASCII: accented Latin letters lose their accents, any other non-ASCII
  // character becomes "?" ("Conceição" -> "Conceicao").
  [[nodiscard]] static std::string RemoveAcentos(std::string_view texto);
  // Shortest text of the number with "." as decimal separator (1.5 -> "1.5", 2 -> "2").
  [[nodiscard]] static std::string FormataFloatSQL(double valor);
  // A name safe for a file of the program's folders: blanks become "_", accents
  // are dropped, anything but letters, digits, "_" and "-" is left out; never
  // empty ("arquivo").
  [[nodiscard]] static std::string NomeArquivoSeguro(std::string_view texto);
};

}  // namespace app
