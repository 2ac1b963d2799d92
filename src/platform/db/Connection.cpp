#include "platform/db/Connection.h"

#include <atomic>

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/db/DbError.h"
#include "platform/db/SessionTimeZone.h"
#include "platform/files/ArquivoAutoridades.h"

namespace platform::db {
namespace {

constexpr Oid kByteaOid = 17;

std::string Trimmed(const char* text) {
  std::string s = text == nullptr ? std::string() : std::string(text);
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return (v != nullptr && *v != '\0') ? std::string(v) : fallback;
}

// The server's words for a failed result: primary message, then detail and hint.
std::string ServerMessage(const PGresult* r, PGconn* conn) {
  const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  if (primary == nullptr) return Trimmed(r ? PQresultErrorMessage(r) : PQerrorMessage(conn));
  std::string text = primary;
  if (const char* detail = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL)) text += "\nDetail: " + std::string(detail);
  if (const char* hint = PQresultErrorField(r, PG_DIAG_MESSAGE_HINT)) text += "\nHint: " + std::string(hint);
  return text;
}

void IgnoreNotice(void*, const char*) {}

}  // namespace

void Connection::ConnDeleter::operator()(pg_conn* c) const { PQfinish(c); }
void Connection::CancelDeleter::operator()(pg_cancel* c) const { PQfreeCancel(c); }

namespace {
std::atomic<std::uint64_t> nextSerial{1};
}

Connection::Connection(const ConnectionParams& params) : params_(params), serial_(nextSerial++) { Connect(); }

void Connection::Reopen(const ConnectionParams& params) {
  Close();
  params_ = params;
  Connect();
}

void Connection::Close() {
  {
    std::lock_guard lock(cancelMutex_);
    cancel_.reset();
    conn_.reset();
  }
  lost_ = false;
  // What was prepared lived in the session that ended; a later session is
  // another connection to every holder of its serial or life token.
  forgottenPrepared_.clear();
  serial_ = nextSerial++;
  alive_ = std::make_shared<char>(0);
}

void Connection::Connect() {
  const ConnectionParams& params = params_;
  std::vector<const char*> keys;
  std::vector<const char*> values;
  const std::string port = params.port > 0 ? std::to_string(params.port) : std::string();
  const std::string timeout = std::to_string(params.connectTimeoutSeconds);
  // Result getters read ISO dates; texts are UTF-8 throughout the program. The
  // session keeps the program's time zone: current_date and now() in column
  // defaults give the clerk's day, and timestamps read back as the program wrote them.
  const std::string options = "-c DateStyle=ISO,YMD -c TimeZone=" + SessionTimeZone::OfProcess();
  static const std::string kEncoding = "UTF8";
  // The authorities that sign the server's certificate decide whom the
  // password goes to (platform/files/ArquivoAutoridades). A missing file is
  // left to libpq, which says so when it needs it; "system" is libpq's name
  // for the system's own authorities.
  const files::ArquivoAutoridades autoridades(params.sslrootcert == "system" ? std::string() : params.sslrootcert);
  if (!autoridades.Aceito() && !autoridades.Ausente()) throw DbError(DbError::Kind::Connect, autoridades.Recusa());
  const std::string sslrootcert = autoridades.Caminho().empty() ? params.sslrootcert : autoridades.Caminho();
  auto add = [&](const char* key, const std::string& value) {
    if (!value.empty()) {
      keys.push_back(key);
      values.push_back(value.c_str());
    }
  };
  add("host", params.host);
  add("hostaddr", params.hostaddr);
  add("port", port);
  add("dbname", params.database);
  add("user", params.user);
  add("password", params.password);
  add("application_name", params.applicationName);
  if (params.connectTimeoutSeconds > 0) add("connect_timeout", timeout);
  add("sslmode", params.sslmode);
  add("sslrootcert", sslrootcert);
  add("options", options);
  add("client_encoding", kEncoding);
  // A server that vanished without closing the connection (power cut, cable
  // pulled) is given up after about a minute of silence, as the server gives up
  // a vanished station, instead of the kernel's two hours: the statement that
  // waits on it fails as a lost connection.
  static const std::pair<const char*, std::string> kVigia[] = {{"keepalives", "1"},
                                                               {"keepalives_idle", "30"},
                                                               {"keepalives_interval", "10"},
                                                               {"keepalives_count", "3"},
                                                               {"tcp_user_timeout", "60000"}};
  for (const auto& [chave, valor] : kVigia) add(chave, valor);
  keys.push_back(nullptr);
  values.push_back(nullptr);

  conn_.reset(PQconnectdbParams(keys.data(), values.data(), 0));
  if (!conn_) throw DbError(DbError::Kind::Connect, "cannot connect: out of memory");

  // Name what was tried even when libpq took it from the environment.
  std::string triedHost = PQhost(conn_.get()) ? PQhost(conn_.get()) : "";
  std::string triedPort = PQport(conn_.get()) ? PQport(conn_.get()) : "";
  if (triedHost.empty()) triedHost = !params.host.empty() ? params.host : EnvOr("PGHOST", "localhost");
  if (triedPort.empty()) triedPort = !port.empty() ? port : EnvOr("PGPORT", "5432");
  host_ = triedHost;
  port_ = std::atoi(triedPort.c_str());
  database_ = params.database;

  if (PQstatus(conn_.get()) != CONNECTION_OK) {
    std::string message = "cannot connect to the PostgreSQL server at " + triedHost + ":" + triedPort;
    const char* db = PQdb(conn_.get());
    if (db != nullptr && *db != '\0') message += " (database \"" + std::string(db) + "\")";
    message += ": " + Trimmed(PQerrorMessage(conn_.get()));
    conn_.reset();  // never keep a half-open handle
    throw DbError(DbError::Kind::Connect, message);
  }
  PQsetNoticeProcessor(conn_.get(), &IgnoreNotice, nullptr);
  database_ = PQdb(conn_.get());
  user_ = PQuser(conn_.get());
  std::lock_guard lock(cancelMutex_);
  cancel_.reset(PQgetCancel(conn_.get()));
}

