#pragma once
// Rows drawn in the colour of their state (a transmitted CT-e green, a
// cancelled one red) without losing the selection: a selected row keeps the
// selection's colours, readable on its blue, and shows the state's colour as a
// bar at its left edge instead. Marker columns keep their pictures.
#include <QColor>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

namespace app::kit {

class TDelegadoCorLinha : public QStyledItemDelegate {
 public:
  // The colour of a row (its model row); nullopt: the grid's own.
  using Cor = std::function<std::optional<QColor>(int linha)>;
  TDelegadoCorLinha(Cor cor, QObject* parent);

  // Width in pixels of the bar a selected coloured row shows.
  static constexpr int kLarguraMarca = 6;

  void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& index) const override;

 private:
  Cor cor_;
};

}  // namespace app::kit
