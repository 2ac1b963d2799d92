// Start of the program:
//   1. the application, titled "Fretix CT-e", and the alert interface of its windows;
//   2. the data folder (FX_DATA_DIR, else the executable's folder): files made
//      private (umask 077) before anything is written, the folder created,
//      proved writable, and given what an earlier run left beside the executable;
//   3. the server of arquivo.ini (or the libpq variables);
//   4. the login window: company list, activation of the chosen company
//      (schema update, reform rules, configuration, issuing company), the
//      first administrator of an empty database, the user's password;
//   5. after a good login the schema check once more, then the main window and
//      the message loop until it closes. A cancelled login ends the program.
//   fretixcte [--smoke]   --smoke: no windows; activates the preselected company,
//                         prints the login caption and that database, and quits
// The modules are wired by the composition (TComposicao), shared with the
// end-to-end tests.
#include <QApplication>
#include <cstring>
#include <iostream>

#include "app/TAlertaJanelas.h"
#include "app/TFLogin.h"
#include "app/TFPrincipal.h"
#include "app/atualizacao/TAtualizacaoAPI.h"
#include "composicao/TComposicao.h"
#include "app/kit/TAplicacao.h"
#include "app/kit/TFSelecionaCertificado.h"
#include "app/shell/TAtivacaoEmpresa.h"
#include "app/shell/TChaveSegredos.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TConfiguracaoBanco.h"
#include "app/shell/TListaEmpresas.h"
#include "app/shell/TPastaDados.h"
#include "app/shell/TSegredosAmbiente.h"
#include "app/shell/TShell.h"
#include "platform/memoria/RetencaoMemoria.h"

namespace {

// Without windows: the company the login would preselect is activated.
int Verificar(const app::TConfiguracaoBanco& configuracao) {
  auto empresas = app::TListaEmpresas::NovaLista();
  if (!app::TListaEmpresas::ListaEmpresas(configuracao, *empresas, app::TShell::Alerta())) return 1;
  if (empresas->Eof()) empresas->First();
  if (!app::TAtivacaoEmpresa::AtivarDB(*empresas)) return 1;
  if (!app::TAtivacaoEmpresa::VerificaAtualizacao()) return 1;
  std::cout << QApplication::applicationDisplayName().toStdString() << ": "
            << empresas->FieldByName("banco").AsString() << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread and any child: the secrets leave the environment.
  app::TSegredosAmbiente::Recolher();
  // Before anything is written: the data folder and all in it are private.
  app::TPastaDados::ArquivosPrivados();
  platform::memoria::ReterMemoriaLiberada();
  // No exception ever crosses the event loop: the application object logs and shows it.
  app::kit::TAplicacao application(argc, argv);
  app::kit::TFSelecionaCertificado::Instalar();
  QApplication::setApplicationDisplayName("Fretix CT-e");
  const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
  app::TAlertaJanelas alerta(smoke);
  app::TShell::DefinirAlerta(&alerta);
  auto& principal = app::TConexaoPrincipal::Instancia();
  auto encerrar = [&](int status) {
    app::TAtualizacaoAPI::Reiniciar();  // a running download is stopped, not left behind
    app::TAtualizacaoAPI::ExecutarNaPrincipal = nullptr;
    app::TAtivacaoEmpresa::ChamaEmitente = nullptr;
    principal.Desconectar();
    app::TShell::DefinirAlerta(nullptr);
    return status;
  };

  try {
    (void)app::TPastaDados::Preparar();
  } catch (const std::exception& e) {
    // Nothing the program writes could be kept: stop before the user works.
    std::cerr << "fretixcte: " << e.what() << '\n';
    (void)app::TShell::Alerta().Alerta(e.what(), app::TTipoAlerta::TAPressioneESC);
    return encerrar(1);
  }

  // The key of the stored secrets is read once, into its cipher.
  (void)app::TChaveSegredos::Cifra();
  try {
    principal.ConectarServidor(app::TConfiguracaoBanco::LerDoPrograma());
  } catch (const std::exception& e) {
    app::TSegredosAmbiente::Esquecer("PGPASSWORD");
    std::cerr << "fretixcte: " << e.what() << '\n';
    (void)app::TShell::Alerta().Alerta("Não foi possível Conectar ao Banco de Dados.", app::TTipoAlerta::TAPressioneESC);
    return encerrar(1);
  }
  // The main connection's settings keep the database password from here on:
  // the program opens sessions to the server until it ends (the company list,
  // each company's activation and schema update, backups).
  app::TSegredosAmbiente::Esquecer("PGPASSWORD");
  if (smoke) return encerrar(Verificar(principal.Configuracao()));

  app::TComposicao::LigarModulos(application);
  {
    app::TFLogin login;
    if (login.exec() != QDialog::Accepted) return encerrar(login.ServidorInacessivel() ? 1 : 0);
  }
  // A newer program may have updated the company since it was activated.
  if (!app::TAtivacaoEmpresa::VerificaAtualizacao()) return encerrar(1);
  app::TFPrincipal janela;
  janela.show();
  return encerrar(application.exec());
}
