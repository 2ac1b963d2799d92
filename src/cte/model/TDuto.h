/*
 * Pipeline modal data; classDuto and tpContratacao start at their Nenhum values, so a choice not
 * yet made can be told from a real one.
 */
#pragma once
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "platform/types/Currency.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TDuto {
 public:
  vx::Currency vTar;
  vx::TDateTime dIni;
  vx::TDateTime dFim;
  TclassDuto classDuto = tcdNenhum;
  TtpContratacao tpContratacao = tcNenhum;
  std::string codPontoEntrada;
  std::string codPontoSaida;
  std::string nContrato;
};

}  // namespace cte
