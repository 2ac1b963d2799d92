// 100,000 rows of a 20-column entity written and read back through the
// data-access object, then the same with the best plain libpq loop: a
// statement prepared once and run for batches of the same shape as the
// object's (the same number of rows per statement, values as text), and a
// prepared select whose rows are converted into a struct with the same
// conversions (numbers, Booleans, day counts). Insert and select ratios are
// printed apart; each side keeps its best of several rounds, since other work
// on the machine makes single timings noisy.
//
// Needs the libpq environment (PGHOST, PGPORT, PGUSER, PGPASSWORD) of a server
// where it may create and drop a database of its own.
//   dao [--params N] [--rounds N]    (a bare number is --params, as before)
#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/Declaracao.h"
#include "framework/dao/TvxDAO.h"
#include "framework/dao/TvxPoolQuery.h"
#include "platform/memoria/RetencaoMemoria.h"

using namespace vx;

namespace {

class TLinha : public TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Id = 0;
  int32_t I1 = 0, I2 = 0, I3 = 0, I4 = 0, I5 = 0;
  std::string S1, S2, S3, S4, S5;
  double D1 = 0, D2 = 0, D3 = 0, D4 = 0;
  bool B1 = false, B2 = false;
  TDateTime T1, T2;
  int64_t L1 = 0;
};

const TvxTipo& TLinha::VxTipo() {
  static const TvxTipo t = DeclaraTipo<TLinha>(
      "Bench.TLinha", {Tabela("linha", "linha", "l")},
      {VX_PROP(TLinha, Id, Campo("id", "id", "l"), PKPg{}, AutoIncPG{}), VX_PROP(TLinha, I1, Campo("i1", "", "l")),
       VX_PROP(TLinha, I2, Campo("i2", "", "l")), VX_PROP(TLinha, I3, Campo("i3", "", "l")),
       VX_PROP(TLinha, I4, Campo("i4", "", "l")), VX_PROP(TLinha, I5, Campo("i5", "", "l")),
       VX_PROP(TLinha, S1, Campo("s1", "", "l")), VX_PROP(TLinha, S2, Campo("s2", "", "l")),
       VX_PROP(TLinha, S3, Campo("s3", "", "l")), VX_PROP(TLinha, S4, Campo("s4", "", "l")),
       VX_PROP(TLinha, S5, Campo("s5", "", "l")), VX_PROP(TLinha, D1, Campo("d1", "", "l")),
       VX_PROP(TLinha, D2, Campo("d2", "", "l")), VX_PROP(TLinha, D3, Campo("d3", "", "l")),
       VX_PROP(TLinha, D4, Campo("d4", "", "l")), VX_PROP(TLinha, B1, Campo("b1", "", "l")),
       VX_PROP(TLinha, B2, Campo("b2", "", "l")), VX_PROP(TLinha, T1, Campo("t1", "", "l")),
       VX_PROP(TLinha, T2, Campo("t2", "", "l")), VX_PROP(TLinha, L1, Campo("l1", "", "l"))});
  return t;
}

constexpr int kLinhas = 100000;
constexpr double kMeta = 1.30;  // either ratio
constexpr int kColunasInsert = 19;  // every column but the serial key
constexpr const char* kDdl =
    "create table linha (id serial primary key, i1 integer, i2 integer, i3 integer, i4 integer, i5 integer, "
    "s1 text, s2 text, s3 text, s4 text, s5 text, d1 float8, d2 float8, d3 float8, d4 float8, b1 boolean, "
    "b2 boolean, t1 timestamp, t2 timestamp, l1 bigint)";

// The plain side's row: the same values the entity holds.
struct Linha {
  int32_t id = 0, i[5] = {};
  std::string s[5];
  double d[4] = {};
  bool b[2] = {};
  TDateTime t[2];
  int64_t l = 0;
};

double Segundos(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

void Checa(PGresult* r, PGconn* c, const char* oque) {
  const auto s = PQresultStatus(r);
  if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
    std::string msg = std::string(oque) + ": " + PQerrorMessage(c);
    PQclear(r);
    throw std::runtime_error(msg);
  }
  PQclear(r);
}

