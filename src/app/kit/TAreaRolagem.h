#pragma once
// A scroll area that asks for the whole of its content when there is room and
// gives way when there is not: its size hint is its content's, its minimum a
// few lines, so a window holding it opens at full size on a large screen and
// still fits a laptop's (1366x768), the content scrolling inside while the
// window's buttons stay in view. Its content is resized with it.
#include <QScrollArea>

namespace app::kit {

class TAreaRolagem : public QScrollArea {
  Q_OBJECT
 public:
  explicit TAreaRolagem(QWidget* parent = nullptr);

  // At most this much of the content's minimum is asked for.
  static constexpr int kMinimoLargura = 360;
  static constexpr int kMinimoAltura = 200;

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;
};

}  // namespace app::kit
