#include "app/TFCopiaSeguranca.h"

#include <QStyle>

#include "ui_TFCopiaSeguranca.h"

namespace app {

TFCopiaSeguranca::TFCopiaSeguranca(QWidget* parent) : QWidget(parent, Qt::Dialog), ui_(new Ui::TFCopiaSeguranca) {
  ui_->setupUi(this);
  // A single border without border icons, a fixed size centred by the caller.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(277, 294);
  // Themes may offer these icons only in small sizes: scaled up to the size the window is laid out for.
  auto figura = [this](QStyle::StandardPixmap qual, int lado) {
    return style()->standardIcon(qual).pixmap(lado, lado).scaled(lado, lado, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  };
  ui_->ImagemBanco->setPixmap(figura(QStyle::SP_DriveHDIcon, 64));
  ui_->ImagemCopia->setPixmap(figura(QStyle::SP_DialogSaveButton, 64));
}

TFCopiaSeguranca::~TFCopiaSeguranca() = default;

QString TFCopiaSeguranca::Texto() const { return ui_->LabelAndamento->text(); }

}  // namespace app
