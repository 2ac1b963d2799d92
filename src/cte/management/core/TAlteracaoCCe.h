#pragma once
// Every write of a correction letter (its save, its deletion, its sending)
// runs under the lock of its CT-e across stations (TTravaCTe, the lock a
// transmission and every event take) and reads the letter's stored row under
// it, never a window's copy. A letter that was sent, or whose request may have
// reached the authority, is never changed or deleted: while a station sends it
// the lock keeps every other out, and afterwards its stored status says so.
#include <cstdint>
#include <memory>
#include <string>

#include "cte/management/core/TCteCCe.h"

namespace platform::db {
class Connection;
}

namespace cte::gestao {

class TTravaCTe;

class TAlteracaoCCe {
 public:
  enum class TTipo {
    // A new letter of the CT-e (codcte_cce 0): its sequence is drawn here.
    Nova,
    // The letter's corrections: only while "Pendente" or "Erro".
    Alteracao,
    // The letter itself: not once it was sent or may have been.
    Exclusao,
    // The letter's sending: not once it was registered.
    Envio
  };

  // Status of a letter whose request left for the authority and whose answer
  // never came back (a station that stopped in the middle included): it may
  // be registered, so it is neither edited nor deleted; sending it again
  // settles it (the authority answers a repeat with a duplicate, which is
  // settled by one query of what is registered).
  static constexpr const char* kEnviadoSemRetorno = "Enviado sem retorno";
  static constexpr int kLimite = 20;

  // Takes the CT-e's lock on the connection (held while this object lives)
  // and reads the CT-e's number and the letter's stored row. A failure of the
  // database leaves as DbError.
  TAlteracaoCCe(platform::db::Connection& conexao, int32_t codcte, int32_t codcte_cce, TTipo tipo);
  ~TAlteracaoCCe();
  TAlteracaoCCe(const TAlteracaoCCe&) = delete;
  TAlteracaoCCe& operator=(const TAlteracaoCCe&) = delete;

  [[nodiscard]] bool Permitida() const { return FMotivo.empty(); }
  // Why not, naming the letter; empty when permitted.
  [[nodiscard]] const std::string& Motivo() const { return FMotivo; }
  // The stored letter as read under the lock (empty for a new one).
  [[nodiscard]] const TCteCCe& Carta() const { return FCarta; }
  [[nodiscard]] int32_t NumeroCTe() const { return FNumero; }
  // A new letter's sequence: the highest stored for the CT-e plus one, drawn
  // under the lock.
  [[nodiscard]] int32_t ProximaSequencia() const { return FProxima; }

  // "A CC-e nº <seq> ..." for messages.
  [[nodiscard]] static std::string NomeCarta(int32_t nseqevento);
  // Whether a status lets the letter be edited ("Pendente", "Erro", any case).
  [[nodiscard]] static bool Editavel(const std::string& status);
  // Whether the letter's request reached or may have reached the authority
  // ("Enviado", "Enviado sem retorno").
  [[nodiscard]] static bool TalvezRegistrada(const std::string& status);

 private:
  std::unique_ptr<TTravaCTe> FTrava;
  TCteCCe FCarta;
  int32_t FNumero = 0;
  int32_t FProxima = 0;
  std::string FMotivo;
};

}  // namespace cte::gestao
