/*
 * Answers questions about rules and rates from the cache first: each method builds a key, tries
 * TCacheRT, and on a miss asks a controller, converts the entity into a plain record and stores
 * it. Blank codes return early, with neither cache nor database used. Lookups that find no row are
 * stored too, so they are not repeated while the entry stays.
 */
#include "tax/rt/TProvedorRegrasRT_ORM.h"

#include "framework/TextoHelper.h"
#include "tax/rt/TCacheRT.h"
#include "tax/rt/TController_RT_Aliquota.h"
#include "tax/rt/TController_RT_CClasstrib.h"
#include "tax/rt/TController_RT_CST.h"

namespace tax::rt {

TRegraCST TProvedorRegrasRT_ORM::ObterCST(const std::string& ACst) {
  TRegraCST r;
  r.Cst = ACst;
  const std::string chave = vx::Trim(ACst);
  if (chave.empty()) return r;
  TCacheRT& cache = TCacheRT::Instancia();
  if (cache.TentarCST(chave, r)) return r;
  // The query takes the code as given; the cache keys it trimmed.
  const auto e = TController_RT_CST::Get(ACst);
  // Replaces the code set on entry with the one from the row. For an unknown code Get returns a
  // default entity, so Cst becomes empty and the flags false, which is how a caller can tell it
  // from a known one.
  r.Cst = e->Cst;
  r.IndIBSCBS = e->Indibscbs;
  r.IndRedBC = e->Indredbc;
  r.IndRedAliq = e->Indredaliq;
  r.IndTransfCred = e->Indtransfcred;
  r.IndDif = e->Inddif;
  r.IndAjusteCompet = e->Indajustecompet;
  r.IndIBSCBSMono = e->Indibscbsmono;
  r.IndCredPresIBSZFM = e->Indcredpresibszfm;
  cache.GuardarCST(chave, r);
  return r;
}

TRegraClassTrib TProvedorRegrasRT_ORM::ObterClassTrib(const std::string& ACClassTrib) {
  TRegraClassTrib r;
  r.CClassTrib = ACClassTrib;
  const std::string chave = vx::Trim(ACClassTrib);
  if (chave.empty()) return r;
  TCacheRT& cache = TCacheRT::Instancia();
  if (cache.TentarClassTrib(chave, r)) return r;
  const auto e = TController_RT_CClasstrib::Get(ACClassTrib);
  // Starts again from a clean record, so that it holds only defaults and what the row supplies.
  r = TRegraClassTrib{};
  r.CClassTrib = e->Cclasstrib;
  r.Cst = e->Cst;
  // The percentages are double columns; x 10000 to the nearest unit, ties to even.
  r.PRedIBS = vx::Currency::FromDouble(e->Predibs);
  // For example, a reduction of 60.0 becomes the raw value 600000, that is 60.0000.
  r.PRedCBS = vx::Currency::FromDouble(e->Predcbs);
  r.IndTribRegular = e->Indtribregular;
  r.IndCredPresOper = e->Indcredpresoper;
  r.IndEstornoCred = e->Indestornocred;
  r.MonofasiaPadrao = e->Monofasiapadrao;
  r.MonofasiaRetidaAnt = e->Monofasiaretidaant;
  r.MonofasiaSujeitaRetencao = e->Monofasiasujeitaretencao;
  r.IndPercentualDiferencaBioCombustivel = e->Indpercentualdiferencabiocombustivel;
  r.TipoAliquota = e->Tipoaliquota;
  cache.GuardarClassTrib(chave, r);
  return r;
}

TAliquotasRT TProvedorRegrasRT_ORM::ObterAliquotasVigentes(vx::TDateTime AData, const std::string& AUFDest,
                                                           const std::string& ACodMunDest) {
  // The rates of the 2026 test phase, kept when no row is in force.
  TAliquotasRT r;
  // Raw values count ten-thousandths: 9000 is 0.9000 and 1000 is 0.1000. The municipal rate and
  // PIS keep their defaults.
  r.PCBS = vx::Currency::FromRaw(9000);
  r.PIBSUF = vx::Currency::FromRaw(1000);
  const std::string chave = TCacheRT::ChaveAliquotas(AData, AUFDest, ACodMunDest);
  TCacheRT& cache = TCacheRT::Instancia();
  // A separate variable receives the cached rates, so a failed attempt cannot disturb the fallback
  // in r.
  TAliquotasRT cacheado;
  if (cache.TentarAliquotas(chave, cacheado)) return cacheado;
  if (const auto a = TController_RT_Aliquota::ObterVigente(AData, AUFDest, ACodMunDest)) {
    // A row found replaces all four rates, zeros included; the fallback is not mixed in rate by
    // rate.
    r.PCBS = a->Pcbs;
    r.PIBSUF = a->Pibsuf;
    r.PIBSMun = a->Pibsmun;
    r.PIS = a->Pis;
  }
  // The fallback is cached as well, so a rate row added later for this day and place shows only
  // once the entry has left the cache.
  cache.GuardarAliquotas(chave, r);
  return r;
}

}  // namespace tax::rt
