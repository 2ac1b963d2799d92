// Writing rate of CT-e documents.
//   cte_write --out DIR [--pfx FILE --password TEXT] [-n N]
// Writes every fixture document (each kind and modal) into DIR as
// "<key>-cte.xml", signed when a certificate is given, and prints documents
// per second for building, signing and validating the road CT-e (median of N
// rounds, default 200). With a certificate it also times one bare RSA
// signature and one validation against the compiled schema, and the ratio of
// build + sign + validate to their sum.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "FixturasCTe.h"
#include "cte/model/TCTeXmlWriter.h"
#include "dfe/base/EZORoDFeException.h"
#include "dfe/security/AssinaturaArvore.h"
#include "dfe/security/TDFeSSL.h"
#include "platform/memoria/RetencaoMemoria.h"

namespace {

using Relogio = std::chrono::steady_clock;

int Uso() {
  std::fprintf(stderr, "usage: cte_write --out DIR [--pfx FILE --password TEXT] [-n N]\n");
  return 2;
}

double Segundos(Relogio::time_point inicio) {
  return std::chrono::duration<double>(Relogio::now() - inicio).count();
}

std::string Raiz(const cte::TCTeXmlWriter& w) {
  switch (w.ModeloDF) {
    case cte::moCTeOS: return "CTeOS";
    case cte::moGTVe: return "GTVe";
    case cte::moCTeSimp: return "CTeSimp";
    default: return "CTe";
  }
}

double Mediana(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

std::string Schema(const char* nome) { return std::string(FX_SHARED_DIR) + "/schemas/CTe/" + nome; }

}  // namespace

int main(int argc, char** argv) {
  platform::memoria::ReterMemoriaLiberada();  // as the program does at its start
  std::string pasta, pfx, senha;
  long n = 200;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto valor = [&](std::string& destino) {
      if (i + 1 >= argc) return false;
      destino = argv[++i];
      return true;
    };
    std::string texto;
    if (a == "--out" && valor(pasta)) continue;
    if (a == "--pfx" && valor(pfx)) continue;
    if (a == "--password" && valor(senha)) continue;
    if (a == "-n" && valor(texto)) {
      n = std::strtol(texto.c_str(), nullptr, 10);
      if (n > 0) continue;
    }
    return Uso();
  }
  if (pasta.empty()) return Uso();

  dfe::TDFeSSL ssl;
  ssl.SetSSLCryptLib(dfe::cryWinCrypt);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  const bool assinar = !pfx.empty();
  try {
    if (assinar) {
      ssl.SetArquivoPFX(pfx);
      ssl.SetSenha(senha);
      std::fill(senha.begin(), senha.end(), '\0');
      ssl.CarregarCertificado();
    }
    std::filesystem::create_directories(pasta);

    // Every fixture once, under its own number so that the keys differ.
    const auto& fixturas = cte::fixturas::Fixturas();
    for (size_t i = 0; i < fixturas.size(); ++i) {
      cte::TCTe tree;
      fixturas[i].preencher(tree);
      tree.ide.nCT = 1000 + static_cast<int>(i);
      cte::TCTeXmlWriter w(tree);
      (void)w.GerarXml();
      std::string xml = w.Document().Xml();
      if (assinar) {
        // The tree signed as the program signs it, checked against its text signed.
        const std::string doTexto = ssl.Assinar(xml, Raiz(w), "infCte");
        const auto daArvore = dfe::AssinarArvore(ssl, w.Document(), false, Raiz(w), "infCte");
        if (daArvore && *daArvore != doTexto) {
          std::fprintf(stderr, "%s: the tree signed differs from its text signed\n", fixturas[i].nome);
          return 1;
        }
        xml = doTexto;
      }
      const std::string arquivo = (std::filesystem::path(pasta) / w.ObterNomeArquivo()).string();
      std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
      f.write(xml.data(), static_cast<std::streamsize>(xml.size()));
      if (!f) {
        std::fprintf(stderr, "cannot write %s\n", arquivo.c_str());
        return 2;
      }
      std::printf("%-20s %s\n", fixturas[i].nome, arquivo.c_str());
    }

    // The road CT-e, n rounds of build, sign, validate and one bare RSA-SHA1
    // signature of the same bytes (the floor). The four steps take turns in
    // every round, so a busy machine slows them alike, and each step's median
    // round stands for it. As in the program, the writer's tree is signed
    // without its text being written and read back; the text is written only
    // for the bare signature's bytes, outside the timed steps.
    cte::TCTe tree;
    cte::fixturas::Rodoviario(tree);
    cte::TCTeXmlWriter w(tree);
    const std::string schema = Schema("cte_v4.00.xsd");
    std::vector<double> construir, assinarT, validar, rsa;
    std::string xml, assinado, erro;
    for (long i = 0; i < n; ++i) {
      auto inicio = Relogio::now();
      (void)w.GerarXml();
      if (!assinar) xml = w.Document().Xml();
      construir.push_back(Segundos(inicio));
      if (!assinar) continue;
      inicio = Relogio::now();
      std::optional<std::string> daArvore = dfe::AssinarArvore(ssl, w.Document(), false, "CTe", "infCte");
      if (!daArvore) {
        std::fprintf(stderr, "the road CT-e's tree is not signed as a tree\n");
        return 1;
      }
      assinado = std::move(*daArvore);
      assinarT.push_back(Segundos(inicio));
      xml = w.Document().Xml();
      inicio = Relogio::now();
      const bool valido = ssl.Validar(assinado, schema, erro);
      validar.push_back(Segundos(inicio));
      if (!valido) {
        std::fprintf(stderr, "schema refused the document: %s\n", erro.c_str());
        return 1;
      }
      inicio = Relogio::now();
      (void)ssl.CalcHash(xml, dfe::dgstSHA1, dfe::outBinary, true);
      rsa.push_back(Segundos(inicio));
    }
    const double tConstruir = Mediana(construir);
    std::printf("build:    %9.1f documents/s (%zu bytes)\n", 1 / tConstruir, xml.size());
    if (!assinar) return 0;
    const double tAssinar = Mediana(assinarT), tValidar = Mediana(validar), tRsa = Mediana(rsa);
    std::printf("sign:     %9.1f documents/s\n", 1 / tAssinar);
    std::printf("validate: %9.1f documents/s\n", 1 / tValidar);
    const double total = tConstruir + tAssinar + tValidar;
    std::printf("one RSA signature: %.3f ms; one schema validation: %.3f ms\n", tRsa * 1e3, tValidar * 1e3);
    std::printf("build + sign + validate: %.3f ms = %.2f x (RSA + validation); goal at most 1.50\n", total * 1e3,
                total / (tRsa + tValidar));
    return 0;
  } catch (const dfe::EZORoDFeException& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
}
