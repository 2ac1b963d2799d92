#pragma once
// One column of a list grid: the field it shows, its title, width and
// visibility; the grid's column order is the order of its collection. The
// collection travels as JSON (the per-user layouts).
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace app::kit {

struct TColunaGrid {
  QString campo;
  QString titulo;
  int largura = 100;
  bool visivel = true;
  bool negrito = false;  // title of a title-click sort

  // JSON of the collection; an unreadable text (or one over 1 MiB) gives nothing.
  [[nodiscard]] static QByteArray ParaJson(const std::vector<TColunaGrid>& colunas);
  [[nodiscard]] static std::optional<std::vector<TColunaGrid>> DeJson(const QByteArray& json);
};

}  // namespace app::kit
