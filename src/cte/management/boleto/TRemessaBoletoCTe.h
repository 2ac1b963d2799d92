#pragma once
// The remittance file of one boleto, safe with several stations remitting,
// deleting and cancelling boletos of the same bank account at once.
//
// One remittance of an account at a time, across stations: a session lock of
// the account is held from the first read until the file has its name. Under
// it, in one transaction, the account's row and the boleto's row are locked
// and the boleto read again there: a boleto deleted, cancelled (its CT-e's
// money cancelled, status "C") or remitted by another station meanwhile is not
// sent; the last asks the clerk first ("Remessa Já Gerada, Deseja Gerar
// Novamente?"). The account's sequence is advanced, the file written without a
// name, the boleto marked "R" only while its status is still the one read
// (rows changed checked), and the file takes its name only after the commit:
// a commit that fails leaves no file and the same name free for the next try.
// Deleting or cancelling a boleto locks the same row, so it waits for a
// remittance in course or makes it leave the boleto out. A lock another
// station holds is waited for with "Aguardando outra estação…" on screen, for
// at most TEsperaOutraEstacao::limite.
//
// Each bank account has its own folder (files and sequence apart):
// Boleto/Remessa/<bank name>/Agência <agência>-<dígito> Conta <conta>-<dígito>
// in the data folder. Files of earlier versions stay where they were, in the
// bank's folder above.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::db {
class Connection;
}
namespace app {
class IAlerta;
}

namespace cte::gestao {

// The bank account a remittance is for, as the bank register holds it.
struct TContaRemessa {
  int32_t codbanco = 0;
  std::string nome, numero, agencia, digitoagencia, conta, digitoconta;
};

class TRemessaBoletoCTe {
 public:
  static constexpr const char* kRemessaJaGerada = "Remessa Já Gerada, Deseja Gerar Novamente?";
  static constexpr const char* kBoletoExcluido = "O boleto foi excluído por outra estação: a remessa não foi gerada.";
  static constexpr const char* kBoletoAlterado =
      "O boleto foi alterado por outra estação: a remessa não foi gerada. Tente novamente.";
  static constexpr const char* kConexaoPerdida =
      "A conexão com o banco de dados caiu durante a remessa: nenhum arquivo foi gravado. Tente novamente.";

  // The account's folder under the data folder; each part one folder, never a path.
  [[nodiscard]] static std::filesystem::path Pasta(const TContaRemessa& conta);

  // Writes the boleto's remittance file (see above); its path. Nothing, with
  // nothing written, when the boleto is already at the bank (remitted or
  // returned) and `novamente` is false: the clerk is to be asked. Raises
  // EBoletoException (a boleto deleted or cancelled, a bank without layout, a
  // file name taken), EvxCTe (a wait that gave up) or DbError; nothing stays.
  [[nodiscard]] static std::optional<std::filesystem::path> Gerar(platform::db::Connection& conexao, int32_t codboleto,
                                                                  bool novamente);

  // "Gerar Remessa" of a CT-e (its boleto for the remittance when none is
  // given), with the clerk's questions and messages through `alerta`: the
  // boleto remitted, or nothing (refused, answered "Não", failed: said so,
  // failures written to the error log).
  static std::optional<int32_t> GerarComPerguntas(platform::db::Connection& conexao, app::IAlerta& alerta,
                                                  int32_t codcte, std::optional<int32_t> codboleto);
};

}  // namespace cte::gestao
