#pragma once
// Options of the text XML generator (TGerador).
#include <string>

namespace dfe {

class TGeradorOpcoes {
 public:
  char DecimalChar = '.';
  bool SomenteValidar = false;
  bool IdentarXML = false;
  bool RetirarEspacos = true;
  bool RetirarAcentos = true;
  int TamanhoIdentacao = 3;
  bool SuprimirDecimais = false;
  // An empty mandatory field as <tag/> rather than <tag></tag>.
  bool TagVaziaNoFormatoResumido = true;
  std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
  // Replaces each line break of field text; empty, so line breaks are dropped.
  std::string QuebraLinha;
  // Current indentation level, moved by the generator's groups.
  int NivelIdentacao = 0;
};

}  // namespace dfe
