// 100,000 rows of a 20-column entity written and read back through the
// data-access object, then the same with plain libpq (one transaction,
// multi-row parameterised inserts; one select). Needs the libpq environment
// (PGHOST, PGPORT, PGUSER, PGPASSWORD) of a server where it may create and drop
// a database of its own.
#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/Declaracao.h"
#include "framework/dao/TvxDAO.h"
#include "framework/dao/TvxPoolQuery.h"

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
constexpr const char* kDdl =
    "create table linha (id serial primary key, i1 integer, i2 integer, i3 integer, i4 integer, i5 integer, "
    "s1 text, s2 text, s3 text, s4 text, s5 text, d1 float8, d2 float8, d3 float8, d4 float8, b1 boolean, "
    "b2 boolean, t1 timestamp, t2 timestamp, l1 bigint)";

double Segundos(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

void Checa(PGresult* r, PGconn* c, const char* oque) {
  const auto s = PQresultStatus(r);
  if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
    std::fprintf(stderr, "%s: %s\n", oque, PQerrorMessage(c));
    std::exit(1);
  }
}

TvxEntidadeLista<TLinha> Linhas() {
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

// Plain libpq: multi-row parameterised inserts of up to 65,535 parameters, one transaction.
double InsereLibpq(PGconn* c) {
  const int colunas = 19;
  const int porLote = 65535 / colunas;
  auto t0 = std::chrono::steady_clock::now();
  Checa(PQexec(c, "BEGIN"), c, "begin");
  std::vector<std::string> textos;
  std::vector<const char*> ptr;
  for (int inicio = 0; inicio < kLinhas; inicio += porLote) {
    const int n = std::min(porLote, kLinhas - inicio);
    std::string sql = "insert into linha (i1,i2,i3,i4,i5,s1,s2,s3,s4,s5,d1,d2,d3,d4,b1,b2,t1,t2,l1) values ";
    textos.clear();
    int k = 0;
    for (int r = 0; r < n; ++r) {
      const int i = inicio + r;
      sql += r ? ",(" : "(";
      for (int col = 0; col < colunas; ++col) sql += (col ? ",$" : "$") + std::to_string(++k);
      sql += ")";
      char t1[32];
      std::snprintf(t1, sizeof t1, "2024-01-01 10:00:%02d", i % 60);
      for (const std::string& v :
           {std::to_string(i), std::to_string(i * 2), std::to_string(i % 7), std::to_string(-i), std::string("42"),
            "nome " + std::to_string(i), std::string("rua das flores"), std::string("Curitiba"), std::string("PR"),
            std::string("obs"), std::to_string(i * 0.5), std::string("1.25"), std::string("3.5"), std::string("-2.75"),
            std::string(i % 2 == 0 ? "true" : "false"), std::string("true"), std::string(t1),
            std::string("2025-06-30 00:00:00"), std::to_string(10000000000LL + i)})
        textos.push_back(v);
    }
    ptr.clear();
    for (const auto& s : textos) ptr.push_back(s.c_str());
    Checa(PQexecParams(c, sql.c_str(), static_cast<int>(ptr.size()), nullptr, ptr.data(), nullptr, nullptr, 0), c,
          "insert");
  }
  Checa(PQexec(c, "COMMIT"), c, "commit");
  return Segundos(t0);
}

double LeLibpq(PGconn* c, size_t& linhas) {
  auto t0 = std::chrono::steady_clock::now();
  PGresult* r = PQexec(c, "select id,i1,i2,i3,i4,i5,s1,s2,s3,s4,s5,d1,d2,d3,d4,b1,b2,t1,t2,l1 from linha");
  Checa(r, c, "select");
  struct Linha {
    int id, i[5];
    std::string s[5];
    double d[4];
    bool b[2];
    std::string t[2];
    long long l;
  };
  std::vector<Linha> v(static_cast<size_t>(PQntuples(r)));
  for (int row = 0; row < PQntuples(r); ++row) {
    Linha& x = v[static_cast<size_t>(row)];
    x.id = std::atoi(PQgetvalue(r, row, 0));
    for (int k = 0; k < 5; ++k) x.i[k] = std::atoi(PQgetvalue(r, row, 1 + k));
    for (int k = 0; k < 5; ++k) x.s[k] = PQgetvalue(r, row, 6 + k);
    for (int k = 0; k < 4; ++k) x.d[k] = std::atof(PQgetvalue(r, row, 11 + k));
    for (int k = 0; k < 2; ++k) x.b[k] = PQgetvalue(r, row, 15 + k)[0] == 't';
    for (int k = 0; k < 2; ++k) x.t[k] = PQgetvalue(r, row, 17 + k);
    x.l = std::atoll(PQgetvalue(r, row, 19));
  }
  linhas = v.size();
  PQclear(r);
  return Segundos(t0);
}

}  // namespace

// Optional argument: the largest number of parameters of one insert statement.
int main(int argc, char** argv) {
  if (argc > 1) TvxDAOBase::DefineMaxParametrosPorLote(std::atoi(argv[1]));
  platform::db::Connection admin;
  const std::string banco = "fxbench_dao_" + std::to_string(getpid());
  admin.ExecuteRaw("create database " + admin.QuoteIdentifier(banco));
  int rc = 0;
  try {
    platform::db::Connection conn(admin.params().WithDatabase(banco));
    conn.ExecuteRaw(kDdl);
    auto lista = Linhas();
    auto dao = TvxDAO<TLinha>::New(conn, true);
    auto t0 = std::chrono::steady_clock::now();
    dao->Insert(true, lista, 0);
    const double insDao = Segundos(t0);
    t0 = std::chrono::steady_clock::now();
    const size_t lidasDao = dao->Find(0)->Itens().Count();
    const double selDao = Segundos(t0);
    conn.ExecuteRaw("truncate linha restart identity");

    const std::string info = "host=" + conn.host() + " port=" + std::to_string(conn.port()) + " dbname=" + banco;
    PGconn* c = PQconnectdb(info.c_str());
    if (PQstatus(c) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(c));
    const double insPq = InsereLibpq(c);
    size_t lidasPq = 0;
    const double selPq = LeLibpq(c, lidasPq);
    PQfinish(c);
    TvxPoolQuery::DescartarConexao(conn);

    std::printf("rows: %d of 20 columns (batches of up to %d parameters)\n", kLinhas, TvxDAOBase::MaxParametrosPorLote());
    std::printf("insert  data-access object %8.3f s   plain libpq %8.3f s   ratio %.2f\n", insDao, insPq, insDao / insPq);
    std::printf("select  data-access object %8.3f s   plain libpq %8.3f s   ratio %.2f  (%zu / %zu rows)\n", selDao, selPq,
                selDao / selPq, lidasDao, lidasPq);
    std::printf("total   data-access object %8.3f s   plain libpq %8.3f s   ratio %.2f\n", insDao + selDao, insPq + selPq,
                (insDao + selDao) / (insPq + selPq));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_dao: %s\n", e.what());
    rc = 1;
  }
  admin.ExecuteRaw("drop database if exists " + admin.QuoteIdentifier(banco));
  return rc;
}
