// Entity JSON rates: serialises and parses N entities of 20 properties (default
// 100,000) and prints entities per second for each direction, by the clock and by
// the processor time of this thread. The goal is judged on the processor time:
// on a machine shared with other work the clock also counts the time the thread
// waited for a processor.
//   json [-n N] [--rounds R]
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/Declaracao.h"
#include "platform/memoria/RetencaoMemoria.h"

namespace {

class TBenchCte : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codcte = 0;
  int32_t Numero = 0;
  int32_t Serie = 0;
  int64_t Chave = 0;
  std::string Remetente;
  std::string Destinatario;
  std::string Observacao;
  std::string Uf;
  bool Transmitida = false;
  bool Cancelada = false;
  double Peso = 0;
  double Aliquota = 0;
  vx::Currency Valor;
  vx::Currency ValorIcms;
  vx::TDate Emissao;
  vx::TDateTime Autorizacao;
  vx::Nullable<int32_t> Codparticipante;
  vx::Nullable<std::string> Protocolo;
  vx::Nullable<double> Desconto;
  vx::Nullable<vx::TDate> Vencimento;
};

using namespace vx;

const TvxTipo& TBenchCte::VxTipo() {
  static const TvxTipo tipo = DeclaraTipo<TBenchCte>(
      "Bench.TBenchCte", {Tabela("cte", "cte", "c")},
      {VX_PROP(TBenchCte, Codcte, Campo("codcte"), PKPg{}), VX_PROP(TBenchCte, Numero, Campo("numero")),
       VX_PROP(TBenchCte, Serie, Campo("serie")), VX_PROP(TBenchCte, Chave, Campo("chave")),
       VX_PROP(TBenchCte, Remetente, Campo("remetente")), VX_PROP(TBenchCte, Destinatario, Campo("destinatario")),
       VX_PROP(TBenchCte, Observacao, Campo("observacao")), VX_PROP(TBenchCte, Uf, Campo("uf")),
       VX_PROP(TBenchCte, Transmitida, Campo("transmitida")), VX_PROP(TBenchCte, Cancelada, Campo("cancelada")),
       VX_PROP(TBenchCte, Peso, Campo("peso")), VX_PROP(TBenchCte, Aliquota, Campo("aliquota")),
       VX_PROP(TBenchCte, Valor, Campo("valor")), VX_PROP(TBenchCte, ValorIcms, Campo("valoricms")),
       VX_PROP(TBenchCte, Emissao, Campo("emissao")), VX_PROP(TBenchCte, Autorizacao, Campo("autorizacao")),
       VX_PROP(TBenchCte, Codparticipante, Campo("codparticipante"), FKPg{}),
       VX_PROP(TBenchCte, Protocolo, Campo("protocolo")), VX_PROP(TBenchCte, Desconto, Campo("desconto")),
       VX_PROP(TBenchCte, Vencimento, Campo("vencimento"))});
  return tipo;
}

double Segundos(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

double Processador() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr double kMeta = 1e6;  // entities per second of processor time, each way

}  // namespace

int main(int argc, char** argv) {
  platform::memoria::ReterMemoriaLiberada();  // as the program does at its start
  long n = 100000;
  int rodadas = 8;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc) n = std::strtol(argv[++i], nullptr, 10);
    else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) rodadas = std::atoi(argv[++i]);
    else n = 0;
  }
  if (n <= 0 || rodadas <= 0) {
    std::fprintf(stderr, "usage: json [-n N] [--rounds R]  (N, R > 0)\n");
    return 2;
  }

  std::vector<TBenchCte> entidades(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) {
    TBenchCte& e = entidades[static_cast<size_t>(i)];
    e.Codcte = static_cast<int32_t>(i + 1);
    e.Numero = static_cast<int32_t>(1000 + i);
    e.Serie = 1;
    e.Chave = 352603123456780001LL + i;
    e.Remetente = "Transportes Exemplo Ltda " + std::to_string(i);
    e.Destinatario = "Comércio de Peças \"Central\"";
    e.Observacao = "Carga frágil\nEmpilhamento máximo: 3";
    e.Uf = "SP";
    e.Transmitida = (i % 2) == 0;
    e.Peso = 1234.567 + static_cast<double>(i);
    e.Aliquota = 12;
    e.Valor = Currency::FromRaw(15075000 + i);
    e.ValorIcms = Currency::FromRaw(1809000);
    e.Emissao = TDate::Encode(2026, 3, 5);
    e.Autorizacao = TDateTime::Encode(2026, 3, 5, 14, 7, 9);
    if (i % 3 != 0) e.Codparticipante = static_cast<int32_t>(i % 500);
    if (i % 2 == 0) e.Protocolo = "135260000012345";
    e.Desconto = 0.5;
  }

  // Each side keeps its best of the rounds. The first round also pays for the
  // fresh memory the texts take (page faults, which a virtual machine makes
  // dear); later rounds reuse it, as a program does that writes and sends one
  // entity after another.
  std::vector<std::string> textos(static_cast<size_t>(n));
  size_t bytes = 0;
  long conferidos = 0;
  double s1 = 1e300, s2 = 1e300, p1 = 1e300, p2 = 1e300;
  for (int rodada = 0; rodada < rodadas; ++rodada) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = Processador();
    bytes = 0;
    for (long i = 0; i < n; ++i) {
      textos[static_cast<size_t>(i)] = entidades[static_cast<size_t>(i)].ToJSON();
      bytes += textos[static_cast<size_t>(i)].size();
    }
    const auto t1 = std::chrono::steady_clock::now();
    const double c1 = Processador();
    conferidos = 0;
    for (long i = 0; i < n; ++i) {
      TBenchCte e;
      e.Parse(textos[static_cast<size_t>(i)]);
      conferidos += e.Codcte == entidades[static_cast<size_t>(i)].Codcte ? 1 : 0;
    }
    const auto t2 = std::chrono::steady_clock::now();
    const double c2 = Processador();
    s1 = std::min(s1, Segundos(t0, t1));
    s2 = std::min(s2, Segundos(t1, t2));
    p1 = std::min(p1, c1 - c0);
    p2 = std::min(p2, c2 - c1);
  }

  std::printf("entities: %ld of 20 properties, %.1f bytes of JSON each; best of %d rounds\n", n,
              static_cast<double>(bytes) / n, rodadas);
  std::printf("serialise: %.0f entities/s (%.3f s by the clock), %.0f entities/s of processor time (%.3f s)\n", n / s1,
              s1, n / p1, p1);
  std::printf("parse:     %.0f entities/s (%.3f s by the clock), %.0f entities/s of processor time (%.3f s)\n", n / s2,
              s2, n / p2, p2);
  const bool atingida = n / p1 >= kMeta && n / p2 >= kMeta;
  std::printf("write %.2f M/s, read %.2f M/s of processor time; goal at least %.0f M each way: %s\n", n / p1 / 1e6,
              n / p2 / 1e6, kMeta / 1e6, atingida ? "met" : "NOT met");
  if (conferidos != n) {
    std::fprintf(stderr, "parse mismatch: %ld of %ld entities read back\n", conferidos, n);
    return 1;
  }
  return 0;
}
