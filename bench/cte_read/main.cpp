// Reads every .xml file of the folders given, one line per file ("OK" with the
// kind of document and its access key, or "ERROR" with the message), then
// prints the documents read per second. -n N reads the whole set N times for
// the rate (one line per file is printed for the first pass only).
// --rewrite DIR writes each document read back out through the writer, into
// DIR under the name of the file it came from (outside the timing).
//
//   cte_read [-n N] [--rewrite DIR] DIR...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "cte/model/TCTe.h"
#include "cte/model/TCTeXmlReader.h"
#include "cte/model/TCTeXmlWriter.h"

namespace fs = std::filesystem;

namespace {

struct Arquivo {
  std::string caminho;
  std::string texto;
};

std::string Tipo(const cte::TCTe& c, const std::string& raiz) {
  std::string tipo;
  switch (c.ide.tpCTe) {
    case cte::tcGTVe: tipo = "GTV-e"; break;
    case cte::tcCTeSimp:
    case cte::tcSubstCTeSimpl: tipo = "CT-e Simplificado"; break;
    default: tipo = c.ide.modelo == 57 ? "CT-e" : "CT-e OS";
  }
  if (raiz.size() > 4 && raiz.compare(raiz.size() - 4, 4, "Proc") == 0) tipo += " processado";
  return tipo;
}

std::string Chave(const std::string& id) {
  return id.size() > 3 && id.compare(0, 3, "CTe") == 0 ? id.substr(3) : id;
}

int Uso() {
  std::cerr << "uso: cte_read [-n N] [--rewrite PASTA] PASTA...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int repeticoes = 1;
  std::vector<fs::path> pastas;
  fs::path reescrita;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-n" && i + 1 < argc) {
      repeticoes = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--rewrite" && i + 1 < argc) {
      reescrita = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      return Uso();
    } else {
      pastas.emplace_back(a);
    }
  }
  if (pastas.empty()) return Uso();
  if (!reescrita.empty()) fs::create_directories(reescrita);

  std::vector<Arquivo> arquivos;
  for (const fs::path& p : pastas) {
    std::error_code ec;
    if (!fs::is_directory(p, ec)) {
      std::cerr << "não é uma pasta: " << p.string() << "\n";
      return 2;
    }
    std::vector<fs::path> nomes;
    for (const auto& e : fs::directory_iterator(p))
      if (e.is_regular_file() && e.path().extension() == ".xml") nomes.push_back(e.path());
    std::sort(nomes.begin(), nomes.end());
    for (const fs::path& n : nomes) {
      std::ifstream in(n, std::ios::binary);
      arquivos.push_back({n.string(), std::string(std::istreambuf_iterator<char>(in), {})});
    }
  }

  long lidos = 0;
  std::chrono::steady_clock::duration total{};
  for (int r = 0; r < repeticoes; ++r) {
    for (const Arquivo& a : arquivos) {
      cte::TCTe cte;
      cte::TCTeXmlReader leitor(&cte);
      leitor.Arquivo = a.texto;
      std::string erro;
      const auto inicio = std::chrono::steady_clock::now();
      try {
        (void)leitor.LerXml();
      } catch (const std::exception& e) {
        erro = e.what();
      }
      total += std::chrono::steady_clock::now() - inicio;
      if (erro.empty()) ++lidos;
      if (r > 0) continue;
      if (erro.empty())
        std::cout << "OK\t" << a.caminho << "\t" << Tipo(cte, leitor.Document().Root()->Name()) << "\t"
                  << Chave(cte.infCTe.Id) << "\n";
      else
        std::cout << "ERROR\t" << a.caminho << "\t" << erro << "\n";
      // After the line: the writer stores the key it computes back into the tree.
      if (erro.empty() && !reescrita.empty()) {
        cte::TCTeXmlWriter escritor(cte);
        (void)escritor.GerarXml();
        std::ofstream(reescrita / fs::path(a.caminho).filename(), std::ios::binary) << escritor.Document().Xml();
      }
    }
  }
  const double s = std::chrono::duration<double>(total).count();
  std::printf("%ld documentos lidos em %.3f s: %.0f documentos por segundo\n", lidos, s, s > 0 ? lidos / s : 0.0);
  return 0;
}
