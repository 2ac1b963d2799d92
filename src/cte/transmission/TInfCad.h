#pragma once
// One registration of the state registry reply (infCad): the taxpayer's
// identification, situation, credit indicators, names, tax regime, activity,
// dates and address, as the authority answered them.
#include <string>

#include "platform/types/TDateTime.h"

namespace cte {

struct TInfCad {
  std::string IE;
  std::string CNPJ;
  std::string CPF;
  std::string UF;
  // 0 not enabled, 1 enabled.
  int cSit = 0;
  // 0 not a credited issuer, 1 obliged, 2 in part, 3 optional, 4 no info.
  int indCredNFe = 0;
  int indCredCTe = 0;
  std::string xNome;
  std::string xFant;
  std::string xRegApur;
  int CNAE = 0;
  vx::TDateTime dIniAtiv;
  vx::TDateTime dUltSit;
  vx::TDateTime dBaixa;
  std::string IEUnica;
  std::string IEAtual;
  // Address (ender).
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  // As the authority wrote it: eight digits, leading zeros kept.
  std::string CEP;
};

}  // namespace cte
