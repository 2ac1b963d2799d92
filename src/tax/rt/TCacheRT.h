#pragma once
// The process-wide cache of reform rules and rates: one instance, one lock for
// the dictionaries and the counters. The lock is never held while the database
// is read: a miss releases it, the caller queries, then stores. Two threads
// missing the same key both query and store the same answer.
//
// Entries are added or overwritten; Limpar empties the cache, which the table
// replacement does once its new rows are committed, so the new rules take
// effect without a restart.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "platform/types/TDateTime.h"
#include "tax/MotorFiscalTypes.h"

namespace tax::rt {

class TCacheRT {
 public:
  static TCacheRT& Instancia();

  TCacheRT() = default;
  TCacheRT(const TCacheRT&) = delete;
  TCacheRT& operator=(const TCacheRT&) = delete;

  [[nodiscard]] bool TentarCST(const std::string& AChave, TRegraCST& ARegra);
  [[nodiscard]] bool TentarClassTrib(const std::string& AChave, TRegraClassTrib& ARegra);
  [[nodiscard]] bool TentarAliquotas(const std::string& AChave, TAliquotasRT& AAliquotas);
  void GuardarCST(const std::string& AChave, const TRegraCST& ARegra);
  void GuardarClassTrib(const std::string& AChave, const TRegraClassTrib& ARegra);
  void GuardarAliquotas(const std::string& AChave, const TAliquotasRT& AAliquotas);
  // Forgets every entry (the counters stay).
  void Limpar();

  // "yyyymmdd|UF|municipality"; state and municipality as given, not trimmed.
  [[nodiscard]] static std::string ChaveAliquotas(vx::TDateTime AData, const std::string& AUF, const std::string& AMun);

  [[nodiscard]] int32_t TotalItens() const;
  [[nodiscard]] int64_t Acertos() const;
  [[nodiscard]] int64_t Faltas() const;

 private:
  template <class M, class V>
  bool Tentar(M& mapa, const std::string& chave, V& out);

  mutable std::mutex FLock;
  std::map<std::string, TRegraCST> FCst;
  std::map<std::string, TRegraClassTrib> FClassTrib;
  std::map<std::string, TAliquotasRT> FAliquota;
  int64_t FAcertos = 0;
  int64_t FFaltas = 0;
};

}  // namespace tax::rt
