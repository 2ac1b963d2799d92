/*
 * Turns a dataset's current row into a readable change entry and inserts it into historicoregistro
 * on the caller's connection. Texto builds the entry, comparing old and current values for an
 * update and listing the fields for an insert or delete; GravaHistoricoRegistro adds the logged-in
 * user and the time and stores it. Both rely on a process-wide list of credential columns, guarded
 * by a mutex, which must be filled through DeclararSegredo before the entries that need it are
 * built.
 */
#include "app/shell/THistoricoRegistro.h"

#include <mutex>
#include <set>
#include <utility>

#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TRelogio.h"
#include "app/shell/TUteis.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

namespace app {

namespace ds = platform::dataset;

namespace {
// What the trail says of a credential that was set or changed, never its value.
constexpr const char* kSegredoAlterado = "(alterado)";

// The set is read and changed only with trava held.
struct Segredos {
  std::mutex trava;
  std::set<std::pair<std::string, std::string>, std::less<>> colunas;
};
Segredos& TodosSegredos() {
  // Created on first use, so a declaration made during static initialisation already finds it
  // ready.
  static Segredos s;
  return s;
}
}  // namespace

// Declaring a column twice changes nothing. Names are compared exactly, so they must be spelled
// like the tabela given to Texto and the field's own name, case included.
void THistoricoRegistro::DeclararSegredo(std::string_view tabela, std::string_view coluna) {
  Segredos& s = TodosSegredos();
  const std::lock_guard<std::mutex> l(s.trava);
  s.colunas.emplace(std::string(tabela), std::string(coluna));
}

bool THistoricoRegistro::EhSegredo(std::string_view tabela, std::string_view coluna) {
  Segredos& s = TodosSegredos();
  const std::lock_guard<std::mutex> l(s.trava);
  return s.colunas.count(std::pair<std::string, std::string>(tabela, coluna)) > 0;
}

const char* THistoricoRegistro::NomeTipo(TTipoAlteracao tipo) {
  switch (tipo) {
    case TTipoAlteracao::Insercao: return "Inserção";
    case TTipoAlteracao::Alteracao: return "Alteração";
    case TTipoAlteracao::Exclusao: return "Exclusão";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

// Reads dados without moving it, so the caller must have it on the affected row. For an update it
// must still hold the old values beside the new ones, or nothing would seem changed.
std::string THistoricoRegistro::Texto(const ds::DataSet& dados, std::string_view modulo, std::string_view tabela,
                                      int codregistro, int sequencia, TTipoAlteracao tipo,
                                      std::string_view nomeFuncionario, vx::TDateTime momento) {
  std::string texto;
  auto linha = [&texto](std::string_view a, std::string_view b = {}) {
    texto += a;
    texto += b;
    texto += "\r\n";
  };
  linha("Nome Funcionario.......: ", nomeFuncionario);
  linha("Data / Hora Alteração..: ", TUteis::DataHoraTexto(momento));
  linha("Modulo.................: ", modulo);
  linha("Tabela Banco...........: ", tabela);
  linha("Codigo.................: ", std::to_string(codregistro));
  linha("sequência..............: ", std::to_string(sequencia));
  linha("");
  const std::string separador = "-----------------------------";
  if (tipo == TTipoAlteracao::Alteracao) {
    bool algum = false;
    // Collected apart from the heading, which is added only once a change is known.
    std::string campos;
    for (int i = 0; i < dados.FieldCount(); ++i) {
      const ds::DataField& f = dados.Fields(i);
      // Only this exact class name is skipped. An update that changes nothing but such a field
      // therefore gives an empty text and no entry.
      if (f.ClassName() == "TBlobField") continue;
      const auto& antes = dados.OldValue(i);
      const auto& agora = dados.Value(i);
      // Two nulls count as unchanged whatever the comparison of the values says of them.
      if (antes == agora || (antes.IsNull() && agora.IsNull())) continue;
      algum = true;
      campos += "Campo......: " + f.displayLabel() + "\r\n";
      // The change is still listed, so the trail shows that the credential was replaced, but
      // neither value is put into the text.
      if (EhSegredo(tabela, f.name())) {
        campos += "-Novo......: " + std::string(kSegredoAlterado) + "\r\n";
      } else {
        campos += "-Anterior..: " + f.TextOf(antes, false) + "\r\n";
        campos += "-Novo......: " + f.TextOf(agora, false) + "\r\n";
      }
      campos += separador + "\r\n";
    }
    if (!algum) return {};
    linha("---------- Informações Alteradas ----------");
    linha("");
    texto += campos;
    return texto;
  }
  // Any type other than an insert is headed as a deletion here, updates having returned above.
  linha(tipo == TTipoAlteracao::Insercao ? "********** Registro Inserido **********" : "********** REGISTRO EXCLUÍDO **********");
  for (int i = 0; i < dados.FieldCount(); ++i) {
    const ds::DataField& f = dados.Fields(i);
    if (f.ClassName() == "TBlobField") continue;
    linha("Campo..: ", f.displayLabel());
    const std::string valor = f.TextOf(dados.Value(i), false);
    // An empty credential stays empty, so the entry shows that none was set; a filled one gives
    // the marker, in a deletion as well.
    linha(".......: ", EhSegredo(tabela, f.name()) && !valor.empty() ? std::string(kSegredoAlterado) : valor);
    linha(separador);
  }
  return texto;
}

// Catches nothing: a failed insert reaches the caller, whose transaction can then undo the
// recorded change along with its entry.
bool THistoricoRegistro::GravaHistoricoRegistro(platform::db::Connection& conexao, const ds::DataSet& dados,
                                                std::string_view modulo, std::string_view tabela, int codregistro,
                                                int sequencia, TTipoAlteracao tipo) {
  const auto& funcionario = TConexaoPrincipal::Instancia().FuncionarioLogado();
  const std::string texto =
      Texto(dados, modulo, tabela, codregistro, sequencia, tipo, funcionario.nome, TRelogio::Agora());
  // Only an update without differences gives an empty text, as the other types always have their
  // heading lines.
  if (texto.empty()) return false;
  platform::db::Params p;
  // Without a logged-in employee (code 0 or less) the column is stored as null rather than as a
  // code that belongs to nobody.
  p.Set("codfuncionario", funcionario.codfuncionario > 0 ? platform::db::Value(funcionario.codfuncionario) : nullptr);
  (void)conexao.Execute(
      "INSERT INTO historicoregistro(codfuncionario, datahora, modulo, tabelabanco, codregistro, sequenciaregistro, "
      "informacoes, tipoalteracao) values (:codfuncionario, :datahora, :modulo, :tabelabanco, :codregistro, "
      ":sequenciaregistro, :informacoes, :tipoalteracao)",
      p.Set("datahora", TRelogio::Agora())
          .Set("modulo", std::string(modulo))
          .Set("tabelabanco", std::string(tabela))
          .Set("codregistro", codregistro)
          .Set("sequenciaregistro", sequencia)
          .Set("informacoes", texto)
          .Set("tipoalteracao", NomeTipo(tipo)));
  return true;
}

}  // namespace app
