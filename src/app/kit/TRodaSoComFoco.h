#pragma once
// The mouse wheel changes a combo or a spin box (dates included) only while it
// has the focus: over one the clerk has not entered, the wheel scrolls the area
// around it, as it does over a label. Scrolling down a long form therefore
// never changes a party or a value unseen. Installed on the application.
#include <QObject>

namespace app::kit {

class TRodaSoComFoco : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;
};

}  // namespace app::kit
