// Reform-rule look-ups from the tables and from the process-wide cache, and
// tax-engine items per second with the table-backed provider beside an
// in-memory one holding the same rules. Needs the PG* variables of a cluster;
// creates its own database and drops it at the end.
//   tax_rules [-n N]     N engine items per provider (default 200000); the
//                        look-ups from the database are N / 100 (at least 100)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/TAtualizacaoBanco.h"
#include "framework/controllers/TConexaoDAO.h"
#include "platform/db/Connection.h"
#include "tax/TMotorFiscal.h"
#include "tax/rt/TCacheRT.h"
#include "tax/rt/TController_Cst_Classtrib_Consulta_Gov.h"
#include "tax/rt/TProvedorRegrasRT_ORM.h"

namespace {

using tax::Currency;

// The schema update reports to nobody here.
class AlertaMudo : public app::IAlerta {
 public:
  // The update's questions all get false and a request for a path gets an empty string, so it has
  // to finish without an answer from anyone. A failure reaches main through the result of
  // AtualizaBanco, not through these calls.
  bool Alerta(std::string_view, app::TTipoAlerta, std::string_view, std::string_view) override { return false; }
  void Carregando(app::TTipoCarregando) override {}
  void AtualizaTextoCarregando(std::string_view) override {}
  void ProgressoAtualizacaoInicio(int, std::string_view) override {}
  void ProgressoAtualizacao(int, std::string_view) override {}
  void ProgressoAtualizacaoFim() override {}
  void CopiaSegurancaInicio() override {}
  void CopiaSegurancaFim() override {}
  std::string EscolherArquivoSalvar(std::string_view, std::string_view) override { return {}; }
  bool SalvarFoto(const std::string&) override { return false; }
  void ProcessarEventos() override {}
};

// The rules the tables receive, as the official download shapes them.
const char* const kRegras = R"([
  {"CST":"000","IndIBSCBS":true,"classificacoesTributarias":[{"cClassTrib":"000001"}]},
  {"CST":"200","IndIBSCBS":true,"IndRedAliq":true,
   "classificacoesTributarias":[{"cClassTrib":"200001","pRedIBS":60,"pRedCBS":60}]}])";

// Mirror of kRegras held in maps. The two must change together, because main compares the taxes
// each provider yields and ends with 1 when the sums differ. An unknown key gives a
// default-constructed rule, not an error.
class ProvedorMemoria : public tax::IProvedorRegrasRT {
 public:
  ProvedorMemoria() {
    tax::TRegraCST c{"000", true};
    csts_[c.Cst] = c;
    // The flags are positional, so their order has to follow the fields of TRegraCST; this rule
    // stands for the entry of kRegras with IndRedAliq alone set beside IndIBSCBS.
    c = {"200", true, false, true};
    csts_[c.Cst] = c;
    tax::TRegraClassTrib k;
    k.CClassTrib = "000001";
    k.Cst = "000";
    classes_[k.CClassTrib] = k;
    k.CClassTrib = "200001";
    k.Cst = "200";
    // Raw values carry four decimals: the 60 written in kRegras is 60 * 10000 = 600000 here.
    k.PRedIBS = k.PRedCBS = Currency::FromRaw(600000);
    classes_[k.CClassTrib] = k;
    // kRegras holds no rates, so these two (0.9 and 0.1) must equal what the table-backed provider
    // answers for the date and place used in Itens, or the checksums part.
    aliquotas_.PCBS = Currency::FromRaw(9000);
    aliquotas_.PIBSUF = Currency::FromRaw(1000);
  }
  tax::TRegraCST ObterCST(const std::string& a) override {
    auto it = csts_.find(a);
    return it == csts_.end() ? tax::TRegraCST{} : it->second;
  }
  tax::TRegraClassTrib ObterClassTrib(const std::string& a) override {
    auto it = classes_.find(a);
    return it == classes_.end() ? tax::TRegraClassTrib{} : it->second;
  }
  tax::TAliquotasRT ObterAliquotasVigentes(vx::TDateTime, const std::string&, const std::string&) override {
    return aliquotas_;
  }

 private:
  std::map<std::string, tax::TRegraCST> csts_;
  std::map<std::string, tax::TRegraClassTrib> classes_;
  tax::TAliquotasRT aliquotas_;
};

double Segundos(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The look-ups one IBS/CBS item makes: its classification, its CST, the rates.
int64_t Consulta(tax::IProvedorRegrasRT& p, const std::string& classe, vx::TDateTime dia) {
  // The classification comes first because its Cst is the key of the second look-up.
  const auto c = p.ObterClassTrib(classe);
  const auto s = p.ObterCST(c.Cst);
  const auto a = p.ObterAliquotasVigentes(dia, "SP", "3550308");
  // One value from each answer goes into the sum, so none of the three calls can be dropped as
  // unused. With a reduction of 600000 raw, the flag set and a PCBS of 9000 raw, the item adds
  // 600000 + 1 + 9000 = 609001.
  return c.PRedIBS.Raw() + (s.IndIBSCBS ? 1 : 0) + a.PCBS.Raw();
}

// Times n items through one engine and adds their taxes to soma, which is not reset here; the
// caller starts it at zero. Both providers are measured with this same item, date and destination,
// which is what makes their sums comparable.
double Itens(tax::TMotorFiscal& motor, long long n, int64_t& soma) {
  tax::TItemFiscal item;
  item.VProd = Currency::FromRaw(12345600);
  item.ICMS.CstCsosn = "00";
  item.ICMS.PICMS = Currency::FromRaw(120000);
  tax::TOperacaoFiscal op;
  op.Tributos = {tax::tiICMS, tax::tiIBSCBS};
  op.DataEmissao = vx::TDateTime::Encode(2026, 5, 4, 10);
  tax::TPerfilFiscal emit, dest;
  dest.UF = "SP";
  dest.CodMunicipio = "3550308";
  const char* classes[] = {"000001", "200001"};
  // The clock starts after the item and the profiles are built, so the time covers the loop alone.
  const auto t0 = std::chrono::steady_clock::now();
  for (long long i = 0; i < n; ++i) {
    // Alternates the two classifications, so both the full and the reduced rule are exercised; an
    // odd n gives 000001 one item more.
    item.Reforma.CClassTrib = classes[i % 2];
    soma += motor.Calcular(item, emit, dest, op)->TotalTributos().Raw();
  }
  return Segundos(t0);
}

}  // namespace

