#pragma once
// Every window the program shows fits the screen it opens on: one larger than
// the screen's free area (a laptop's 1366x768 less its panels) is shrunk to
// it, as far as its minimum allows, and moved inside it, title bar included.
// The program's application object installs it for every window; a window's
// own scroll areas (TAreaRolagem) let it shrink.
#include <QObject>
#include <QRect>

class QWidget;

namespace app::kit {

class TAjusteTela : public QObject {
  Q_OBJECT
 public:
  explicit TAjusteTela(QObject* parent = nullptr);

  // What is kept free above a window for the title bar the window manager adds.
  static constexpr int kBarraTitulo = 32;

  // The free area of the window's screen (of the primary one before it has one).
  [[nodiscard]] static QRect AreaLivre(const QWidget& janela);
  // Shrinks and moves the window into that area.
  static void Ajustar(QWidget& janela);

 protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;
};

}  // namespace app::kit
