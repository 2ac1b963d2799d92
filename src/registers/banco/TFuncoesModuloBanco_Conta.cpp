/*
 * Keeps one shared query over contabanco behind the bank-account combo and recomputes the
 * accounts' stored balances in one SQL statement. Lista and FiltraBanco both change the where
 * clause of that one query, so the latest call decides which accounts it offers. They reach it
 * through CriarDM, which first moves it to the current main connection. A std::exception in Lista,
 * FiltraBanco or AtualizaSaldoContas is logged and shown, not passed to the caller.
 */
#include "registers/banco/TFuncoesModuloBanco_Conta.h"

#include <cstdint>
#include <exception>
#include <memory>

#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TLogErro.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace registers {

namespace ds = platform::dataset;
namespace db = platform::db;

namespace {

// fonte points at lookup and is declared after it, so it is destroyed first. conexao keeps the
// serial of the connection last given to the query, which Conectada compares with the current one.
struct Modulo {
  Modulo() : lookup(app::GetConn()), conexao(app::GetConn().serial()) {
    lookup.SetSQL("select cb.codconta, cb.numeroconta, cb.codbanco from contabanco cb");
    lookup.SetKeyFields({"codconta"});
    lookup.DeclareField("codconta", ds::FieldDeclaration().Label("Código"));
    lookup.DeclareField("numeroconta", ds::FieldDeclaration().Label("Nº Conta"));
    lookup.DeclareField("codbanco", ds::FieldDeclaration().Label("Cód. Banco"));
    fonte.SetDataSet(&lookup);
  }
  // Follows the program's main connection when the company was activated again.
  ds::Query& Conectada() {
    db::Connection& c = app::GetConn();
    if (c.serial() != conexao) {
      lookup.SetConnection(c);
      conexao = c.serial();
    }
    return lookup;
  }
  ds::Query lookup;
  std::uint64_t conexao;
  app::kit::TDataSource fonte;
};

Modulo& Instancia() {
  static Modulo m;
  return m;
}

// The balance of every account in one statement: the cash-book entries of the
// chart-of-accounts accounts linked to it (and to an existing bank), in
// numeric, rounded to cents.
constexpr const char* kAtualizaSaldos =
    "update contabanco cbx set saldatual = coalesce(("
    "select round(sum(case pc.tipo when 'S' then -(lc.valor::numeric) when 'E' then lc.valor::numeric "
    "when 'A' then case when lc.tipoambos = 'S' then -(lc.valor::numeric) else lc.valor::numeric end end), 2) "
    "from livrocaixa lc "
    "join planoconta pc on pc.codplanoconta = lc.codplanoconta "
    "join banco b on b.codbanco = pc.codbanco "
    "join contabanco cb on cb.codconta = pc.codcontabanco "
    "where cb.codconta = cbx.codconta), 0)::double precision";

}  // namespace

ds::Query& TFuncoesModuloBanco_Conta::CriarDM() { return Instancia().Conectada(); }

app::kit::TDataSource& TFuncoesModuloBanco_Conta::DSListaLoockupBanco_Conta() { return Instancia().fonte; }

void TFuncoesModuloBanco_Conta::Lista(app::kit::TDBLookupComboBoxC& combo) {
  try {
    ds::Query& q = CriarDM();
    q.SetSort("numeroconta");
    // Closed before its where clause changes; DeleteWhere then drops the bank that an earlier
    // FiltraBanco left.
    if (q.Active()) q.Close();
    q.DeleteWhere();
    q.Open();
    combo.SetLista(&Instancia().fonte, "codconta", "numeroconta");
    ds::DataField* campo = combo.Campo();
    // A combo without a field stays usable; one bound to a read-only field is disabled.
    combo.setEnabled(campo == nullptr || !campo->readOnly());
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "Lista", e, true, false);
  }
}

void TFuncoesModuloBanco_Conta::FiltraBanco(int codbanco) {
  try {
    ds::Query& q = CriarDM();
    // Returns before Close, so the accounts offered until now stay, including an earlier bank's
    // filter.
    if (codbanco <= 0) return;
    q.Close();
    q.DeleteWhere();
    q.AddWhere("cb.codbanco = :codbanco");
    q.Params().Set("codbanco", codbanco);
    q.Open();
  } catch (const std::exception& e) {
    // The lookup may still offer another bank's accounts: the clerk is told.
    app::TLogErro::GravaLog(kModulo, kTabela, "FiltraBanco", e, true, false);
  }
}

// Entries of 100.00 on an "E" account and 30.50 on an "S" account give 69.50; on an "A" account a
// null tipoambos adds. Inside a caller's transaction nothing is committed here, so the new
// balances last only if the caller commits.
bool TFuncoesModuloBanco_Conta::AtualizaSaldoContas() {
  try {
    db::Connection& c = app::GetConn();
    std::unique_ptr<db::Transaction> tx;
    if (!c.InTransaction()) tx = std::make_unique<db::Transaction>(c);
    (void)c.ExecuteRaw(kAtualizaSaldos);
    if (tx) tx->Commit();
    return true;
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "Alterar", e, true, false);
    return false;
  }
}

}  // namespace registers
