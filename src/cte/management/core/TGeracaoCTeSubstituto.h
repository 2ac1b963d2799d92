#pragma once
// A substitution or value-complement CT-e made from a transmitted one: the
// checks that refuse it, and the new CT-e itself (its row, its number and its
// copied sub-records) written in one transaction under the series' lock, so
// that a failure anywhere leaves neither a CT-e nor a used number.
#include <cstdint>
#include <string>

namespace cte::gestao {

class TGeracaoCTeSubstituto {
 public:
  static constexpr const char* kSubstituicao = "Substituição";
  static constexpr const char* kComplemento = "Complemento de Valores";

  // The user's message refusing the referenced CT-e, or "" when it may be
  // substituted (substituicao) or complemented: its stored status must be
  // exactly "Transmitida"; a substitution also needs no transmitted CT-e
  // referring to it and a referenced CT-e that is not itself a complement.
  [[nodiscard]] static std::string Recusa(int32_t codReferenciado, bool substituicao);

  // The model/series of the referenced CT-e (0 when it does not exist).
  [[nodiscard]] static int32_t ModeloSerie(int32_t codReferenciado);

  // Creates the new CT-e and returns its key while the referenced CT-e is held
  // under the lock its transmission and events take, with Recusa read again
  // there: EvxCTe (nothing written) with Recusa's text, or what another
  // station that holds it does (TTravaCTe::MensagemOcupado: "CT-e <n> está
  // sendo transmitido por outra estação." while it cancels it, say). Returns 0 (nothing written) when the
  // series is still empty and primeiro is below 1. Its number is the series'
  // next one, taken under the lock inside the insert's transaction (primeiro
  // for an empty series). With the reform switch on, the default
  // classification of the model is set, the totals become valorcte +
  // outrosvalores, and the IBS/CBS columns are those the entry form computes
  // for that total and classification (TCalculoIBSCBSCTe). A complement
  // carries no presumed credit, and under CST 60 its retained base is its own
  // total and its value base × rate; a substitute keeps the original's ICMS.
  // Database and tax errors reach the caller with everything rolled back.
  [[nodiscard]] static int32_t Gerar(int32_t codReferenciado, bool substituicao, int32_t primeiro);
};

}  // namespace cte::gestao
