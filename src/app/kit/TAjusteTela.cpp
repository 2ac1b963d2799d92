#include "app/kit/TAjusteTela.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace app::kit {

TAjusteTela::TAjusteTela(QObject* parent) : QObject(parent) {}

QRect TAjusteTela::AreaLivre(const QWidget& janela) {
  QScreen* tela = janela.screen() != nullptr ? janela.screen() : QGuiApplication::primaryScreen();
  return tela != nullptr ? tela->availableGeometry() : QRect();
}

void TAjusteTela::Ajustar(QWidget& janela) {
  if (janela.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QRect livre = AreaLivre(janela);
  if (!livre.isValid()) return;
  // The title bar the window manager puts above the window takes this much
  // too, and the frame's borders (known once the window has a native one).
  const QSize borda = (janela.frameGeometry().size() - janela.size()).expandedTo(QSize(0, 0));
  const QSize cabe(livre.width() - borda.width(), livre.height() - kBarraTitulo - borda.height());
  const QSize minimo = janela.minimumSize().expandedTo(janela.minimumSizeHint());
  // A window whose fields scroll inside it asks for them whole through its
  // size hint: it opens that large where the screen has room.
  const QSize tamanho = janela.size().expandedTo(janela.sizeHint()).boundedTo(cabe).expandedTo(minimo);
  if (tamanho != janela.size()) janela.resize(tamanho);
  const QRect ocupada(janela.pos() - QPoint(0, kBarraTitulo), tamanho + borda + QSize(0, kBarraTitulo));
  if (!livre.contains(ocupada))
    janela.move(livre.left() + std::max(0, (cabe.width() - tamanho.width()) / 2),
                livre.top() + kBarraTitulo + std::max(0, (cabe.height() - tamanho.height()) / 2));
}

bool TAjusteTela::eventFilter(QObject* alvo, QEvent* evento) {
  if (evento->type() == QEvent::Show && alvo->isWidgetType()) {
    auto* w = static_cast<QWidget*>(alvo);
    const Qt::WindowType tipo = w->windowType();
    if (w->isWindow() && tipo != Qt::Popup && tipo != Qt::ToolTip && tipo != Qt::SplashScreen) Ajustar(*w);
  }
  return QObject::eventFilter(alvo, evento);
}

}  // namespace app::kit
