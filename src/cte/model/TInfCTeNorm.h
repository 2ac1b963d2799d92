#pragma once
// Content of a normal or substitute CT-e and of a CT-e OS. Every group and list
// exists whatever the kind and modal of the document.
#include <string>

#include "cte/model/TAereo.h"
#include "cte/model/TAquav.h"
#include "cte/model/TCobr.h"
#include "cte/model/TDocAnt.h"
#include "cte/model/TDuto.h"
#include "cte/model/TFerrov.h"
#include "cte/model/TInfCarga.h"
#include "cte/model/TInfCteSub.h"
#include "cte/model/TInfDoc.h"
#include "cte/model/TInfGlobalizado.h"
#include "cte/model/TInfServVinc.h"
#include "cte/model/TInfServico.h"
#include "cte/model/TMultimodal.h"
#include "cte/model/TPeriCollection.h"
#include "cte/model/TRodo.h"
#include "cte/model/TRodoOS.h"
#include "cte/model/TSegCollection.h"
#include "cte/model/TVeicNovosCollection.h"
#include "cte/model/TinfDocRefCollection.h"
#include "cte/model/TinfGTVeCollection.h"

namespace cte {

class TInfCTeNorm {
 public:
  TInfCarga infCarga;
  TInfDoc infDoc;
  TDocAnt docAnt;
  TSegCollection seg;
  TRodo rodo;
  TRodoOS rodoOS;
  TAereo aereo;
  TAquav aquav;
  TFerrov ferrov;
  TDuto duto;
  TMultimodal multimodal;
  TPeriCollection peri;
  TVeicNovosCollection veicNovos;
  TCobr cobr;
  TInfCteSub infCteSub;
  TInfGlobalizado infGlobalizado;
  TInfServVinc infServVinc;
  TInfServico infServico;
  TinfDocRefCollection infDocRef;
  std::string refCTeCanc;
  TinfGTVeCollection infGTVe;
};

}  // namespace cte