TvxEntidadeLista<TLinha> Entidades() {
  TvxEntidadeLista<TLinha> l;
  for (int i = 0; i < kLinhas; ++i) {
    auto& e = l.Add();
    e.I1 = i, e.I2 = i * 2, e.I3 = i % 7, e.I4 = -i, e.I5 = 42;
    e.S1 = "nome " + std::to_string(i), e.S2 = "rua das flores", e.S3 = "Curitiba", e.S4 = "PR", e.S5 = "obs";
    e.D1 = i * 0.5, e.D2 = 1.25, e.D3 = 3.5, e.D4 = -2.75;
    e.B1 = i % 2 == 0, e.B2 = true;
    e.T1 = TDateTime::Encode(2024, 1, 1, 10, 0, i % 60), e.T2 = TDateTime::Encode(2025, 6, 30);
    e.L1 = 10000000000LL + i;
  }
  return l;
}

std::vector<Linha> Structs() {
  std::vector<Linha> v(kLinhas);
  for (int i = 0; i < kLinhas; ++i) {
    Linha& x = v[static_cast<size_t>(i)];
    x.i[0] = i, x.i[1] = i * 2, x.i[2] = i % 7, x.i[3] = -i, x.i[4] = 42;
    x.s[0] = "nome " + std::to_string(i), x.s[1] = "rua das flores", x.s[2] = "Curitiba", x.s[3] = "PR", x.s[4] = "obs";
    x.d[0] = i * 0.5, x.d[1] = 1.25, x.d[2] = 3.5, x.d[3] = -2.75;
    x.b[0] = i % 2 == 0, x.b[1] = true;
    x.t[0] = TDateTime::Encode(2024, 1, 1, 10, 0, i % 60), x.t[1] = TDateTime::Encode(2025, 6, 30);
    x.l = 10000000000LL + i;
  }
  return v;
}

// Value texts as the server reads them: shortest exact doubles, ISO date-times.
template <class N>
void Numero(std::string& out, N v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.assign(buf, r.ptr);
}

// Digits written by hand, as the data-access layer writes them: a general
// formatter per value would make the plain side slower than it need be.
void DataHora(std::string& out, TDateTime t) {
  const TDateParts p = t.Parts();
  const struct {
    int valor, largura;
    char depois;
  } partes[] = {{p.year, 4, '-'},   {p.month, 2, '-'},  {p.day, 2, ' '},          {p.hour, 2, ':'},
                {p.minute, 2, ':'}, {p.second, 2, '.'}, {p.millisecond, 3, '\0'}};
  char buf[23];
  int pos = 0;
  for (const auto& x : partes) {
    int v = x.valor;
    for (int i = x.largura - 1; i >= 0; --i, v /= 10) buf[pos + i] = static_cast<char>('0' + v % 10);
    pos += x.largura;
    if (x.depois != '\0') buf[pos++] = x.depois;
  }
  out.assign(buf, sizeof buf);
}

std::string TextoInsert(int linhas) {
  std::string sql = "insert into linha (i1,i2,i3,i4,i5,s1,s2,s3,s4,s5,d1,d2,d3,d4,b1,b2,t1,t2,l1) values ";
  int k = 0;
  for (int r = 0; r < linhas; ++r) {
    sql += r ? ",(" : "(";
    for (int col = 0; col < kColunasInsert; ++col) sql += (col ? ",$" : "$") + std::to_string(++k);
    sql += ")";
  }
  return sql;
}

// Prepared multi-row inserts of porLote rows (a shorter statement for the rest), one transaction.
double InsereLibpq(PGconn* c, const std::vector<Linha>& dados, int porLote) {
  auto t0 = std::chrono::steady_clock::now();
  Checa(PQexec(c, "BEGIN"), c, "begin");
  Checa(PQprepare(c, "ins", TextoInsert(porLote).c_str(), 0, nullptr), c, "prepare");
  bool restoPreparado = false;
  std::vector<std::string> textos(static_cast<size_t>(porLote) * kColunasInsert);
  std::vector<const char*> ptr(textos.size());
  for (int inicio = 0; inicio < kLinhas; inicio += porLote) {
    const int n = std::min(porLote, kLinhas - inicio);
    size_t k = 0;
    for (int r = 0; r < n; ++r) {
      const Linha& x = dados[static_cast<size_t>(inicio + r)];
      for (int v : x.i) Numero(textos[k++], v);
      for (const std::string& s : x.s) textos[k++] = s;
      for (double d : x.d) Numero(textos[k++], d);
      for (bool b : x.b) textos[k++] = b ? "true" : "false";
      for (TDateTime t : x.t) DataHora(textos[k++], t);
      Numero(textos[k++], x.l);
    }
    for (size_t j = 0; j < k; ++j) ptr[j] = textos[j].c_str();
    const char* nome = "ins";
    if (n != porLote) {
      if (!restoPreparado) Checa(PQprepare(c, "resto", TextoInsert(n).c_str(), 0, nullptr), c, "prepare");
      restoPreparado = true;
      nome = "resto";
    }
    Checa(PQexecPrepared(c, nome, static_cast<int>(k), ptr.data(), nullptr, nullptr, 0), c, "insert");
  }
  Checa(PQexec(c, "COMMIT"), c, "commit");
  Checa(PQexec(c, "DEALLOCATE ALL"), c, "deallocate");
  return Segundos(t0);
}

