/*
 * Keeps CST rules, classification rules and rates in three maps under one mutex. The lookups share
 * one template that copies the entry out and counts a hit or a miss; after a miss the caller
 * obtains the value itself and hands it to the matching Guardar method under the same key.
 */
#include "tax/rt/TCacheRT.h"

#include <cstdio>

namespace tax::rt {

TCacheRT& TCacheRT::Instancia() {
  static TCacheRT cache;
  return cache;
}

template <class M, class V>
bool TCacheRT::Tentar(M& mapa, const std::string& chave, V& out) {
  std::lock_guard<std::mutex> g(FLock);
  auto it = mapa.find(chave);
  if (it == mapa.end()) {
    ++FFaltas;
    // Resets the output so that a miss cannot leave values from an earlier lookup in the caller's
    // variable.
    out = V{};
    return false;
  }
  ++FAcertos;
  // Copied while the lock is held, so a later Limpar or overwrite cannot touch what the caller
  // received.
  out = it->second;
  return true;
}

bool TCacheRT::TentarCST(const std::string& AChave, TRegraCST& ARegra) { return Tentar(FCst, AChave, ARegra); }

bool TCacheRT::TentarClassTrib(const std::string& AChave, TRegraClassTrib& ARegra) {
  return Tentar(FClassTrib, AChave, ARegra);
}

bool TCacheRT::TentarAliquotas(const std::string& AChave, TAliquotasRT& AAliquotas) {
  return Tentar(FAliquota, AChave, AAliquotas);
}

void TCacheRT::GuardarCST(const std::string& AChave, const TRegraCST& ARegra) {
  std::lock_guard<std::mutex> g(FLock);
  FCst[AChave] = ARegra;
}

void TCacheRT::GuardarClassTrib(const std::string& AChave, const TRegraClassTrib& ARegra) {
  std::lock_guard<std::mutex> g(FLock);
  FClassTrib[AChave] = ARegra;
}

void TCacheRT::GuardarAliquotas(const std::string& AChave, const TAliquotasRT& AAliquotas) {
  std::lock_guard<std::mutex> g(FLock);
  FAliquota[AChave] = AAliquotas;
}

void TCacheRT::Limpar() {
  // One lock covers all three clears, so no lookup sees the cache half emptied.
  std::lock_guard<std::mutex> g(FLock);
  FCst.clear();
  FClassTrib.clear();
  FAliquota.clear();
}

std::string TCacheRT::ChaveAliquotas(vx::TDateTime AData, const std::string& AUF, const std::string& AMun) {
  const vx::TDateParts p = AData.Parts();
  char dia[16];
  // The time of day is dropped, so one day shares one entry: 5 March 2026 at any hour with "SP"
  // and "123" gives "20260305|SP|123".
  std::snprintf(dia, sizeof dia, "%04d%02d%02d", p.year, p.month, p.day);
  return std::string(dia) + "|" + AUF + "|" + AMun;
}

int32_t TCacheRT::TotalItens() const {
  std::lock_guard<std::mutex> g(FLock);
  return static_cast<int32_t>(FCst.size() + FClassTrib.size() + FAliquota.size());
}

int64_t TCacheRT::Acertos() const {
  std::lock_guard<std::mutex> g(FLock);
  return FAcertos;
}

int64_t TCacheRT::Faltas() const {
  std::lock_guard<std::mutex> g(FLock);
  return FFaltas;
}

}  // namespace tax::rt
