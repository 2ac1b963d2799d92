#include "app/kit/TAbasRolaveis.h"

#include <QLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/kit/TAreaRolagem.h"

namespace app::kit {

void TAbasRolaveis::Montar(QScrollArea& rolagem, QTabWidget& abas) {
  QWidget* pai = rolagem.parentWidget();
  QLayout* layout = pai != nullptr ? pai->layout() : nullptr;
  QWidget* conteudo = rolagem.widget();
  if (layout == nullptr || conteudo == nullptr || !conteudo->isAncestorOf(&abas))
    throw std::invalid_argument("TAbasRolaveis: as abas " + abas.objectName().toStdString() +
                                " não estão dentro da rolagem " + rolagem.objectName().toStdString());
  if (QLayout* dentro = abas.parentWidget()->layout()) dentro->removeWidget(&abas);
  // The layout takes the tab widget in the same place (and makes it a child of `pai`).
  delete layout->replaceWidget(&rolagem, &abas);
  delete &rolagem;
  RolarPaginas(abas);
}

void TAbasRolaveis::RolarPaginas(QTabWidget& abas) {
  for (int i = 0; i < abas.count(); ++i) {
    QWidget* pagina = abas.widget(i);
    QLayout* layout = pagina->layout();
    if (layout == nullptr) continue;
    if (layout->count() == 1 && layout->itemAt(0)->widget() != nullptr) {
      QWidget* unico = layout->itemAt(0)->widget();
      if (auto* internas = qobject_cast<QTabWidget*>(unico)) {
        RolarPaginas(*internas);
        continue;
      }
      // Already scrolling (the window added pages since and asks again).
      if (qobject_cast<TAreaRolagem*>(unico) != nullptr && unico->objectName() == pagina->objectName() + "Rolagem")
        continue;
    }
    // The page's layout, with its widgets, moves onto the scrolled content.
    auto* conteudo = new QWidget;
    conteudo->setObjectName(pagina->objectName() + QStringLiteral("Conteudo"));
    conteudo->setLayout(layout);
    auto* area = new TAreaRolagem(pagina);
    // A frame around the fields, never a stop of Tab.
    area->setFocusPolicy(Qt::NoFocus);
    area->setObjectName(pagina->objectName() + QStringLiteral("Rolagem"));
    area->setWidget(conteudo);
    auto* novo = new QVBoxLayout(pagina);
    novo->setContentsMargins(0, 0, 0, 0);
    novo->addWidget(area);
  }
}

}  // namespace app::kit
