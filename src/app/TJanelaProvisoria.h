#pragma once
// The window the program opens until the real main form arrives: its title and
// the company database the program is connected to. It only shows what it is
// given; reading the server is done before it is built.
#include <QMainWindow>

#include "app/TEmpresaConectada.h"

class QListWidget;

namespace app {

class TJanelaProvisoria : public QMainWindow {
 public:
  explicit TJanelaProvisoria(const TEmpresaConectada& empresa, QWidget* parent = nullptr);
  [[nodiscard]] QListWidget* lista() const { return lista_; }

 private:
  QListWidget* lista_;
};

}  // namespace app
