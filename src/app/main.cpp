// Start of the program: connect with the libpq environment (PGHOST, PGPORT,
// PGUSER, PGPASSWORD, PGDATABASE) and show the start window.
//   fretixcte [--smoke]   --smoke: build and show the window, print what it lists, quit
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>
#include <cstring>
#include <iostream>

#include "app/TEmpresaConectada.h"
#include "app/TJanelaProvisoria.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;

  app::TEmpresaConectada empresa;
  try {
    platform::db::Connection conexao;
    empresa = app::TEmpresaConectada::Ler(conexao);
  } catch (const platform::db::DbError& e) {
    std::cerr << "fretixcte: " << e.what() << '\n';
    if (!smoke)
      QMessageBox::critical(nullptr, "FretixCTe",
                            QString("Não foi possível Conectar ao Banco de Dados.\n\n") + QString::fromUtf8(e.what()));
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
  return application.exec();
}
