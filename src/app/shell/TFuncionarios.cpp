/*
 * Checks, creates and lists the users in funcionario, changes their passwords and records
 * administrative operations in operacaoadm. Both lookups, by user name and by code, go through
 * Conferir, which reads the matching rows, tests the password here rather than in SQL, and has
 * AlterarSenha replace one still stored in clear. Login runs the lookup on the main connection and
 * keeps the user found as its logged-in user. The other methods work on the connection they are
 * given and open no transaction of their own.
 */
#include "app/shell/TFuncionarios.h"

#include "app/shell/TRelogio.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/db/Connection.h"

namespace app {

namespace db = platform::db;
using platform::crypto::PasswordHash;

// The filter is joined into the SQL as it stands, so it must be fixed text that uses :chave; the
// caller's value travels only as a bound parameter. If several rows match, the first one whose
// password fits is returned.
std::optional<TFuncionarioConferido> TFuncionarios::Conferir(db::Connection& conexao, const char* filtro,
                                                             const db::Value& chave, const std::string& senha) {
  const db::Result r = conexao.Execute(
      std::string("select codfuncionario, nome, usuario, senha, coalesce(administrador, false), coalesce(inativo, false) "
                  "from funcionario f where ") + filtro,
      {{"chave", chave}});
  for (int i = 0; i < r.rowCount(); ++i) {
    // A null password is read as empty text, so AsText is not called on a null field.
    const std::string guardada = r.field(i, 3).IsNull() ? std::string() : r.field(i, 3).AsText();
    bool confere = false;
    bool converter = false;
    if (PasswordHash::IsHash(guardada)) {
      confere = PasswordHash::Verify(senha, guardada);
    } else {
      // A password still in clear: compared in constant time, replaced by its hash below.
      confere = PasswordHash::VerifyPlain(senha, guardada);
      // Set only after a match, so a wrong password never rewrites the stored one.
      converter = confere;
    }
    if (!confere) continue;
    TFuncionarioConferido f;
    f.codfuncionario = r.field(i, 0).AsInt32();
    f.nome = r.field(i, 1).IsNull() ? std::string() : r.field(i, 1).AsText();
    f.usuario = r.field(i, 2).IsNull() ? std::string() : r.field(i, 2).AsText();
    f.administrador = r.field(i, 4).AsBool();
    // An inactive user with the right password is still returned; the flag leaves the decision to
    // the caller.
    f.inativo = r.field(i, 5).AsBool();
    // Uses the password just typed, the same text that was stored, so the user's password stays
    // the same and only its stored form changes.
    if (converter) AlterarSenha(conexao, f.codfuncionario, senha);
    return f;
  }
  return std::nullopt;
}

std::optional<TFuncionarioConferido> TFuncionarios::ConferirPorUsuario(db::Connection& conexao, const std::string& usuario,
                                                                       const std::string& senha) {
  return Conferir(conexao, "f.usuario = :chave", usuario, senha);
}

std::optional<TFuncionarioConferido> TFuncionarios::ConferirPorCodigo(db::Connection& conexao, int codfuncionario,
                                                                      const std::string& senha) {
  return Conferir(conexao, "f.codfuncionario = :chave", codfuncionario, senha);
}

int TFuncionarios::CriarFuncionario(db::Connection& conexao, const std::string& nome, const std::string& usuario,
                                    const std::string& senha, bool administrador) {
  // The returning clause brings back the generated code with the insert itself, so no second query
  // is needed to find the new row.
  const db::Result r = conexao.Execute(
      "insert into funcionario (nome, usuario, senha, administrador) values (:nome, :usuario, :senha, :adm) "
      "returning codfuncionario",
      {{"nome", nome}, {"usuario", usuario}, {"senha", PasswordHash::Make(senha)}, {"adm", administrador}});
  return r.field(0, 0).AsInt32();
}

// Takes the password in clear and hashes it here; passing a hash would hash it again. The result
// is discarded, so a code that matches no row goes unreported.
void TFuncionarios::AlterarSenha(db::Connection& conexao, int codfuncionario, const std::string& senha) {
  (void)conexao.Execute("update funcionario set senha = :senha where codfuncionario = :cod",
                        {{"senha", PasswordHash::Make(senha)}, {"cod", codfuncionario}});
}

std::vector<TFuncionarioListado> TFuncionarios::ListaAutorizadores(db::Connection& conexao,
                                                                  bool somenteAdministradores) {
  // bool_or gives true if any configuracao row asks for hiding, and null when the table is empty;
  // coalesce turns that into false, so there is one row to read in either case.
  const bool ocultarInativos =
      conexao.Execute("select coalesce(bool_or(naoexibir_usuario_inativo), false) from configuracao", {})
          .field(0, 0)
          .AsBool();
  const auto r = conexao.Execute(
      "select codfuncionario, nome from funcionario f where (:todos or f.administrador) "
      "and (not :ocultar or not coalesce(f.inativo, false)) order by nome collate \"pt-BR-x-icu\", codfuncionario",
      {{"todos", !somenteAdministradores}, {"ocultar", ocultarInativos}});
  std::vector<TFuncionarioListado> lista;
  for (int i = 0; i < r.rowCount(); ++i) lista.push_back({r.field(i, 0).AsInt32(), r.field(i, 1).AsText()});
  return lista;
}

void TFuncionarios::RegistraOperacaoAdm(db::Connection& conexao, std::string_view formulario,
                                        std::string_view operacao, int codusuario) {
  conexao.Execute(
      "insert into operacaoadm (formulario, codusuario, dataoperacao, tipooperacao) "
      "values (:formulario, :codusuario, :dataoperacao, :tipooperacao)",
      {{"formulario", std::string(formulario)},
       {"codusuario", codusuario},
       {"dataoperacao", TRelogio::Agora()},
       {"tipooperacao", std::string(operacao)}});
}

bool TFuncionarios::Login(const std::string& usuario, const std::string& senha) {
  auto& principal = TConexaoPrincipal::Instancia();
  const auto f = ConferirPorUsuario(principal.GetConn(), usuario, senha);
  if (!f) return false;
  // Reached only after a match, so a refused attempt leaves the previous logged-in user in place.
  principal.FuncionarioLogado() = {f->codfuncionario, f->nome, f->usuario, f->administrador};
  return true;
}

}  // namespace app
