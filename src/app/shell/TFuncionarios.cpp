#include "app/shell/TFuncionarios.h"

#include <openssl/crypto.h>

#include "platform/crypto/PasswordHash.h"
#include "platform/db/Connection.h"

namespace app {

namespace db = platform::db;
using platform::crypto::PasswordHash;

std::optional<TFuncionarioConferido> TFuncionarios::Conferir(db::Connection& conexao, const char* filtro,
                                                             const db::Value& chave, const std::string& senha) {
  const db::Result r = conexao.Execute(
      std::string("select codfuncionario, nome, usuario, senha, coalesce(administrador, false), coalesce(inativo, false) "
                  "from funcionario f where ") + filtro,
      {{"chave", chave}});
  for (int i = 0; i < r.rowCount(); ++i) {
    const std::string guardada = r.field(i, 3).IsNull() ? std::string() : r.field(i, 3).AsText();
    bool confere = false;
    bool converter = false;
    if (PasswordHash::IsHash(guardada)) {
      confere = PasswordHash::Verify(senha, guardada);
    } else {
      // A password still in clear: compared in constant time, replaced by its hash below.
      confere = guardada.size() == senha.size() && CRYPTO_memcmp(guardada.data(), senha.data(), senha.size()) == 0;
      converter = confere;
    }
    if (!confere) continue;
    TFuncionarioConferido f;
    f.codfuncionario = r.field(i, 0).AsInt32();
    f.nome = r.field(i, 1).IsNull() ? std::string() : r.field(i, 1).AsText();
    f.usuario = r.field(i, 2).IsNull() ? std::string() : r.field(i, 2).AsText();
    f.administrador = r.field(i, 4).AsBool();
    f.inativo = r.field(i, 5).AsBool();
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
  const db::Result r = conexao.Execute(
      "insert into funcionario (nome, usuario, senha, administrador) values (:nome, :usuario, :senha, :adm) "
      "returning codfuncionario",
      {{"nome", nome}, {"usuario", usuario}, {"senha", PasswordHash::Make(senha)}, {"adm", administrador}});
  return r.field(0, 0).AsInt32();
}

void TFuncionarios::AlterarSenha(db::Connection& conexao, int codfuncionario, const std::string& senha) {
  (void)conexao.Execute("update funcionario set senha = :senha where codfuncionario = :cod",
                        {{"senha", PasswordHash::Make(senha)}, {"cod", codfuncionario}});
}

bool TFuncionarios::Login(const std::string& usuario, const std::string& senha) {
  auto& principal = TConexaoPrincipal::Instancia();
  const auto f = ConferirPorUsuario(principal.GetConn(), usuario, senha);
  if (!f) return false;
  principal.FuncionarioLogado() = {f->codfuncionario, f->nome, f->usuario, f->administrador};
  return true;
}

}  // namespace app
