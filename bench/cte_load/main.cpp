// The previous-CT-e import's load of a file of many documents: FILE (one
// CT-e, bare or processed) followed by D tiny documents (default 40,000, some
// 5.5 MB), loaded with a limit of one document, N times (default 5). The
// plain baseline is what no loader can skip: one copy of the text, one scan
// over all of it (whether more documents follow), and reading the first
// document from a text that holds it alone. The load itself makes a few such
// passes (encoding, kind of document, end tags), so the ratio stays a small
// constant whatever D is. Prints the best time of each, their ratio and the
// peak memory of the process.
//
//   cte_load [-n N] [-d D] FILE
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TZORoCTe.h"
#include "dfe/xml/XmlHtml.h"
#include "platform/memoria/RetencaoMemoria.h"

namespace {

double Segundos(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

int Uso() {
  std::fprintf(stderr, "uso: cte_load [-n N] [-d DOCUMENTOS] ARQUIVO\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  platform::memoria::ReterMemoriaLiberada();  // as the program does at its start
  int repeticoes = 5;
  long documentos = 40000;
  std::string arquivo;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc) repeticoes = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "-d") == 0 && i + 1 < argc) documentos = std::max(0L, std::strtol(argv[++i], nullptr, 10));
    else if (argv[i][0] == '-' || !arquivo.empty()) return Uso();
    else arquivo = argv[i];
  }
  if (arquivo.empty()) return Uso();
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "não foi possível ler %s\n", arquivo.c_str());
    return 1;
  }
  const std::string primeiro = dfe::RemoverDeclaracaoXml(
      dfe::RemoverBOMUTF8(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())));
  std::string texto = primeiro + "\n";
  for (long n = 0; n < documentos; ++n)
    texto += "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" n=\"" + std::to_string(n) +
             "\"><ide><cUF>35</cUF><cCT>00000001</cCT><natOp>NADA</natOp></ide></infCte></CTe>\n";

  double melhorCarga = 1e300, melhorBase = 1e300;
  std::string chave;
  try {
    for (int r = 0; r < repeticoes; ++r) {
      const auto t0 = std::chrono::steady_clock::now();
      {
        auto comp = dfe::TZORoDFe::Criar<cte::TZORoCTe>();
        if (!comp->Conhecimentos().LoadFromString(texto, false, 1) || !comp->Conhecimentos().RestaramDocumentos()) {
          std::fprintf(stderr, "a carga não leu o primeiro documento\n");
          return 1;
        }
        chave = comp->Conhecimentos().Items(0).NumID();
      }
      const auto t1 = std::chrono::steady_clock::now();
      {
        const std::string copia = texto;
        if (copia.find("</nenhuma>") != std::string::npos) return 1;
        auto comp = dfe::TZORoDFe::Criar<cte::TZORoCTe>();
        if (!comp->Conhecimentos().LoadFromString(primeiro)) return 1;
      }
      const auto t2 = std::chrono::steady_clock::now();
      melhorCarga = std::min(melhorCarga, Segundos(t0, t1));
      melhorBase = std::min(melhorBase, Segundos(t1, t2));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ERRO: %s\n", e.what());
    return 1;
  }
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  std::printf("texto: %.1f MB, %ld documentos após o primeiro (%s)\n", static_cast<double>(texto.size()) / 1e6,
              documentos, chave.c_str());
  std::printf("carga do primeiro: %.1f ms\n", melhorCarga * 1e3);
  std::printf("base (cópia, busca, um documento): %.1f ms\n", melhorBase * 1e3);
  std::printf("razão carga/base: %.2f\n", melhorCarga / melhorBase);
  std::printf("memória máxima do processo: %.0f MB\n", static_cast<double>(uso.ru_maxrss) / 1024.0);
  return 0;
}
