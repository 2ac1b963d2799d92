// Computes N items through the tax engine and prints the rate. The items mix
// ICMS 00, a reduced base (CST 20), substitution with an interstate margin
// (CST 10) and IBS/CBS with a reduced classification, as the CT-e screens and
// the transmission do.
//   tax_engine [-n N] [--rounds R]    (N items a round, default 200,000; 20 rounds)
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/memoria/RetencaoMemoria.h"
#include "tax/TMotorFiscal.h"

namespace {

using tax::Currency;

// Rules in memory, so that the figure measures the engine and not a database.
class ProvedorMemoria : public tax::IProvedorRegrasRT {
 public:
  ProvedorMemoria() {
    tax::TRegraCST cheio;
    cheio.Cst = "000";
    cheio.IndIBSCBS = true;
    csts_[cheio.Cst] = cheio;
    tax::TRegraCST reduzido = cheio;
    reduzido.Cst = "200";
    reduzido.IndRedBC = reduzido.IndRedAliq = true;
    csts_[reduzido.Cst] = reduzido;
    tax::TRegraClassTrib c;
    c.CClassTrib = "000001";
    c.Cst = "000";
    classes_[c.CClassTrib] = c;
    c.CClassTrib = "200001";
    c.Cst = "200";
    c.PRedIBS = Currency::FromRaw(600000);
    c.PRedCBS = Currency::FromRaw(400000);
    classes_[c.CClassTrib] = c;
    aliquotas_.PCBS = Currency::FromRaw(9000);
    aliquotas_.PIBSUF = Currency::FromRaw(1000);
  }
  tax::TRegraCST ObterCST(const std::string& ACst) override {
    auto it = csts_.find(ACst);
    return it == csts_.end() ? tax::TRegraCST{} : it->second;
  }
  tax::TRegraClassTrib ObterClassTrib(const std::string& ACClassTrib) override {
    auto it = classes_.find(ACClassTrib);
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

struct Caso {
  tax::TItemFiscal item;
  tax::TOperacaoFiscal op;
};

std::vector<Caso> Casos() {
  std::vector<Caso> v;
  auto base = [](const char* cst, int64_t centavos) {
    Caso c;
    c.item.VProd = Currency::FromRaw(centavos * 100);
    c.item.ICMS.CstCsosn = cst;
    c.item.ICMS.PICMS = Currency::FromRaw(180000);
    c.op.Tributos = {tax::tiICMS};
    return c;
  };
  Caso c00 = base("00", 123456);
  v.push_back(c00);
  Caso c20 = base("20", 98765);
  c20.item.ICMS.PReducaoICMS = Currency::FromRaw(333300);
  v.push_back(c20);
  Caso c10 = base("10", 45678);
  c10.item.ICMS.PICMS = Currency::FromRaw(120000);
  c10.item.ICMS.PICMSInterestadual = Currency::FromRaw(120000);
  c10.item.ST.PICMSST = Currency::FromRaw(180000);
  c10.item.ST.PMVA = Currency::FromRaw(400000);
  c10.item.ST.PFCPST = Currency::FromRaw(20000);
  v.push_back(c10);
  Caso rt = base("00", 250000);
  rt.item.Reforma.CClassTrib = "200001";
  rt.op.Tributos = {tax::tiICMS, tax::tiIBSCBS};
  v.push_back(rt);
  Caso rt2 = base("00", 77777);
  rt2.item.Reforma.CClassTrib = "000001";
  rt2.op.Tributos = {tax::tiIBSCBS};
  v.push_back(rt2);
  return v;
}

double Processador() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr double kMeta = 5e6;  // items per second of processor time

}  // namespace

int main(int argc, char** argv) {
  platform::memoria::ReterMemoriaLiberada();  // as the program does at its start
  long long n = 200000;
  int rodadas = 20;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc) {
      n = std::atoll(argv[++i]);
    } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rodadas = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [-n N] [--rounds R]\n", argv[0]);
      return 2;
    }
  }
  if (n <= 0 || rodadas <= 0) {
    std::fprintf(stderr, "N and R must be positive\n");
    return 2;
  }

  const std::vector<Caso> casos = Casos();
  tax::TMotorFiscal motor(std::make_shared<ProvedorMemoria>());
  tax::TPerfilFiscal emit, dest;
  int64_t soma = 0;  // keeps the work observable
  // Best of the rounds, timed by the clock and by the processor time of this
  // thread; the goal is judged on the processor time, which a machine busy with
  // other work stretches much less than the clock.
  double relogio = 1e300, processador = 1e300;
  for (int rodada = 0; rodada < rodadas; ++rodada) {
    soma = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = Processador();
    for (long long i = 0; i < n; ++i) {
      const Caso& c = casos[static_cast<size_t>(i) % casos.size()];
      auto r = motor.Calcular(c.item, emit, dest, c.op);
      soma += r->TotalTributos().Raw();
    }
    processador = std::min(processador, Processador() - c0);
    relogio = std::min(relogio, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  std::printf("items: %lld a round, best of %d rounds\nseconds: %.3f by the clock, %.3f of processor time\n", n,
              rodadas, relogio, processador);
  std::printf("items per second: %.0f by the clock, %.0f of processor time\nchecksum: %lld\n", n / relogio,
              n / processador, static_cast<long long>(soma));
  std::printf("%.2f M items/s of processor time, one thread; goal at least %.0f M: %s\n", n / processador / 1e6,
              kMeta / 1e6, n / processador >= kMeta ? "met" : "NOT met");
  return 0;
}
