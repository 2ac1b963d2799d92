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
// Novamente?"). The account's sequence is advanced, the file written whole
// and synced under a temporary name in its folder (a full disk or a folder
// that refuses stops it here, nothing marked), the boleto marked "R" only
// while its status is still the one read (rows changed checked), and the file
// renamed to its name only after the commit: a commit that fails leaves no
// file and the same name free for the next try. No hard link is needed, so
// FAT and exFAT disks and network shares work as any folder.
//
// The temporary name, ".<name>.<database's oid>-<transaction>-<boleto>.pendente",
// says whose it is and which transaction records it. Every remittance of the
// account first settles those a station left in the folder (killed after or
// before its commit, its connection lost at the commit, the name refused): a
// committed one gets its name, one that never committed is removed, one still
// in course or of another database is left. A boleto whose remittance was
// recorded but whose file got no name gets that file, not a second number. A
// commit whose answer was lost with the connection is asked on a new session.
//
// Deleting or cancelling a boleto locks the same row, so it waits for a
// remittance in course or makes it leave the boleto out. A lock another
// station holds is waited for with "Aguardando outra estação…" on screen, for
// at most TEsperaOutraEstacao::limite.
//
// Each company database and bank account has its own folder (files and
// sequence apart; the database's lock is its own, so two databases sharing a
// data folder must never share a folder):
// Boleto/Remessa/<database>/<bank name>/Agência <agência>-<dígito> Conta <conta>-<dígito>
// in the data folder. Files of earlier versions stay where they were.
#include <cstdint>
#include <filesystem>
#include <functional>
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
  // Followed by the temporary file's path.
  static constexpr const char* kRegistroIncerto =
      "A conexão com o banco de dados caiu ao registrar a remessa e não foi possível saber se ela foi registrada. "
      "Gere a remessa deste boleto de novo: se foi registrada, o arquivo recebe seu nome sem gastar outro número; "
      "se não, ela é gerada. Arquivo temporário: ";

  // The account's folder of the company database `base` under the data
  // folder; each part one folder, never a path, two databases never the same.
  [[nodiscard]] static std::filesystem::path Pasta(const std::string& base, const TContaRemessa& conta);

  // Writes the boleto's remittance file (see above); its path. Nothing, with
  // nothing written, when the boleto is already at the bank (remitted or
  // returned) and `novamente` is false: the clerk is to be asked; but a
  // remitted boleto whose file was left without its name gets it and its
  // path. Raises EBoletoException (a boleto deleted or cancelled, a bank
  // without layout, a file name taken or a file that cannot be written: nothing
  // stays; a file that got no name after the commit, or a commit of unknown
  // outcome: the message names the temporary file), EvxCTe (a wait that gave
  // up) or DbError (nothing stays).
  [[nodiscard]] static std::optional<std::filesystem::path> Gerar(platform::db::Connection& conexao, int32_t codboleto,
                                                                  bool novamente);

  // Tests stop a station here: the remittance committed, its file not yet named.
  static inline std::function<void()> aoRegistrar;

  // "Gerar Remessa" of a CT-e (its boleto for the remittance when none is
  // given), with the clerk's questions and messages through `alerta`: the
  // boleto remitted, or nothing (refused, answered "Não", failed: said so,
  // failures written to the error log).
  static std::optional<int32_t> GerarComPerguntas(platform::db::Connection& conexao, app::IAlerta& alerta,
                                                  int32_t codcte, std::optional<int32_t> codboleto);
};

}  // namespace cte::gestao
