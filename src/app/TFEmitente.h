#pragma once
// The issuing-company form: edits the company database's one emitente row
// straight on the main connection's TabEmitente (a company without one starts
// a new row). Opened from the main menu and, for a company without an issuing
// company, right after it is activated at login. Enter moves to the next field;
// Confirmar checks the required fields, then the CEP (8 digits), the telephones
// (digits and their mask only) and the state registration against the chosen
// city's state, each failure naming its field and keeping what was typed. The
// city and regime look-ups, their searches and the CPF/CNPJ check belong to
// their registers: the program hands them over at start through the hooks
// below, as it does the main window's commands.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

namespace Ui {
class TFEmitente;
}
namespace app::kit {
class TDataSource;
class TDBEditC;
class TDBLookupComboBoxC;
class TEnterTabC;
}  // namespace app::kit
namespace platform::dataset {
class DataField;
}

namespace app {

class TFEmitente : public QDialog {
  Q_OBJECT
 public:
  explicit TFEmitente(QWidget* parent = nullptr);
  ~TFEmitente() override;

  // Puts TabEmitente into edit (a new row when it is empty), shows the form
  // modally, frees it and trims the working set.
  static void ChamaEmitente();

  // Set by the program at start; an empty one does nothing. Fill the city and
  // the regime combo (each time the form is shown):
  static std::function<void(kit::TDBLookupComboBoxC&)> ListaCidade;
  static std::function<void(kit::TDBLookupComboBoxC&)> ListaRegimeTributario;
  // Open the city and the regime search for the combo's field (their buttons):
  static std::function<void(kit::TDBLookupComboBoxC&)> PesquisaCidade;
  static std::function<void(kit::TDBLookupComboBoxC&)> PesquisaRegimeTributario;
  // Check a CPF/CNPJ field when it is left: false, with the message shown,
  // when invalid; a valid one is written in its mask.
  static std::function<bool(platform::dataset::DataField&)> ValidaDocumentoCampo;

  [[nodiscard]] Ui::TFEmitente& ui() { return *ui_; }
  kit::TDataSource* DSTabEmitente;

  virtual void FormShow();
  virtual void BtnConfirmarClick();
  virtual void BtnCancelarClick();
  virtual void BtnSuporteClick();
  // Phone fields: formatted by their digit count when left.
  void FormataTelefoneAoSair(kit::TDBEditC& controle);
  // CNPJ/CPF fields: checked (and written in their mask) when left.
  void ValidaDocumentoAoSair(kit::TDBEditC& controle);
  // CEP, telephones and state registration; false (after saying which field
  // is wrong and focusing it) when one fails.
  bool VerificaValores();

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* alvo, QEvent* e) override;

 private:
  void Fechar(int resultado);
  // The state of the city chosen in the box; empty when none.
  [[nodiscard]] std::string UFDaCidade() const;
  std::unique_ptr<Ui::TFEmitente> ui_;
  kit::TEnterTabC* enterTab_;
  bool fechando_ = false;
};

}  // namespace app
