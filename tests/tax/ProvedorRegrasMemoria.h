#pragma once
// Reform rules held in maps, for the tests: what the table-backed provider would
// answer, without a database. Unknown codes give empty rules, as the tables do.
#include <map>
#include <stdexcept>
#include <string>

#include "MoedaTeste.h"
#include "tax/IProvedorRegrasRT.h"

namespace tax::teste {

class ProvedorRegrasMemoria : public IProvedorRegrasRT {
 public:
  ProvedorRegrasMemoria() {
    // The rates of the 2026 test phase.
    aliquotas.PCBS = vx::Currency::Parse("0.9");
    aliquotas.PIBSUF = vx::Currency::Parse("0.1");
  }

  TRegraCST ObterCST(const std::string& ACst) override {
    if (falharEm == "cst") throw std::runtime_error("connection lost reading rt_cst");
    auto it = csts.find(ACst);
    return it == csts.end() ? TRegraCST{} : it->second;
  }
  TRegraClassTrib ObterClassTrib(const std::string& ACClassTrib) override {
    if (falharEm == "classtrib") throw std::runtime_error("connection lost reading rt_cclasstrib");
    auto it = classes.find(ACClassTrib);
    return it == classes.end() ? TRegraClassTrib{} : it->second;
  }
  TAliquotasRT ObterAliquotasVigentes(vx::TDateTime AData, const std::string& AUFDest,
                                      const std::string& ACodMunDest) override {
    if (falharEm == "aliquota") throw std::runtime_error("connection lost reading rt_aliquota");
    ultimaData = AData;
    ultimaUF = AUFDest;
    ultimoMun = ACodMunDest;
    auto it = aliquotasPorUF.find(AUFDest);
    return it == aliquotasPorUF.end() ? aliquotas : it->second;
  }

  void AdicionarCST(TRegraCST r) { csts[r.Cst] = r; }
  void AdicionarClasse(TRegraClassTrib r) { classes[r.CClassTrib] = r; }

  std::map<std::string, TRegraCST> csts;
  std::map<std::string, TRegraClassTrib> classes;
  TAliquotasRT aliquotas;
  std::map<std::string, TAliquotasRT> aliquotasPorUF;
  std::string falharEm;  // "cst", "classtrib" or "aliquota": that lookup throws
  vx::TDateTime ultimaData;
  std::string ultimaUF, ultimoMun;
};

}  // namespace tax::teste
