#pragma once
// Administrator (or user) authorisation: a user chosen from the active users
// and that user's password, checked by the users service (hashed passwords).
// A granted authorisation is recorded in operacaoadm with the form, the
// operation and the authorising user.
#include <QDialog>
#include <memory>
#include <string_view>

namespace Ui {
class TFADM;
}

namespace app::kit {

class TFADM : public QDialog {
  Q_OBJECT
 public:
  // quem: 0 administrators, 1 any user.
  TFADM(int quem, QWidget* parent = nullptr);
  ~TFADM() override;

  // True when an active user of the allowed kind gave the right password; the
  // user's code is then the main connection's CodFuncionarioLiberacao.
  static bool SolicitaSenhaADM(int quem, std::string_view operacao, std::string_view formulario);
  // One operacaoadm row with the current date and time.
  static void RegistraOperacao(std::string_view formulario, std::string_view operacao, int codusuario);

  [[nodiscard]] Ui::TFADM& ui() { return *ui_; }

 private:
  std::unique_ptr<Ui::TFADM> ui_;
};

}  // namespace app::kit