// Ends with 2 for bad arguments, 1 for a failure or differing taxes, 0 otherwise. A -n without a
// value falls through to the usage text.
int main(int argc, char** argv) {
  long long n = 200000;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc) {
      n = std::atoll(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [-n N]\n", argv[0]);
      return 2;
    }
  }
  // Text that is not a number also ends here, since atoll turns it into 0.
  if (n <= 0) {
    std::fprintf(stderr, "N must be positive\n");
    return 2;
  }
  // The default 200000 gives 2000 items; 5000 would give 50 and is raised to 100.
  const long long nBanco = std::max(100LL, n / 100);

  platform::db::Connection admin;
  // The process id keeps runs at the same time on one machine from sharing a database.
  const std::string banco = "fxbench_tax_rules_" + std::to_string(getpid());
  admin.ExecuteRaw("create database " + admin.QuoteIdentifier(banco));
  int rc = 0;
  try {
    AlertaMudo alerta;
    const auto r = app::TAtualizacaoBanco().AtualizaBanco(admin.params().WithDatabase(banco), alerta);
    // Thrown inside the try, so the database created above is still dropped.
    if (!r.concluido) throw std::runtime_error("schema update failed: " + r.erro);
    platform::db::Connection conn(admin.params().WithDatabase(banco));
    // Has to come before the rules are loaded and looked up, as both go through the DAO layer's
    // connection.
    vx::TConexaoDAO::Define(&conn);
    tax::rt::TController_Cst_Classtrib_Consulta_Gov::AtualizarByJson(kRegras);

    tax::rt::TProvedorRegrasRT_ORM tabelas;
    tax::rt::TCacheRT& cache = tax::rt::TCacheRT::Instancia();
    const vx::TDateTime dia = vx::TDateTime::Encode(2026, 5, 4, 10);
    int64_t soma = 0;

    // From the database: the cache emptied before every item's look-ups.
    auto t0 = std::chrono::steady_clock::now();
    for (long long i = 0; i < nBanco; ++i) {
      cache.Limpar();
      soma += Consulta(tabelas, i % 2 ? "200001" : "000001", dia);
    }
    const double sBanco = Segundos(t0);
    // From the cache.
    t0 = std::chrono::steady_clock::now();
    // The last pass above leaves one classification's rules cached; the other's are read from the
    // tables once here, then repeated from the cache.
    for (long long i = 0; i < n; ++i) soma += Consulta(tabelas, i % 2 ? "200001" : "000001", dia);
    const double sCache = Segundos(t0);

    // A new provider object, but the cache is shared by the process, so the engine run starts with
    // the rules already cached.
    tax::TMotorFiscal motorTabelas(std::make_shared<tax::rt::TProvedorRegrasRT_ORM>());
    tax::TMotorFiscal motorMemoria(std::make_shared<ProvedorMemoria>());
    int64_t somaTabelas = 0, somaMemoria = 0;
    const double sTabelas = Itens(motorTabelas, n, somaTabelas);
    const double sMemoria = Itens(motorMemoria, n, somaMemoria);

    // Each item makes three look-ups: 2000 items in 1.5 s print 3.0 * 2000 / 1.5 = 4000 per
    // second. A time of zero prints 0 instead of dividing by it.
    std::printf("look-ups (3 per item) from the database: %lld items, %.3f s, %.0f look-ups per second\n", nBanco,
                sBanco, sBanco > 0 ? 3.0 * nBanco / sBanco : 0.0);
    std::printf("look-ups (3 per item) from the cache:    %lld items, %.3f s, %.0f look-ups per second\n", n, sCache,
                sCache > 0 ? 3.0 * n / sCache : 0.0);
    std::printf("engine items, table-backed provider:     %lld items, %.3f s, %.0f items per second\n", n, sTabelas,
                sTabelas > 0 ? n / sTabelas : 0.0);
    std::printf("engine items, in-memory provider:        %lld items, %.3f s, %.0f items per second\n", n, sMemoria,
                sMemoria > 0 ? n / sMemoria : 0.0);
    std::printf("cache hits %lld, misses %lld; checksums %lld %lld %lld\n", static_cast<long long>(cache.Acertos()),
                static_cast<long long>(cache.Faltas()), static_cast<long long>(soma),
                static_cast<long long>(somaTabelas), static_cast<long long>(somaMemoria));
    // Sets the exit code without throwing, so the connection is still withdrawn below.
    if (somaTabelas != somaMemoria) {
      std::fprintf(stderr, "tax_rules: the two providers gave different taxes\n");
      rc = 1;
    }
    // conn dies at the end of this block, so the DAO layer must let go of its pointer first.
    vx::TConexaoDAO::Define(nullptr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tax_rules: %s\n", e.what());
    rc = 1;
  }
  // Runs after success and failure alike. It must stay outside the try block: conn is closed by
  // then, and PostgreSQL refuses to drop a database that still has sessions.
  admin.ExecuteRaw("drop database if exists " + admin.QuoteIdentifier(banco));
  return rc;
}
