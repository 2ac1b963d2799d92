#pragma once

class QApplication;

namespace app {

// Hands the windows of the application base what they take from the feature
// modules: the main window's commands, the hooks of the login, the issuing
// company, the lists, the CT-e module and finance, the DACTE printer and the
// certificate's password. Called once, before the login window; the program's
// start and the end-to-end tests run the same wiring.
class TComposicao {
 public:
  static void LigarModulos(QApplication& aplicacao);
};

}  // namespace app
