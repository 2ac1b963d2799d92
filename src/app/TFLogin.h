#pragma once
// The login window, the first window of a run: it lets the update check run,
// lists the company databases of the server and, when arquivo.ini holds a user
// and a password, confirms by itself three seconds after it is shown.
// Confirming activates the chosen company (schema update, configuration,
// issuing company), creates the first administrator of an empty database when
// the setting names its password, and checks the user through the password
// check of the shell (user name exact, case-sensitive). A blank user or
// password is refused before the company is opened; after five failed logins in
// a row a try waits thirty seconds (TTentativasLogin). When the server is on
// another machine without a verified certificate the window says so, with the
// sslmode in use.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "app/shell/TTentativasLogin.h"

namespace Ui {
class TFLogin;
}
class QTimer;
namespace platform::dataset {
class MemDataSet;
}
namespace app::kit {
class TDataSource;
class TEnterTabC;
}  // namespace app::kit

namespace app {

struct TConfiguracaoBanco;

class TFLogin : public QDialog {
  Q_OBJECT
 public:
  explicit TFLogin(QWidget* parent = nullptr);
  ~TFLogin() override;

  [[nodiscard]] Ui::TFLogin& ui() { return *ui_; }
  [[nodiscard]] QTimer& Timer1() { return *timer1_; }
  [[nodiscard]] platform::dataset::MemDataSet& QListaEmpresas() { return *listaEmpresas_; }
  // True when the company list could not be read: the program then ends.
  [[nodiscard]] bool ServidorInacessivel() const { return servidorInacessivel_; }
  // The failed tries of this window (tests give it their clock).
  [[nodiscard]] TTentativasLogin& Tentativas() { return tentativas_; }
  // Shows, or hides, the line that says the connection's TLS is not verified.
  void MostrarAvisoTls(const TConfiguracaoBanco& configuracao);

  // The update service's two steps; an empty one is skipped.
  static std::function<bool()> TemAtualizacao;
  static std::function<void()> ExecutarAtualizador;

  std::string usuarioini, senhaini;

  virtual void FormShow();
  virtual void BtnConfirmarClick();
  virtual void BtnCancelarClick();
  virtual void PngBitBtn1Click();
  virtual void Timer1Timer();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  std::unique_ptr<Ui::TFLogin> ui_;
  std::unique_ptr<platform::dataset::MemDataSet> listaEmpresas_;
  kit::TDataSource* dsListaEmpresas_;
  kit::TEnterTabC* enterTab_;
  QTimer* timer1_;
  bool servidorInacessivel_ = false;
  TTentativasLogin tentativas_;
  // Shows a refusal and puts the focus back in campo; limparSenha empties the
  // password alone, so the clerk types it again under the same user.
  void Recusar(const std::string& mensagem, QWidget* campo, bool limparSenha);
};

}  // namespace app
