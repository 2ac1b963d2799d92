/*
 * Paints a row and tells the view how high that row must be. sizeHint wraps the text in the same
 * kind of rectangle, with the same flags and font, as paint draws it with, so a change to one side
 * needs the same change to the other or long text is cut. Both go through AreaTexto and Texto.
 */
#include "cte/management/forms/TDelegadoLinhaValidacao.h"

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>

namespace cte::gestao {

namespace {
const QColor kFundoSelecionado(244, 244, 244);
constexpr int kFlagsTexto = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
}  // namespace

TDelegadoLinhaValidacao::TDelegadoLinhaValidacao(QString simbolo, QColor cor, QObject* parent)
    : QStyledItemDelegate(parent), simbolo_(std::move(simbolo)), cor_(std::move(cor)) {}

// A row 700 px wide leaves 664 px for the text: 30 off the left and 6 off the right.
QRect TDelegadoLinhaValidacao::AreaTexto(const QRect& linha) { return linha.adjusted(30, 4, -6, 0); }

QString TDelegadoLinhaValidacao::Texto(const QModelIndex& index) {
  // The messages break lines with CR LF; drawn as text, a CR would show.
  return index.data(Qt::DisplayRole).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void TDelegadoLinhaValidacao::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  painter->save();
  const bool selecionada = (option.state & QStyle::State_Selected) != 0;
  painter->fillRect(option.rect, selecionada ? kFundoSelecionado : option.palette.color(QPalette::Base));

  QFont negrito = option.font;
  negrito.setBold(true);
  painter->setFont(negrito);
  painter->setPen(cor_);
  const QFontMetrics mn(negrito);
  painter->drawText(QPoint(option.rect.left() + 8, option.rect.top() + 4 + mn.ascent()), simbolo_);

  painter->setFont(option.font);
  painter->setPen(option.palette.color(QPalette::Text));
  painter->drawText(AreaTexto(option.rect), kFlagsTexto, Texto(index));
  painter->restore();
}

QSize TDelegadoLinhaValidacao::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The list's visible width: the wrapped text's height depends on it.
  int largura = option.rect.width();
  if (const auto* vista = qobject_cast<const QAbstractItemView*>(option.widget)) largura = vista->viewport()->width();
  if (largura <= 0) largura = 700;
  const QRect area = AreaTexto(QRect(0, 0, largura, kAltura));
  // The extra 10000 px let the wrapped text grow past the row's height while it is measured.
  const QRect preciso = QFontMetrics(option.font).boundingRect(area.adjusted(0, 0, 0, 10000), kFlagsTexto, Texto(index));
  // 4 px above the text and 4 below: text 20 px high keeps the 36, text 40 px high gives 48.
  return {largura, std::max(kAltura, preciso.height() + 8)};
}

}  // namespace cte::gestao
