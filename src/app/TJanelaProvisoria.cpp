/*
 * Builds a small window whose label names the database server and whose list holds one entry, the
 * company database; both texts are copied from the given connection while the window is
 * constructed.
 */
#include "app/TJanelaProvisoria.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace app {

TJanelaProvisoria::TJanelaProvisoria(const TEmpresaConectada& empresa, QWidget* parent)
    : QMainWindow(parent), lista_(new QListWidget(this)) {
  setWindowTitle("FretixCTe");
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(new QLabel("Banco de dados da empresa (servidor " + empresa.servidor + "):", central));
  lista_->addItem(empresa.banco);
  layout->addWidget(lista_);
  setCentralWidget(central);
  resize(480, 240);
}

}  // namespace app
