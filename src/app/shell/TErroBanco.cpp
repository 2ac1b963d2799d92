#include "app/shell/TErroBanco.h"

#include <exception>

#include "app/shell/TLogErro.h"
#include "platform/dataset/DataSetError.h"
#include "platform/db/DbError.h"

namespace app {

namespace {

// The failure a layer above carried inside its own (std::throw_with_nested),
// or null.
std::exception_ptr Interna(const std::exception& erro) {
  const auto* aninhada = dynamic_cast<const std::nested_exception*>(&erro);
  return aninhada != nullptr ? aninhada->nested_ptr() : nullptr;
}

}  // namespace

std::string TErroBanco::Texto(const std::exception& erro) {
  namespace db = platform::db;
  if (dynamic_cast<const platform::dataset::RowGoneError*>(&erro) != nullptr) return kRegistroAlterado;
  const auto* e = dynamic_cast<const db::DbError*>(&erro);
  if (e == nullptr) {
    // A wrapper of a database failure (its text the server's words) is told
    // as that failure.
    if (const std::exception_ptr interna = Interna(erro)) {
      try {
        std::rethrow_exception(interna);
      } catch (const std::exception& i) {
        if (std::string texto = Texto(i); texto != i.what()) return texto;
      } catch (...) {
      }
    }
    return erro.what();
  }
  if (ConexaoPerdida(erro)) return kConexaoPerdida;
  if (e->kind() == db::DbError::Kind::Connect) return kSemConexao;
  const std::string& estado = e->sqlState();
  // serialization_failure, deadlock_detected
  if (estado == "40001" || estado == "40P01") return kConflito;
  // lock_not_available (lock_timeout), query_canceled (statement_timeout)
  if (estado == "55P03" || estado == "57014") return kEsperaEsgotada;
  if (estado == "23505") return kDuplicado;
  if (estado == "23503") return kVinculado;
  if (estado == "23502") return kObrigatorio;
  // check_violation and the data exceptions: invalid input, too long, out of range
  if (estado == "23514" || estado.rfind("22", 0) == 0) return kValorRecusado;
  // Anything else the server or the layer says names statements and tables.
  return kRecusado;
}

std::string TErroBanco::Registrado(const std::exception& erro, std::string_view onde) {
  std::string texto = Texto(erro);
  if (texto != erro.what()) {
    try {
      TLogErro::GravaLog(onde, erro.what(), false);
    } catch (...) {
      // A log that cannot be written must not hide the failure from the clerk.
    }
  }
  return texto;
}

bool TErroBanco::ConexaoPerdida(const std::exception& erro) {
  namespace db = platform::db;
  const auto* e = dynamic_cast<const db::DbError*>(&erro);
  if (e == nullptr) {
    if (const std::exception_ptr interna = Interna(erro)) {
      try {
        std::rethrow_exception(interna);
      } catch (const std::exception& i) {
        return ConexaoPerdida(i);
      } catch (...) {
      }
    }
    return false;
  }
  if (e->kind() == db::DbError::Kind::ConnectionLost) return true;
  // admin_shutdown, crash_shutdown, cannot_connect_now: the server went away under the statement
  const std::string& estado = e->sqlState();
  return estado.rfind("57P", 0) == 0 || estado.rfind("08", 0) == 0;
}

}  // namespace app
