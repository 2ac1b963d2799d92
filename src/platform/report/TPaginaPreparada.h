#pragma once
// A laid-out page: the bands in their final places, with a copy of their elements as
// the hooks left them for this page. Painting needs nothing else.
#include <QMarginsF>
#include <QPageSize>
#include <QPageLayout>
#include <string>
#include <vector>

#include "platform/report/TElemento.h"

namespace platform::report {

struct TBandaColocada {
  std::string nome;
  double topo = 0;  // layout units from the top of the printable frame
  double altura = 0;
  std::vector<TElemento> elementos;
};

struct TPaginaPreparada {
  QPageSize tamanho{QPageSize::A4};
  QPageLayout::Orientation orientacao = QPageLayout::Portrait;
  QMarginsF margensMm;
  int numero = 1;  // within its own report
  int total = 1;   // pages of its own report
  std::vector<TBandaColocada> bandas;
};

}  // namespace platform::report
