#pragma once
// Cleaning, validating and formatting the two taxpayer numbers: the CPF of a
// person (11 digits) and the CNPJ of a company (14 characters, letters allowed
// in the first 12). The check digits and the masks are the fiscal platform's;
// this unit decides which of the two a text is and validates a field when an
// edit form's CPF/CNPJ control is left.
#include <string>
#include <string_view>

namespace platform::dataset {
class DataField;
}

namespace registers {

enum class TTipoDocumento { CPF, CNPJ };

class TFuncoesDocumentos {
 public:
  // The ASCII letters and digits of texto, in order, letters upper-cased.
  [[nodiscard]] static std::string SomenteLetrasNumerosMaiusculas(std::string_view texto);
  // The digits of texto, in order.
  [[nodiscard]] static std::string SomenteNumeros(std::string_view texto);
  // A cleaned text longer than 11 characters is a CNPJ.
  [[nodiscard]] static bool EhCNPJ(std::string_view limpo);
  // Empty when valid, else the validator's message.
  [[nodiscard]] static std::string ValidaDocumento(TTipoDocumento tipo, std::string_view documento);
  // The cleaned text validated as a CPF / as a CNPJ / as what its length says.
  [[nodiscard]] static std::string ValidaCPF(std::string_view texto);
  [[nodiscard]] static std::string ValidaCNPJ(std::string_view texto);
  [[nodiscard]] static std::string ValidaCPFCNPJ(std::string_view texto);
  // In the CPF mask (11 digits) or the CNPJ mask (14 letters and digits, letters
  // upper-cased); any other length stands as it is. No validation.
  [[nodiscard]] static std::string FormataDocumento(TTipoDocumento tipo, std::string_view documento);
  [[nodiscard]] static std::string FormataCPF(std::string_view texto);
  [[nodiscard]] static std::string FormataCNPJ(std::string_view texto);
  [[nodiscard]] static std::string FormataCPFCNPJ(std::string_view texto);
  // Validates the field's text: an invalid one shows the message (the field
  // keeps what was typed) and answers false; a valid one is rewritten in its
  // mask while the dataset is inserting or editing.
  static bool ValidaDocumentoCampo(platform::dataset::DataField& campo);
};

}  // namespace registers
