/*
 * Three rate-and-amount pairs, for IBS UF, IBS Mun and CBS, initially zero.
 */
#pragma once

namespace cte {

class TgTribCompraGov {
 public:
  double pAliqIBSUF = 0.0;
  double vTribIBSUF = 0.0;
  double pAliqIBSMun = 0.0;
  double vTribIBSMun = 0.0;
  double pAliqCBS = 0.0;
  double vTribCBS = 0.0;
};

}  // namespace cte
