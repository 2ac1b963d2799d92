#include "app/kit/TDelegadoCorLinha.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace app::kit {

namespace {

// The first column shown, in the order the user arranged them.
bool PrimeiraVisivel(const QStyleOptionViewItem& opcao, int coluna) {
  const auto* vista = qobject_cast<const QTableView*>(opcao.widget);
  if (vista == nullptr) return coluna == 0;
  const QHeaderView* titulos = vista->horizontalHeader();
  for (int v = 0; v < titulos->count(); ++v) {
    const int l = titulos->logicalIndex(v);
    if (!titulos->isSectionHidden(l)) return l == coluna;
  }
  return false;
}

}  // namespace

TDelegadoCorLinha::TDelegadoCorLinha(Cor cor, QObject* parent) : QStyledItemDelegate(parent), cor_(std::move(cor)) {}

void TDelegadoCorLinha::initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(opcao, index);
  // A selected row keeps the selection's text colour (HighlightedText).
  if (opcao->state & QStyle::State_Selected) return;
  if (const auto cor = cor_(index.row())) opcao->palette.setColor(QPalette::Text, *cor);
}

void TDelegadoCorLinha::paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& index) const {
  const auto cor = cor_(index.row());
  if (!cor || !(opcao.state & QStyle::State_Selected) || !PrimeiraVisivel(opcao, index.column()) ||
      opcao.rect.width() <= 2 * kLarguraMarca) {
    QStyledItemDelegate::paint(p, opcao, index);
    return;
  }
  // The mark, then the cell beside it: the text is not drawn under the mark.
  QRect marca = opcao.rect;
  marca.setWidth(kLarguraMarca);
  p->fillRect(marca, *cor);
  QStyleOptionViewItem resto(opcao);
  resto.rect.setLeft(marca.right() + 1);
  QStyledItemDelegate::paint(p, resto, index);
}

}  // namespace app::kit