template <class N>
N LeNumero(const char* s) {
  N v{};
  std::from_chars(s, s + std::strlen(s), v);
  return v;
}

// "yyyy-mm-dd hh:mm:ss[.ffffff]" into a day count, to the millisecond.
TDateTime LeDataHora(const char* s) {
  auto dig = [&](int a, int n) {
    int v = 0;
    for (int k = 0; k < n; ++k) v = v * 10 + (s[a + k] - '0');
    return v;
  };
  const int y = dig(0, 4), mo = dig(5, 2), d = dig(8, 2), h = dig(11, 2), mi = dig(14, 2), se = dig(17, 2);
  long micro = 0;
  int n = 0;
  if (s[19] == '.')
    for (const char* p = s + 20; *p >= '0' && *p <= '9'; ++p, ++n) micro = micro * 10 + (*p - '0');
  for (; n < 6; ++n) micro *= 10;
  const double dia = TDayCount::EncodeDate(y, mo, d);
  const long ms = ((h * 60L + mi) * 60L + se) * 1000L + (micro + 500) / 1000;
  return TDateTime(TDayCount::Compose(dia, static_cast<double>(ms) / 86400000.0));
}

double LeLibpq(PGconn* c, size_t& linhas) {
  auto t0 = std::chrono::steady_clock::now();
  PGresult* p = PQprepare(c, "sel", "select id,i1,i2,i3,i4,i5,s1,s2,s3,s4,s5,d1,d2,d3,d4,b1,b2,t1,t2,l1 from linha", 0,
                          nullptr);
  Checa(p, c, "prepare");
  PGresult* r = PQexecPrepared(c, "sel", 0, nullptr, nullptr, nullptr, 0);
  if (PQresultStatus(r) != PGRES_TUPLES_OK) Checa(r, c, "select");
  std::vector<Linha> v(static_cast<size_t>(PQntuples(r)));
  for (int row = 0; row < PQntuples(r); ++row) {
    Linha& x = v[static_cast<size_t>(row)];
    x.id = LeNumero<int32_t>(PQgetvalue(r, row, 0));
    for (int k = 0; k < 5; ++k) x.i[k] = LeNumero<int32_t>(PQgetvalue(r, row, 1 + k));
    for (int k = 0; k < 5; ++k) x.s[k].assign(PQgetvalue(r, row, 6 + k), static_cast<size_t>(PQgetlength(r, row, 6 + k)));
    for (int k = 0; k < 4; ++k) x.d[k] = LeNumero<double>(PQgetvalue(r, row, 11 + k));
    for (int k = 0; k < 2; ++k) x.b[k] = PQgetvalue(r, row, 15 + k)[0] == 't';
    for (int k = 0; k < 2; ++k) x.t[k] = LeDataHora(PQgetvalue(r, row, 17 + k));
    x.l = LeNumero<int64_t>(PQgetvalue(r, row, 19));
  }
  linhas = v.size();
  PQclear(r);
  Checa(PQexec(c, "DEALLOCATE ALL"), c, "deallocate");
  return Segundos(t0);
}

struct Tempos {
  double insere = 1e300, le = 1e300;
  size_t linhas = 0;
  void Guarda(double i, double l, size_t n) {
    insere = std::min(insere, i);
    le = std::min(le, l);
    if (n > 0) linhas = n;
  }
};

}  // namespace

