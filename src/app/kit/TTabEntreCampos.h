#pragma once
// Tab leaves a multi-line text for the next field, as it leaves any other
// field (so what the clerk types next never lands in the remarks); Ctrl+Tab
// writes a tab into the text. Enter still starts a new line there. Installed on
// the application.
#include <QObject>

namespace app::kit {

class TTabEntreCampos : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;
};

}  // namespace app::kit
