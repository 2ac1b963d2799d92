#pragma once
// Field rendering shared by the DOM writer and the text generator: one typed
// value to its text, whether it counts as empty, and the working size limits.
// The two writers differ in a few types (see Variante).
#include <string>

#include "dfe/codes/Enumeracoes.h"
#include "dfe/xml/TValorCampo.h"

namespace dfe::campo {

enum class Variante { Dom, Texto };

}  // namespace dfe::campo

namespace dfe {
// Alert of a field whose text held characters XML does not allow (dropped).
inline constexpr const char* kAlertaCaracteresInvalidos = "Caracteres não permitidos em XML foram removidos";
}  // namespace dfe

namespace dfe::campo {

struct Renderizado {
  std::string texto;
  bool vazio = false;
  int minT = 0;
  int maxT = 0;
  // tcEsp whose text is empty or not made of digits only.
  bool conteudoInvalido = false;
};

// Raises EConvertError for a date or time value that does not convert.
Renderizado Renderizar(Variante variante, TZORoTipoCampo tipo, const TValorCampo& valor, int min, int max,
                       int ocorrencias, char decimal, bool suprimirDecimais);

// The size alert of a rendered field ("" when none), with the value as given
// in brackets where due. The text writer flags shortness from one character on.
std::string AlertaTamanho(Variante variante, const Renderizado& r, int ocorrencias, const TValorCampo& valor);

// Decimal places of a decimal type, -1 for any other type.
int CasasDecimais(Variante variante, TZORoTipoCampo tipo);

}  // namespace dfe::campo
