#pragma once
// Options of the typed field writer. Concrete writers derive their own option
// classes from this one; the document component copies its configured alert
// template and text settings in before each document.
#include <string>

namespace dfe {

class TZORoXmlWriterOptions {
 public:
  virtual ~TZORoXmlWriterOptions() = default;

  char DecimalChar = '.';
  // Check and collect alerts only: no element is built.
  bool SomenteValidar = false;
  bool RetirarEspacos = true;
  bool RetirarAcentos = true;
  // Kept for the concrete writers and their configuration; the base ignores it.
  bool IdentarXML = false;
  // Integral decimal values written without decimals (15 for 15.00).
  bool SuprimirDecimais = false;
  std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
  // Replaces each line break of prepared field text.
  std::string QuebraLinha = ";";
};

}  // namespace dfe