Connection::~Connection() {
  std::lock_guard lock(cancelMutex_);
  cancel_.reset();
  conn_.reset();
}

bool Connection::IsOpen() const { return !lost_ && conn_ && PQstatus(conn_.get()) == CONNECTION_OK; }

bool Connection::InTransaction() const {
  if (!IsOpen()) return false;
  const auto status = PQtransactionStatus(conn_.get());
  return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

std::string Connection::Setting(const std::string& key) const {
  if (!conn_) return {};
  std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> options(PQconninfo(conn_.get()), &PQconninfoFree);
  for (const PQconninfoOption* o = options.get(); o != nullptr && o->keyword != nullptr; ++o)
    if (key == o->keyword) return o->val != nullptr ? o->val : "";
  return {};
}

std::string Connection::host() const { return host_; }
int Connection::port() const { return port_; }
std::string Connection::database() const { return database_; }
std::string Connection::user() const { return user_; }
int Connection::backendPid() const { return IsOpen() ? PQbackendPID(conn_.get()) : 0; }

std::string Connection::QuoteIdentifier(std::string_view name) const {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '\0') throw DbError(DbError::Kind::Usage, "an identifier cannot hold a NUL character");
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

bool Connection::Cancel() {
  std::lock_guard lock(cancelMutex_);
  if (!cancel_) return false;
  char error[256] = {};
  return PQcancel(cancel_.get(), error, sizeof error) == 1;
}

void Connection::ThrowLost(std::string_view statementText, std::string message, std::string sqlState) {
  {
    std::lock_guard lock(cancelMutex_);
    lost_ = true;
    cancel_.reset();
    conn_.reset();  // the socket is dead; release it now rather than at destruction
  }
  Raise(DbError(DbError::Kind::ConnectionLost,
                "connection to the PostgreSQL server at " + host_ + ":" + std::to_string(port_) + " was lost" +
                    (message.empty() ? std::string() : ": " + message),
                sqlState, std::string(statementText)));
}

void Connection::Raise(const DbError& error) {
  if (errorObserver_) {
    try {
      errorObserver_(error);
    } catch (...) {
      // The observer only reports; the statement's own error is what the caller gets.
    }
  }
  throw error;
}

void Connection::EnsureOpen(std::string_view statementText) {
  if (!lost_ && !conn_)
    Raise(DbError(DbError::Kind::ConnectionLost,
                  "the connection to the PostgreSQL server at " + host_ + ":" + std::to_string(port_) + " is closed",
                  {}, std::string(statementText)));
  if (lost_ || !conn_) ThrowLost(statementText, {});
  if (PQstatus(conn_.get()) != CONNECTION_OK) ThrowLost(statementText, Trimmed(PQerrorMessage(conn_.get())));
}

Result Connection::Check(pg_result* raw, std::string_view statementText) {
  Result result(raw, std::string(statementText));  // owns raw from here on, also when throwing
  if (raw == nullptr) {
    const std::string message = Trimmed(PQerrorMessage(conn_.get()));
    if (PQstatus(conn_.get()) != CONNECTION_OK) ThrowLost(statementText, message);
    Raise(DbError(DbError::Kind::Statement, message, {}, std::string(statementText)));
  }
  switch (PQresultStatus(raw)) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_EMPTY_QUERY:
      return result;
    case PGRES_COPY_IN:
    case PGRES_COPY_OUT:
    case PGRES_COPY_BOTH: {
      // COPY through stdin/stdout has no data source here: end it and drain the replies.
      PQputCopyEnd(conn_.get(), "COPY through the client is not supported");
      char* buffer = nullptr;
      while (PQgetCopyData(conn_.get(), &buffer, 0) > 0) PQfreemem(buffer);
      while (PGresult* rest = PQgetResult(conn_.get())) PQclear(rest);
      if (PQstatus(conn_.get()) != CONNECTION_OK) ThrowLost(statementText, Trimmed(PQerrorMessage(conn_.get())));
      throw DbError(DbError::Kind::Usage, "COPY to or from the client is not supported", {}, std::string(statementText));
    }
    default: {
      const char* state = PQresultErrorField(raw, PG_DIAG_SQLSTATE);
      std::string message = ServerMessage(raw, conn_.get());
      if (PQstatus(conn_.get()) != CONNECTION_OK) ThrowLost(statementText, message, state ? state : "");
      Raise(DbError(DbError::Kind::Statement, message, state ? state : "", std::string(statementText)));
    }
  }
}

