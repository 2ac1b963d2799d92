/*
 * Plain data of the waterway modal, with amounts as Currency and with barges and containers in
 * lists held by value. Direction and navigation type start at drNorte and tnInterior, so these
 * defaults do not prove that a value was read.
 */
#pragma once
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "cte/model/TBalsaCollection.h"
#include "cte/model/TdetContCollection.h"
#include "dfe/codes/Enumeracoes.h"
#include "platform/types/Currency.h"

namespace cte {

class TAquav {
 public:
  vx::Currency vPrest;
  vx::Currency vAFRMM;
  std::string nBooking;
  std::string nCtrl;
  std::string xNavio;
  TBalsaCollection balsa;
  std::string nViag;
  TzcteDirecao direc = drNorte;
  std::string prtEmb;
  std::string prtTrans;
  std::string prtDest;
  dfe::TTipoNavegacao tpNav = dfe::tnInterior;
  std::string irin;
  TdetContCollection detCont;
};

}  // namespace cte
