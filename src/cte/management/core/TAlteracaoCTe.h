#pragma once
// Every change of a stored CT-e that is not its sending (the entry form's save,
// its sub-records, its deletion, its instalments and boletos) runs under the
// same lock across stations as a transmission (TTravaCTe), and reads the CT-e's
// stored state under it, never a window's copy: while another station holds
// the CT-e the change is refused at once; a CT-e whose request reached or may
// have reached the authority keeps its fiscal values and its row.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cte/management/core/TTravaCTe.h"

namespace platform::db {
class Connection;
}

namespace cte::gestao {

class TAlteracaoCTe {
 public:
  enum class TTipo {
    // The CT-e's values: refused once it has a status.
    Alteracao,
    // The CT-e itself: refused once it has a stored result, even without status.
    // (Its money, instalments and boletos, takes the same lock shared:
    // TFinanceiroCTe::TravarECancelado.)
    Exclusao
  };

  enum class TAlcance {
    // Held while this object lives.
    Sessao,
    // Held to the end of the connection's open transaction (a write that
    // runs inside a caller's transaction); let go with its commit or rollback.
    Transacao
  };

  // Takes the CT-e's lock on the connection and reads its number and stored
  // state. `atividade` is what other stations refused meanwhile are told
  // (by default Alteracao or Exclusao, as the kind). A failure of the
  // database leaves as DbError.
  TAlteracaoCTe(platform::db::Connection& conexao, int32_t codcte, TTipo tipo, TAlcance alcance = TAlcance::Sessao,
                std::optional<TAtividadeCTe> atividade = std::nullopt);
  ~TAlteracaoCTe();
  TAlteracaoCTe(const TAlteracaoCTe&) = delete;
  TAlteracaoCTe& operator=(const TAlteracaoCTe&) = delete;

  [[nodiscard]] bool Permitida() const { return FMotivo.empty(); }
  // Why the change is refused: what another station holding the CT-e is
  // doing (TTravaCTe::MensagemOcupado), MensagemTransmitido, or kNaoExiste;
  // empty when permitted.
  [[nodiscard]] const std::string& Motivo() const { return FMotivo; }
  [[nodiscard]] int32_t NumeroCTe() const { return FNumero; }
  // For a writer without a dialog of its own (an import, a direct insert):
  // raises EvxCTe with Motivo() when refused, so nothing is written.
  void Exigir() const;

  static constexpr const char* kNaoExiste = "O CT-e não existe mais.";
  // "CT-e <n> já foi transmitido e não pode ser alterado." / "... excluído."
  [[nodiscard]] static std::string MensagemTransmitido(int32_t numerocte, TTipo tipo);
  // What a save is told when the stored CT-e is no longer what its window
  // read: "O CT-e <n> foi alterado por outra estação. Feche a janela e abra-o de novo."
  [[nodiscard]] static std::string MensagemAlteradoPorOutraEstacao(int32_t numerocte);

 private:
  std::unique_ptr<TTravaCTe> FTrava;
  int32_t FNumero = 0;
  std::string FMotivo;
};

}  // namespace cte::gestao
