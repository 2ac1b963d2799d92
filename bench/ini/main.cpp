// Settings and parameter texts of many keys: reads N keys (default 80,000) in
// one section with the settings-file reader and with the component's in-memory
// reader, then looks every key up once (as the event reader does), beside a
// plain baseline that splits the same lines into a hash map with no case
// folding. Prints the best of several rounds, the ratios to the baseline, and
// whether each reader stayed under one second.
//   ini [-n N] [--rounds R]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dfe/core/componente/TIniMemoria.h"
#include "platform/ini/IniFile.h"

namespace {

double Melhor(int rodadas, const std::function<size_t()>& f, size_t& achados) {
  double melhor = 1e300;
  for (int i = 0; i < rodadas; ++i) {
    const auto a = std::chrono::steady_clock::now();
    achados = f();
    melhor = std::min(melhor, std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
  }
  return melhor;
}

std::string Aparado(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

}  // namespace

int main(int argc, char** argv) {
  long n = 80000;
  int rodadas = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc) n = std::strtol(argv[++i], nullptr, 10);
    else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) rodadas = std::atoi(argv[++i]);
  }
  if (n <= 0 || rodadas <= 0) {
    std::fprintf(stderr, "usage: ini [-n N] [--rounds R]  (N, R > 0)\n");
    return 2;
  }

  std::vector<std::string> linhas{"[Evento]"};
  std::vector<std::string> chaves;
  for (long i = 0; i < n; ++i) {
    chaves.push_back("Chave" + std::to_string(i));
    linhas.push_back(chaves.back() + "=valor " + std::to_string(i));
  }
  const auto arquivo = std::filesystem::temp_directory_path() / ("bench-ini-" + std::to_string(::getpid()) + ".ini");
  {
    std::ofstream out(arquivo, std::ios::binary);
    for (const auto& l : linhas) out << l << "\r\n";
  }

  size_t base = 0, emArquivo = 0, emMemoria = 0;
  const double tBase = Melhor(rodadas, [&] {
    std::ifstream in(arquivo, std::ios::binary);
    std::unordered_map<std::string, std::string> m;
    std::string l;
    while (std::getline(in, l)) {
      const std::string t = Aparado(l);
      const auto eq = t.find('=');
      if (eq != std::string::npos) m.emplace(Aparado(t.substr(0, eq)), Aparado(t.substr(eq + 1)));
    }
    size_t achados = 0;
    for (const auto& c : chaves) achados += m.count(c);
    return achados;
  }, base);
  const double tArquivo = Melhor(rodadas, [&] {
    const platform::ini::IniFile ini(arquivo);
    size_t achados = 0;
    for (const auto& c : chaves) achados += ini.HasKey("evento", c) ? 1 : 0;
    return achados;
  }, emArquivo);
  const double tMemoria = Melhor(rodadas, [&] {
    dfe::TIniMemoria ini;
    ini.SetStrings(linhas);
    size_t achados = 0;
    for (const auto& c : chaves) achados += ini.ReadString("EVENTO", c, "").empty() ? 0 : 1;
    return achados;
  }, emMemoria);
  std::filesystem::remove(arquivo);

  std::printf("keys: %ld in one section, read and each looked up once; best of %d rounds\n", n, rodadas);
  std::printf("plain hash map     %8.3f s\n", tBase);
  std::printf("settings file      %8.3f s   ratio %.2f   %s\n", tArquivo, tArquivo / tBase,
              tArquivo < 1.0 ? "under 1 s" : "OVER 1 s");
  std::printf("in-memory text     %8.3f s   ratio %.2f   %s\n", tMemoria, tMemoria / tBase,
              tMemoria < 1.0 ? "under 1 s" : "OVER 1 s");
  const size_t esperado = static_cast<size_t>(n);
  if (base != esperado || emArquivo != esperado || emMemoria != esperado) {
    std::fprintf(stderr, "lookup mismatch: %zu / %zu / %zu of %zu keys found\n", base, emArquivo, emMemoria, esperado);
    return 1;
  }
  return tArquivo < 1.0 && tMemoria < 1.0 ? 0 : 1;
}
