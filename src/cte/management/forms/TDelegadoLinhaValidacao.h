#pragma once
// Draws one line of the check dialog's lists: the line's symbol in its colour,
// in bold, at the line's corner, then the text word-wrapped beside it. A line
// is 36 px high, or taller when its wrapped text needs more, so no message is
// cut.
#include <QColor>
#include <QString>
#include <QStyledItemDelegate>

namespace cte::gestao {

class TDelegadoLinhaValidacao : public QStyledItemDelegate {
 public:
  TDelegadoLinhaValidacao(QString simbolo, QColor cor, QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  static constexpr int kAltura = 36;

 private:
  // The text's rectangle inside the line's: 30 px in on the left, 4 from the
  // top, 6 from the right.
  [[nodiscard]] static QRect AreaTexto(const QRect& linha);
  [[nodiscard]] static QString Texto(const QModelIndex& index);

  QString simbolo_;
  QColor cor_;
};

}  // namespace cte::gestao