Result Connection::Run(std::string_view statementText, const std::string& sql, const std::vector<std::string>& names,
                       const std::vector<const Value*>& values, const char* preparedName) {
  EnsureOpen(statementText);
  DropForgottenPrepared();
  const std::size_t n = values.size();
  Parametros& b = parametros_;
  if (b.texts.size() < n) b.texts.resize(n);
  std::vector<std::string>& texts = b.texts;
  std::vector<const char*>& pointers = b.pointers;
  std::vector<int>& lengths = b.lengths;
  std::vector<int>& formats = b.formats;
  std::vector<Oid>& types = b.types;
  pointers.assign(n, nullptr);
  lengths.assign(n, 0);
  formats.assign(n, 0);
  types.assign(n, 0);  // 0: the server infers the type from where the parameter stands
  for (std::size_t i = 0; i < n; ++i) {
    const Value& v = *values[i];
    if (v.IsNull()) continue;
    if (const Bytes* bytes = v.bytes()) {
      pointers[i] = reinterpret_cast<const char*>(bytes->data());
      if (bytes->empty()) pointers[i] = "";
      lengths[i] = static_cast<int>(bytes->size());
      formats[i] = 1;  // binary: every byte arrives unchanged
      types[i] = kByteaOid;
      continue;
    }
    // A text goes as it stands, without a copy; other values as their text form.
    const std::string* own = v.text();
    // Text travels as a C string, which libpq ends at the first NUL: the value would
    // arrive cut short and be stored or compared as something the caller never gave.
    if (own != nullptr && own->find('\0') != std::string::npos)
      throw DbError(DbError::Kind::Parameter,
                    "parameter \":" + (i < names.size() ? names[i] : "$" + std::to_string(i + 1)) +
                        "\" holds a NUL byte, which a PostgreSQL text value cannot store",
                    {}, std::string(statementText));
    if (own == nullptr) {
      texts[i].clear();
      v.AppendParameterText(texts[i]);
    }
    const std::string& text = own != nullptr ? *own : texts[i];
    pointers[i] = text.c_str();
    lengths[i] = static_cast<int>(text.size());
  }
  PGresult* raw = preparedName != nullptr
                      ? PQexecPrepared(conn_.get(), preparedName, static_cast<int>(n), pointers.data(), lengths.data(),
                                       formats.data(), 0)
                      : PQexecParams(conn_.get(), sql.c_str(), static_cast<int>(n), types.data(), pointers.data(),
                                     lengths.data(), formats.data(), 0);
  return Check(raw, statementText);
}

void Connection::Prepare(const std::string& name, const std::string& sql, const std::vector<const Value*>& values,
                         std::string_view statementText) {
  EnsureOpen(statementText);
  DropForgottenPrepared();
  std::vector<Oid> types(values.size(), 0);
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i]->bytes() != nullptr) types[i] = kByteaOid;
  (void)Check(PQprepare(conn_.get(), name.c_str(), sql.c_str(), static_cast<int>(types.size()), types.data()),
              statementText);
}

Result Connection::Execute(std::string_view sql, const Params& params) { return Execute(NamedSql(sql), params); }

Result Connection::Execute(const NamedSql& sql, const Params& params) {
  const auto values = sql.Bind(params);
  return Run(sql.text(), sql.positional(), sql.names(), values, nullptr);
}

Result Connection::ExecuteRaw(std::string_view sql) {
  EnsureOpen(sql);
  DropForgottenPrepared();
  const std::string text(sql);
  return Check(PQexec(conn_.get(), text.c_str()), sql);
}

void Connection::ForgetPrepared(std::string name) {
  if (!IsOpen()) return;  // the server dropped it with the session
  // Only outside a transaction block: a failing DEALLOCATE must not abort the caller's work.
  if (PQtransactionStatus(conn_.get()) == PQTRANS_IDLE) {
    PGresult* r = PQexec(conn_.get(), ("DEALLOCATE " + QuoteIdentifier(name)).c_str());
    const bool ok = r != nullptr && PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (ok || !IsOpen()) return;
  }
  forgottenPrepared_.push_back(std::move(name));
}

void Connection::DropForgottenPrepared() {
  if (forgottenPrepared_.empty() || !IsOpen()) return;
  if (PQtransactionStatus(conn_.get()) != PQTRANS_IDLE) return;
  auto names = std::move(forgottenPrepared_);
  forgottenPrepared_.clear();
  for (auto& name : names) ForgetPrepared(std::move(name));
}

}  // namespace platform::db
