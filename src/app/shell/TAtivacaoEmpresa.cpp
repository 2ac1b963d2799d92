/*
 * Moves the running program to another company's database and loads its settings. AtivarDB
 * switches the main connection first, because the later steps work through it: the schema update,
 * which can refuse the company, then the reform rules, then the configuration and issuing company.
 * Exceptions on the way are logged and turned into false, so callers must test the result.
 * VersaoConferida is a separate check for a company that is already active.
 */
#include "app/shell/TAtivacaoEmpresa.h"

#include "app/shell/TAtualizacaoBanco.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TRelogio.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataSet.h"

namespace app {

std::function<void()> TAtivacaoEmpresa::ChamaEmitente;

bool TAtivacaoEmpresa::AtivarDB(const platform::dataset::DataSet& listaEmpresas) {
  std::string banco;
  try {
    banco = listaEmpresas.Fields(listaEmpresas.FindField("banco")).AsString();
  } catch (const std::exception& e) {
    TLogErro::GravaLog("ConexaoBanco", {}, "AtivarDB", e, true, false);
    return false;
  }
  // Called outside the try because the overload logs its own failures; each one is logged once.
  return AtivarDB(banco);
}

bool TAtivacaoEmpresa::AtivarDB(const std::string& banco) {
  try {
    auto& conexao = TConexaoPrincipal::Instancia();
    conexao.AtivarBanco(banco);
    // Leaves before any rule is written or configuration read when a newer program has updated
    // this database.
    if (!VerificaAtualizacao()) return false;
    // Done before AbreConfiguracao, so that a switch saved here is in place when the configuration
    // is read.
    AtivaRegrasReforma();
    AbreConfiguracao();
    auto& emitente = conexao.TabEmitente();
    // A row whose codemitente is below 1 counts as no issuing company, the same as an empty table.
    const bool semEmitente = emitente.IsEmpty() || emitente.FieldByName("codemitente").AsInteger() < 1;
    if (semEmitente && ChamaEmitente) ChamaEmitente();
    return true;
  } catch (const std::exception& e) {
    TLogErro::GravaLog("ConexaoBanco", {}, "AtivarDB", e, true, false);
    return false;
  }
}

bool TAtivacaoEmpresa::VerificaAtualizacao() {
  TAtualizacaoBanco atualizacao;
  const auto resultado = atualizacao.AtualizaBanco(TConexaoPrincipal::Instancia().Parametros(), TShell::Alerta());
  if (!resultado.bancoMaisNovo) return true;
  (void)TShell::Alerta().Alerta(resultado.erro, TTipoAlerta::TAPressioneESC);
  return false;
}

bool TAtivacaoEmpresa::VersaoConferida() {
  int versao = -1;
  try {
    versao = TAtualizacaoBanco::VersaoAtual(TConexaoPrincipal::Instancia().GetConn());
  } catch (const std::exception&) {
    return true;
  }
  const int programa = TAtualizacaoBanco::VersaoDoPrograma();
  // An equal or older version passes; this check does not update an older database.
  if (versao <= programa) return true;
  const std::string aviso = TAtualizacaoBanco::AvisoBancoMaisNovo(versao, programa);
  TLogErro::GravaLog("ConexaoBanco", "configuracao", "VersaoConferida", aviso, false, false);
  (void)TShell::Alerta().Alerta(aviso, TTipoAlerta::TAPressioneESC);
  return false;
}

void TAtivacaoEmpresa::AtivaRegrasReforma() {
  auto& q = TConexaoPrincipal::Instancia().QAtivaRegras();
  q.Close();
  q.Open();
  if (q.IsEmpty()) return;
  // Tested apart from the rules' own flag: once the automatic switch has been made, rules that
  // were turned off again stay off.
  if (q.FieldByName("ativourtautomatico").AsBoolean()) return;
  if (TRelogio::Hoje() < vx::TDate::Encode(2026, 1, 1)) return;
  if (q.FieldByName("ativaregrasreforma").AsBoolean()) return;
  q.Edit();
  q.FieldByName("ativaregrasreforma").SetValue(true);
  // Saved in the same Post as the rules; this flag is what prevents a second automatic switch.
  q.FieldByName("ativourtautomatico").SetValue(true);
  q.Post();
  q.ApplyUpdates();
}

void TAtivacaoEmpresa::AbreConfiguracao() {
  auto& conexao = TConexaoPrincipal::Instancia();
  // Closing first makes Open read again instead of keeping the previous company's rows.
  conexao.QConfiguracao().Close();
  conexao.QConfiguracao().Open();
  conexao.TabEmitente().Close();
  conexao.TabEmitente().Open();
}

}  // namespace app
