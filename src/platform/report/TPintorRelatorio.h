#pragma once
// The one painting routine of laid-out pages, shared by the PDF writer, the printer and
// the preview: whatever the device, a layout unit is 1/96 inch and the page's origin
// is the paper's top-left corner.
#include <QPainter>

#include "platform/report/TPaginaPreparada.h"

namespace platform::report {

class TPintorRelatorio {
 public:
  static void PintarPagina(QPainter& painter, const TPaginaPreparada& pagina);
  static void PintarElemento(QPainter& painter, const TElemento& e, const TPaginaPreparada& pagina);
};

}  // namespace platform::report
