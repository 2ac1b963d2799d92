// Outside XML refused by the bounds read before libxml2's work: one start tag
// of A attributes (default 130,000, some 1.3 MB) and a text of S bytes
// (default 16 MiB, the NF-e reader's cap) made of one tag's attributes, each
// read N times (default 5) through the reading every reader uses. The plain
// baseline is what no reader can skip: one copy of the text and one scan over
// all of it. Also a well-formed document of 1 MiB (elements of a few
// attributes, text, a comment) read whole, beside the same baseline. Prints the
// best time of each and the ratios.
//
//   xml_limits [-n N] [-a A] [-s S]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/xml/LeituraXml.h"

namespace {

using Relogio = std::chrono::steady_clock;

std::string Atributos(std::size_t quantos, std::size_t bytes) {
  std::string xml = "<nfeProc><NFe><infNFe><dest";
  for (std::size_t i = 0; i < quantos && xml.size() + 32 < bytes; ++i) xml += " a" + std::to_string(i) + "=\"\"";
  return xml + "/></infNFe></NFe></nfeProc>";
}

std::string Documento(std::size_t bytes) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><lote><!-- um lote de teste -->";
  for (std::size_t i = 0; xml.size() + 64 < bytes; ++i)
    xml += "<item n=\"" + std::to_string(i) + "\" tipo=\"a\"><valor>" + std::to_string(i * 7) + ".00</valor></item>";
  return xml + "</lote>";
}

// Best of n runs of f, in seconds.
template <class F>
double Melhor(int n, F&& f) {
  double melhor = 1e300;
  for (int i = 0; i < n; ++i) {
    const auto a = Relogio::now();
    f();
    melhor = std::min(melhor, std::chrono::duration<double>(Relogio::now() - a).count());
  }
  return melhor;
}

// One copy and one scan of the text.
double Base(int n, const std::string& xml) {
  volatile std::size_t contagem = 0;
  return Melhor(n, [&] {
    const std::string copia = xml;
    std::size_t c = 0;
    for (const char ch : copia) c += ch == '=';
    contagem = c;
  });
}

bool Medir(const char* nome, int n, const std::string& xml, bool aceito) {
  std::string mensagem;
  const double leitura = Melhor(n, [&] {
    platform::xml::LeituraXml::Falha falha;
    const auto doc = platform::xml::LeituraXml::Ler(xml, falha);
    mensagem = doc ? "OK" : platform::xml::LeituraXml::Descricao(falha);
  });
  const double base = Base(n, xml);
  std::printf("%-34s %10zu bytes  leitura %8.4f s  base %8.4f s  razão %6.1f  %s\n", nome, xml.size(), leitura, base,
              base > 0 ? leitura / base : 0.0, mensagem.c_str());
  return (mensagem == "OK") == aceito;
}

}  // namespace

int main(int argc, char** argv) {
  int n = 5;
  std::size_t atributos = 130000;
  std::size_t bytes = 16u << 20;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "-n") == 0) n = std::max(1, std::atoi(argv[i + 1]));
    else if (std::strcmp(argv[i], "-a") == 0) atributos = std::strtoull(argv[i + 1], nullptr, 10);
    else if (std::strcmp(argv[i], "-s") == 0) bytes = std::strtoull(argv[i + 1], nullptr, 10);
    else {
      std::fprintf(stderr, "uso: xml_limits [-n N] [-a ATRIBUTOS] [-s BYTES]\n");
      return 2;
    }
  }
  bool ok = Medir("uma marca de A atributos", n, Atributos(atributos, static_cast<std::size_t>(-1)), false);
  ok = Medir("atributos até S bytes", n, Atributos(static_cast<std::size_t>(-1), bytes), false) && ok;
  ok = Medir("documento bem formado de 1 MiB", n, Documento(1u << 20), true) && ok;
  return ok ? 0 : 1;
}
