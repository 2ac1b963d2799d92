#pragma once
// Writing a control's text to its field, shared by the kit's controls: the
// dataset goes into edit first, and a text the field refuses, or one longer
// than the field takes ("<label>: no máximo N caracteres"; never cut to fit),
// is shown to the user (never thrown into the event loop).
#include <QString>

namespace app::kit {

class IControleDados;

class GravacaoCampo {
 public:
  // False when the field refused the text (the alert has said why).
  static bool Texto(IControleDados& controle, const QString& texto);
};

}  // namespace app::kit
