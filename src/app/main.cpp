// Start of the program:
//   1. the application, titled "Fretix CT-e", and the alert interface of its windows;
//   2. the server of arquivo.ini (or the libpq variables) and its company list;
//   3. the company: the one preselected in arquivo.ini (bd/nome, else
//      PGDATABASE, else "fretix"), or the first listed, is activated (schema
//      update, reform rules, configuration, issuing company);
//   4. the schema check once more, then the start window on that company.
// The login window and the main form take the places of steps 3 and 4 when
// they arrive.
//   fretixcte [--smoke]   --smoke: no dialogs; print what the window lists and quit
#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <cstring>
#include <iostream>

#include "app/TAlertaJanelas.h"
#include "app/TEmpresaConectada.h"
#include "app/TJanelaProvisoria.h"
#include "app/shell/TAtivacaoEmpresa.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TConfiguracaoBanco.h"
#include "app/shell/TListaEmpresas.h"
#include "app/shell/TShell.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName("Fretix CT-e");
  const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
  app::TAlertaJanelas alerta(smoke);
  app::TShell::DefinirAlerta(&alerta);

  const auto configuracao = app::TConfiguracaoBanco::LerDoPrograma();
  auto& principal = app::TConexaoPrincipal::Instancia();
  auto empresas = app::TListaEmpresas::NovaLista();
  std::string ultimo;
  try {
    principal.ConectarServidor(configuracao);
    app::TListaEmpresas::Listar(configuracao, *empresas, ultimo);
  } catch (const std::exception& e) {
    std::cerr << "fretixcte: " << e.what() << '\n';
    (void)app::TShell::Alerta().Alerta(ultimo, app::TTipoAlerta::TAPressioneESC);
    (void)app::TShell::Alerta().Alerta("Não foi possível Conectar ao Banco de Dados.", app::TTipoAlerta::TAPressioneESC);
    app::TShell::DefinirAlerta(nullptr);
    return 1;
  }
  if (empresas->Eof()) empresas->First();
  if (!app::TAtivacaoEmpresa::AtivarDB(*empresas) || !principal.Conectado()) {
    app::TShell::DefinirAlerta(nullptr);
    return 1;
  }
  app::TAtivacaoEmpresa::VerificaAtualizacao();

  app::TEmpresaConectada empresa;
  try {
    empresa = app::TEmpresaConectada::Ler(principal.GetConn());
  } catch (const std::exception& e) {
    std::cerr << "fretixcte: " << e.what() << '\n';
    app::TShell::DefinirAlerta(nullptr);
    return 1;
  }
  app::TJanelaProvisoria janela(empresa);
  janela.show();
  if (smoke) {
    QTimer::singleShot(0, &application, [&] {
      std::cout << janela.windowTitle().toStdString() << ": " << janela.lista()->item(0)->text().toStdString()
                << std::endl;
      application.quit();
    });
  }
  const int status = application.exec();
  app::TShell::DefinirAlerta(nullptr);
  principal.Desconectar();
  return status;
}
