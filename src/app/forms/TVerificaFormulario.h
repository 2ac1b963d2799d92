#pragma once
// The routines that walk a form's controls: the required-field check, the
// duplicate check, the positioning of a lookup after a search and the hints
// switch. Controls are visited in creation order (the kit's controls only).
#include <QString>
#include <string>
#include <string_view>

class QWidget;

namespace app::kit {
class TDBLookupComboBoxC;
}

namespace app::forms {

class TVerificaFormulario {
 public:
  // False at once, without a message, when the form's "DSTabela" dataset is not
  // inserting or editing. Otherwise the first required control that shows
  // nothing is reported ("<título> Não Informado", or "Verifique Os Campos Em
  // Negrito!" without a caption label), focused, and the answer is false.
  [[nodiscard]] static bool VerificaCamposObrigatorios(QWidget& formulario);
  // Writes to its field the text of every edit that shows something else (a
  // text the field refused when the edit was left stays shown, to be
  // corrected); false at the first the field refuses again (the message said
  // why), which takes the focus. A save runs this first, so a refused text is
  // never taken for a filled field.
  [[nodiscard]] static bool GravaTextosDigitados(QWidget& formulario);
  // True when no control marked for the duplicate check holds a value another
  // row of the table has (same parent when campoPai is given; a control's
  // "_04VerificaDuplicadoPor" names another field the row must share instead).
  // A lookup takes part with its list's key field. The first duplicate is focused.
  [[nodiscard]] static bool VerificaRegistroExistente(std::string_view tabela, std::string_view campoChave,
                                                      std::string_view campoPai, QWidget& formulario);
  // The same check as a step inside the save's transaction: each value is
  // first locked (TFuncoesFormulario::TravarValor), so another station saving
  // the same value at the same moment is waited for and its row seen, and two
  // rows of one value are never both written. Shows nothing (a message must not
  // be read while the lock is held): the first duplicate's message, "" when
  // none, and its control. Database errors are thrown.
  [[nodiscard]] static std::string RegistroDuplicadoNaGravacao(std::string_view tabela, std::string_view campoChave,
                                                               std::string_view campoPai, QWidget& formulario,
                                                               QWidget*& controle);
  // Focuses a control of the form when it can take the focus (enabled, shown).
  static void FocarControle(QWidget* controle);
  // Writes the chosen key into the lookup and its field (the dataset goes into
  // edit when it is browsing); a key of 0 or less does nothing.
  static void PesquisaPadrao(long long codigo, kit::TDBLookupComboBoxC& combo);
  static void PesquisaPadrao(const QString& codigo, kit::TDBLookupComboBoxC& combo);
  // Switches the form's tooltips (the key names of the buttons) on.
  static void HabilitaHint(QWidget& formulario);
  // Moves the focus off the focused control so that a pending entry reaches its field.
  static void SairDoControle(QWidget& formulario);
  // Moves the focus off the focused control dropping what was typed in it (the
  // control shows its field again): the way out of a cancelled edit, which no text
  // the field refuses can block.
  static void AbandonarControle(QWidget& formulario);
};

}  // namespace app::forms
