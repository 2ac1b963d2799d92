#pragma once
// The bank accounts (contabanco): no screen of their own. They offer the
// bank-account lookup of the chart-of-accounts form, narrowed to one bank by
// FiltraBanco, and their current balance, recomputed from the cash book each
// time an account of the chart of accounts is saved.
namespace app::kit {
class TDBLookupComboBoxC;
class TDataSource;
}  // namespace app::kit
namespace platform::dataset {
class Query;
}

namespace registers {

class TFuncoesModuloBanco_Conta {
 public:
  static constexpr const char* kModulo = "Conta";
  static constexpr const char* kTabela = "contabanco";
  static constexpr const char* kCampoChave = "codconta";

  // The lookup of the bank accounts (codconta, numeroconta, codbanco), made on
  // first use and kept to the end, on the program's main connection.
  static platform::dataset::Query& CriarDM();
  [[nodiscard]] static app::kit::TDataSource& DSListaLoockupBanco_Conta();

  // Binds a bank-account combo to every account (by number): an earlier
  // FiltraBanco no longer holds. Errors logged under "Lista" and shown.
  static void Lista(app::kit::TDBLookupComboBoxC& combo);
  // The lookup then holds only the accounts of that bank; 0 or a negative
  // bank changes nothing. Errors logged under "FiltraBanco" and shown.
  static void FiltraBanco(int codbanco);
  // Every bank account's saldatual := the signed sum of the cash-book entries
  // of the chart-of-accounts accounts that point to it ("E" adds, "S"
  // subtracts, "A" subtracts when the entry's tipoambos is "S" and adds
  // otherwise), summed exactly and rounded to 2 places; 0 without entries. The
  // opening balance does not enter it. All accounts change together or none:
  // a failure keeps every old balance (logged under "Alterar" and shown).
  // True when the balances were written.
  static bool AtualizaSaldoContas();
};

}  // namespace registers
