#pragma once
// Writing a control's text to its field, shared by the kit's controls: the
// dataset goes into edit first, and a text the field refuses is shown to the
// user (never thrown into the event loop).
#include <QString>

namespace platform::dataset {
class DataField;
}

namespace app::kit {

class TDataSource;

class GravacaoCampo {
 public:
  // False when the field refused the text (the alert has said why).
  static bool Texto(TDataSource* ds, platform::dataset::DataField* campo, const QString& texto);
};

}  // namespace app::kit
