#pragma once
// The office of a first day: a fresh company database of the private cluster,
// a fresh data folder, the program's folder with the services table pointed
// at the local authority, the user's certificate store and trusted CA, the
// local authority (mutual TLS) and the local mail peer; the program started
// as its own start does; and the day's steps, each driven through the
// windows from the main window's commands.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Balcao.h"
#include "ContextoDia.h"
#include "DbTestSuite.h"

namespace fxtest {
class HttpsPeer;
class SmtpPeer;
}  // namespace fxtest
namespace app {
class TAlertaJanelas;
class TFPrincipal;
}  // namespace app

namespace e2e {

namespace fs = std::filesystem;

// How the local authority behaves during the day.
enum class Autoridade {
  Normal,
  // The reception of the first CT-e is authorised, then the connection is
  // reset before the reply reaches the program.
  FalhaDepoisDeAutorizar,
};

// What the registers of the day were given, to be chosen and checked later.
struct Participante {
  std::string nome, cnpj, ie, email, cidade;
  int32_t codigo = 0;
};

class Escritorio : public testsupport::DbTestSuite {
 protected:
  Escritorio();
  ~Escritorio() override;
  void SetUp() override;
  void TearDown() override;

  // The whole day, the same steps whatever the authority does.
  void Dia(Autoridade autoridade);

  // The steps, in the day's order (PassosInicio.cpp, PassosCTe.cpp).
  void AbrirPrograma();
  void EntrarPeloLogin();
  void ConfigurarCTe();
  void AtualizarTabelasDaReforma();
  void CadastrarParticipantes();
  void CadastrarCFOP();
  // One row typed through a register's list "Novo", from the main window's entry.
  void NovoRegistro(const char* comando, const std::string& passo, std::function<void(QWidget&)> preencher);
  void CadastrarModeloSerie();
  void CadastrarPlanoDeContas();
  void PreencherCTe(QWidget& form, bool primeiro, const std::string& nfe1, const std::string& nfe2);
  void DigitarPrimeiroCTe();
  void TransmitirPrimeiroCTe();
  // The authority's failure is over: the services table as the office keeps it.
  void Recuperar();
  void ImprimirDACTE();
  void EnviarCartaCorrecao();
  void DigitarECancelarSegundoCTe();
  void FecharPrograma();

  // The main window's entry or button, as a click: returns when what it opened is closed.
  void Comando(const char* nome);
  // A button of the CT-e list on the CT-e; `antes` queues what it opens. The
  // list must then show the status; returns the last message shown.
  std::string NaListaCTe(int32_t codcte, const char* botao, const std::string& status, const std::string& foto,
                         const std::string& passo, const std::function<void()>& antes = {});
  // Waits (without racing any short limit) until every queued window was met.
  void Atendido(const std::string& passo);
  // The next alert message that is not a question, taken from the list.
  std::string UltimoAlerta();
  // Scalar of a query on the company database.
  std::string Valor(const std::string& sql);
  int64_t Numero(const std::string& sql);
  [[nodiscard]] std::string Ler(const fs::path& arquivo) const;
  // Files of a data folder's subtree whose name ends with the text.
  [[nodiscard]] std::vector<fs::path> Arquivos(const std::string& fim) const;

  Autoridade autoridade_ = Autoridade::Normal;
  fs::path raiz_, pastaPrograma_, pastaUsuario_;
  std::unique_ptr<fxtest::HttpsPeer> sefaz_;
  std::unique_ptr<fxtest::SmtpPeer> smtp_;
  std::unique_ptr<app::TAlertaJanelas> alerta_;
  std::unique_ptr<app::TFPrincipal> principal_;
  std::unique_ptr<Balcao> balcao_;
  ContextoDia dia_;
  Participante remetente_, destinatario_, tomador_;
  int32_t codCfop_ = 0, codSerie_ = 0, codPlano_ = 0, codSegundo_ = 0;
  std::string chaveSegundo_;
};

}  // namespace e2e
