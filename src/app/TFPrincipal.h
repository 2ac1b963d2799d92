#pragma once
// The main window: a low strip across the top of the desktop with the menu and
// the buttons "Participante", "CT-e" and "Backup", from which every module is
// opened. The caption tells the version, the user, the issuing company and the
// database server. Closing asks first, runs the backup the configuration asks
// for and saves the window's per-user configuration.
//
// Every menu title and entry has its underlined letter (Alt+letter on the bar,
// the letter inside an open menu); F10 and Alt alone reach the bar.
//
// Every menu entry and button runs one command. A module registers its own in
// Comandos() under the entry's object name ("Cidade1", "CFOP1", "BtnCTe", ...);
// an entry whose module is not in the program yet stays disabled.
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Ui {
class TFPrincipal;
}

namespace app {

class TFPrincipal : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFPrincipal(QWidget* parent = nullptr);
  ~TFPrincipal() override;

  [[nodiscard]] Ui::TFPrincipal& ui() { return *ui_; }

  // The modules' commands by entry name; read when the window is created.
  [[nodiscard]] static std::map<std::string, std::function<void()>>& Comandos();
  // The official reform-table update's two steps (the certificate's serial
  // number of the issuing company, and the update itself, which answers
  // whether it worked and fills its error text). Its entry is disabled until both exist.
  static std::function<std::string()> LerNumeroSerieCertificado;
  static std::function<bool(const std::string& serie, std::string& erro)> AtualizarTabelasReforma;
  // The backup run at closing (the shell's backup unless a test replaces it).
  static std::function<void()> EfetuaCopiaSeguranca;

  int Versao = 0;
  int CodigoUltimaOrdenacao = 0;

  virtual void FormShow();
  // False when the user chose to stay.
  virtual bool FormClose();
  virtual void RTAtualizarTabelas1Click();
  virtual void Sair1Click();
  // The menu bar's first menu opened (F10).
  void AbrirMenu();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void Ligar(QObject* entrada, const std::string& nome, std::function<void()> padrao = {});
  std::unique_ptr<Ui::TFPrincipal> ui_;
};

}  // namespace app
