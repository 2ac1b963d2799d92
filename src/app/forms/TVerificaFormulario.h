#pragma once
// The routines that walk a form's controls: binding them to the form's data
// source, the required-field check, the duplicate check, the positioning of a
// lookup after a search and the hints switch. Controls are visited in creation
// order (the kit's controls only).
#include <QString>
#include <string_view>

class QWidget;

namespace app::kit {
class TDBLookupComboBoxC;
class TDataSource;
}  // namespace app::kit

namespace app::forms {

class TVerificaFormulario {
 public:
  // Binds every data-aware control of the form to the source: the edits, then
  // the date edits, the combos, the lookups and the memos.
  static void LigaControles(QWidget& formulario, kit::TDataSource* fonte);
  // False at once, without a message, when the form's "DSTabela" dataset is not
  // inserting or editing. Otherwise the first required control that shows
  // nothing is reported ("<título> Não Informado", or "Verifique Os Campos Em
  // Negrito!" without a caption label), focused, and the answer is false.
  [[nodiscard]] static bool VerificaCamposObrigatorios(QWidget& formulario);
  // True when no control marked for the duplicate check holds a value another
  // row of the table has (same parent when campoPai is given). A lookup takes
  // part with its list's key field. The first duplicate is focused.
  [[nodiscard]] static bool VerificaRegistroExistente(std::string_view tabela, std::string_view campoChave,
                                                      std::string_view campoPai, QWidget& formulario);
  // Writes the chosen key into the lookup and its field (the dataset goes into
  // edit when it is browsing); a key of 0 or less does nothing.
  static void PesquisaPadrao(long long codigo, kit::TDBLookupComboBoxC& combo);
  static void PesquisaPadrao(const QString& codigo, kit::TDBLookupComboBoxC& combo);
  // Switches the form's tooltips (the key names of the buttons) on.
  static void HabilitaHint(QWidget& formulario);
  // Moves the focus off the focused control so that a pending entry reaches its field.
  static void SairDoControle(QWidget& formulario);
};

}  // namespace app::forms
