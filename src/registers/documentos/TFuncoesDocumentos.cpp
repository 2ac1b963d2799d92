/*
 * Cleans, validates and formats CPF and CNPJ numbers. The text functions first reduce their input
 * to capitals and digits, and the combined ones then choose the document by its length. Validators
 * return an error message, empty when the number is accepted, and ValidaDocumentoCampo applies
 * them to a dataset field.
 */
#include "registers/documentos/TFuncoesDocumentos.h"

#include "app/shell/TShell.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/fiscal/FormatadorDocumento.h"
#include "platform/fiscal/ValidadorDocumento.h"

namespace registers {

// Letters are kept, so a stray one reaches the validator instead of vanishing: "12.abc-3" gives
// "12ABC3", where SomenteNumeros gives "123".
std::string TFuncoesDocumentos::SomenteLetrasNumerosMaiusculas(std::string_view texto) {
  std::string r;
  for (const char c : texto) {
    if (c >= '0' && c <= '9') r += c;
    else if (c >= 'a' && c <= 'z') r += static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z') r += c;
  }
  return r;
}

std::string TFuncoesDocumentos::SomenteNumeros(std::string_view texto) {
  std::string r;
  for (const char c : texto)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

// Expects cleaned text: "111.222.333-44" has 14 characters as typed but 11 once cleaned, which
// makes it a CPF. Twelve or more count as a CNPJ.
bool TFuncoesDocumentos::EhCNPJ(std::string_view limpo) { return limpo.size() > 11; }

std::string TFuncoesDocumentos::ValidaDocumento(TTipoDocumento tipo, std::string_view documento) {
  if (documento.empty()) return tipo == TTipoDocumento::CPF ? "CPF não informado." : "CNPJ não informado.";
  return tipo == TTipoDocumento::CPF ? platform::fiscal::ValidarCPF(documento) : platform::fiscal::ValidarCNPJ(documento);
}

std::string TFuncoesDocumentos::ValidaCPF(std::string_view texto) {
  return ValidaDocumento(TTipoDocumento::CPF, SomenteLetrasNumerosMaiusculas(texto));
}

std::string TFuncoesDocumentos::ValidaCNPJ(std::string_view texto) {
  return ValidaDocumento(TTipoDocumento::CNPJ, SomenteLetrasNumerosMaiusculas(texto));
}

// Empty text is not longer than 11, so it is reported as "CPF não informado."
std::string TFuncoesDocumentos::ValidaCPFCNPJ(std::string_view texto) {
  return EhCNPJ(SomenteLetrasNumerosMaiusculas(texto)) ? ValidaCNPJ(texto) : ValidaCPF(texto);
}

std::string TFuncoesDocumentos::FormataDocumento(TTipoDocumento, std::string_view documento) {
  // One formatter for the program (the DACTE prints with it too): the length
  // tells the mask, so a wrong length is never padded into a number it is not.
  return platform::fiscal::FormatarCNPJCPF(documento);
}

std::string TFuncoesDocumentos::FormataCPF(std::string_view texto) {
  return FormataDocumento(TTipoDocumento::CPF, SomenteLetrasNumerosMaiusculas(texto));
}

std::string TFuncoesDocumentos::FormataCNPJ(std::string_view texto) {
  return FormataDocumento(TTipoDocumento::CNPJ, SomenteLetrasNumerosMaiusculas(texto));
}

std::string TFuncoesDocumentos::FormataCPFCNPJ(std::string_view texto) {
  return EhCNPJ(SomenteLetrasNumerosMaiusculas(texto)) ? FormataCNPJ(texto) : FormataCPF(texto);
}

// An empty field is refused too. The formatted number is written back only while the dataset is
// being edited; a refused value stays as typed.
bool TFuncoesDocumentos::ValidaDocumentoCampo(platform::dataset::DataField& campo) {
  const std::string texto = campo.AsString();
  const std::string erro = ValidaCPFCNPJ(texto);
  if (!erro.empty()) {
    (void)app::TShell::Alerta().Alerta(erro, app::TTipoAlerta::TAPressioneESC);
    return false;
  }
  if (campo.dataSet().Editing()) campo.SetValue(platform::db::Value(FormataCPFCNPJ(texto)));
  return true;
}

}  // namespace registers
