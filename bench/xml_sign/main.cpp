// Signing and checking rate of fiscal documents.
//   xml_sign --pfx FILE --password TEXT --in FILE [--out FILE] [-n N]
//       signs the document N times (default 100) with the certificate of the
//       PFX file, prints documents per second and writes the last signed one.
//   xml_sign --verify FILE
//       checks the signature of a signed document against the certificate it
//       carries (integrity only), prints the verdict, exits 0 only when it holds.
// The element signed is infCte under the document element CTe (or CTeOS,
// GTVe, CTeSimp, taken from the document); an event is checked on infEvento.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "dfe/base/EZORoDFeException.h"
#include "dfe/security/TDFeSSL.h"

namespace {

int Uso() {
  std::fprintf(stderr,
               "usage: xml_sign --pfx FILE --password TEXT --in FILE [--out FILE] [-n N]\n"
               "       xml_sign --verify FILE\n");
  return 2;
}

bool Ler(const std::string& arquivo, std::string& conteudo) {
  std::ifstream f(arquivo, std::ios::binary);
  if (!f) return false;
  conteudo.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

std::string ElementoDocumento(const std::string& xml) {
  for (const char* nome : {"CTeOS", "CTeSimp", "GTVe", "CTe"})
    if (xml.find(std::string("<") + nome + " ") != std::string::npos ||
        xml.find(std::string("<") + nome + ">") != std::string::npos)
      return nome;
  return "CTe";
}

}  // namespace

int main(int argc, char** argv) {
  std::string pfx, senha, entrada, saida, verificar;
  long n = 100;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto valor = [&](std::string& destino) {
      if (i + 1 >= argc) return false;
      destino = argv[++i];
      return true;
    };
    std::string texto;
    if (a == "--pfx" && valor(pfx)) continue;
    if (a == "--password" && valor(senha)) continue;
    if (a == "--in" && valor(entrada)) continue;
    if (a == "--out" && valor(saida)) continue;
    if (a == "--verify" && valor(verificar)) continue;
    if (a == "-n" && valor(texto)) {
      n = std::strtol(texto.c_str(), nullptr, 10);
      if (n > 0) continue;
    }
    return Uso();
  }

  dfe::TDFeSSL ssl;
  ssl.SetSSLCryptLib(dfe::cryWinCrypt);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);

  try {
    if (!verificar.empty()) {
      std::string xml;
      if (!Ler(verificar, xml)) {
        std::fprintf(stderr, "cannot read %s\n", verificar.c_str());
        return 2;
      }
      std::string erro;
      const char* inf = xml.find("<infCte") == std::string::npos && xml.find("<infEvento") != std::string::npos
                            ? "infEvento"
                            : "infCte";
      const bool ok = ssl.VerificarAssinatura(xml, erro, inf);
      std::printf("%s: %s\n", verificar.c_str(), ok ? "signature holds (integrity)" : ("signature refused: " + erro).c_str());
      return ok ? 0 : 1;
    }
    if (pfx.empty() || entrada.empty()) return Uso();
    std::string xml;
    if (!Ler(entrada, xml)) {
      std::fprintf(stderr, "cannot read %s\n", entrada.c_str());
      return 2;
    }
    ssl.SetArquivoPFX(pfx);
    ssl.SetSenha(senha);
    // Wipe the copy on the command line's side as far as we hold it.
    std::fill(senha.begin(), senha.end(), '\0');
    ssl.CarregarCertificado();
    const std::string doc = ElementoDocumento(xml);

    std::string assinado;
    const auto inicio = std::chrono::steady_clock::now();
    for (long i = 0; i < n; ++i) assinado = ssl.Assinar(xml, doc, "infCte");
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    std::printf("signed %ld documents of %zu bytes in %.3f s: %.1f documents/s\n", n, xml.size(), s, n / s);
    if (!saida.empty()) {
      std::ofstream f(saida, std::ios::binary | std::ios::trunc);
      f.write(assinado.data(), static_cast<std::streamsize>(assinado.size()));
      if (!f) {
        std::fprintf(stderr, "cannot write %s\n", saida.c_str());
        return 2;
      }
    }
    return 0;
  } catch (const dfe::EZORoDFeException& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
}