int main(int argc, char** argv) {
  platform::memoria::ReterMemoriaLiberada();  // as the program does at its start
  int rodadas = 6;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg == "--params" && a + 1 < argc) TvxDAOBase::DefineMaxParametrosPorLote(std::atoi(argv[++a]));
    else if (arg == "--rounds" && a + 1 < argc) rodadas = std::max(1, std::atoi(argv[++a]));
    else if (!arg.empty() && arg[0] >= '0' && arg[0] <= '9') TvxDAOBase::DefineMaxParametrosPorLote(std::atoi(arg.c_str()));
    else {
      std::fprintf(stderr, "usage: dao [--params N] [--rounds N]\n");
      return 2;
    }
  }
  platform::db::Connection admin;
  const std::string banco = "fxbench_dao_" + std::to_string(getpid());
  admin.ExecuteRaw("create database " + admin.QuoteIdentifier(banco));
  int rc = 0;
  try {
    platform::db::Connection conn(admin.params().WithDatabase(banco));
    conn.ExecuteRaw(kDdl);
    const std::string info = "host=" + conn.host() + " port=" + std::to_string(conn.port()) + " dbname=" + banco;
    PGconn* c = PQconnectdb(info.c_str());
    if (PQstatus(c) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(c));
    const int porLote = std::max(1, TvxDAOBase::MaxParametrosPorLote() / kColunasInsert);
    const auto dados = Structs();
    Tempos dao, pq;
    // Each round inserts the same rows both ways into the emptied table, then
    // reads the table both ways several times, taking turns, so that a swing
    // of the machine's load falls on both sides alike; each side keeps its
    // best time. The side that runs second finds memory the first one gave
    // back and is spared the page faults of fresh memory: the order alternates.
    constexpr int kLeiturasPorRodada = 3;
    for (int k = 0; k < rodadas; ++k) {
      const bool daoPrimeiro = k % 2 == 0;
      double insDao = 0, insPq = 0;
      auto insereDao = [&] {
        auto lista = Entidades();
        auto d = TvxDAO<TLinha>::New(conn, true);
        const auto t0 = std::chrono::steady_clock::now();
        d->Insert(true, lista, 0);
        insDao = Segundos(t0);
      };
      auto inserePq = [&] { insPq = InsereLibpq(c, dados, porLote); };
      if (daoPrimeiro) {
        insereDao();
        conn.ExecuteRaw("truncate linha restart identity");
        inserePq();
      } else {
        inserePq();
        conn.ExecuteRaw("truncate linha restart identity");
        insereDao();
      }
      dao.Guarda(insDao, 1e300, 0);
      pq.Guarda(insPq, 1e300, 0);
      for (int j = 0; j < kLeiturasPorRodada; ++j) {
        auto leDao = [&] {
          auto d = TvxDAO<TLinha>::New(conn, true);
          const auto t0 = std::chrono::steady_clock::now();
          const size_t n = d->Find(0)->Itens().Count();
          dao.Guarda(1e300, Segundos(t0), n);
        };
        auto lePq = [&] {
          size_t n = 0;
          const double t = LeLibpq(c, n);
          pq.Guarda(1e300, t, n);
        };
        if ((j % 2 == 0) == daoPrimeiro) {
          leDao();
          lePq();
        } else {
          lePq();
          leDao();
        }
      }
      conn.ExecuteRaw("truncate linha restart identity");
    }
    PQfinish(c);
    TvxPoolQuery::DescartarConexao(conn);

    std::printf("rows: %d of 20 columns; %d rows (%d parameters) per insert statement; best of %d inserts and %d "
                "selects a side\n",
                kLinhas, porLote, porLote * kColunasInsert, rodadas, rodadas * kLeiturasPorRodada);
    const auto meta = [](double r) { return r <= kMeta ? "met" : "NOT met"; };
    std::printf("insert  data-access object %8.3f s   plain libpq %8.3f s   ratio %.2f (goal at most %.2f: %s)\n",
                dao.insere, pq.insere, dao.insere / pq.insere, kMeta, meta(dao.insere / pq.insere));
    std::printf("select  data-access object %8.3f s   plain libpq %8.3f s   ratio %.2f (goal at most %.2f: %s)"
                "  (%zu / %zu rows)\n",
                dao.le, pq.le, dao.le / pq.le, kMeta, meta(dao.le / pq.le), dao.linhas, pq.linhas);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_dao: %s\n", e.what());
    rc = 1;
  }
  admin.ExecuteRaw("drop database if exists " + admin.QuoteIdentifier(banco));
  return rc;
}
