#pragma once
// Helpers of the reader tests: the sample files, one tree read through one
// reader, and small documents built around the groups a test is about.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "cte/model/TCTe.h"
#include "cte/model/TCTeXmlReader.h"
#include "platform/types/Currency.h"
#include "platform/types/TDateTime.h"

namespace cte::teste {

inline std::string LerArquivoTexto(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("não abriu " + p.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The public sample whose name starts with prefixo ("07_").
inline std::filesystem::path CaminhoAmostra(const std::string& prefixo) {
  const std::filesystem::path pasta = std::filesystem::path(FX_SHARED_DIR) / "samples" / "cte";
  for (const auto& e : std::filesystem::directory_iterator(pasta))
    if (e.path().filename().string().rfind(prefixo, 0) == 0) return e.path();
  throw std::runtime_error("amostra ausente: " + prefixo);
}

inline std::string Amostra(const std::string& prefixo) { return LerArquivoTexto(CaminhoAmostra(prefixo)); }

// A fresh tree and its reader, given the text.
struct Leitura {
  explicit Leitura(std::string texto) { leitor.Arquivo = std::move(texto); }
  std::unique_ptr<TCTe> arvore = std::make_unique<TCTe>();
  TCTeXmlReader leitor{arvore.get()};
  TCTe& cte() { return *arvore; }
};

inline const std::string kNs = " xmlns=\"http://www.portalfiscal.inf.br/cte\"";

// An identification with what every document needs; extra goes at its end.
inline std::string Ide(const std::string& mod = "57", const std::string& tpCTe = "<tpCTe>0</tpCTe>",
                       const std::string& extra = "") {
  return "<ide><cUF>35</cUF><cCT>00000042</cCT><CFOP>5353</CFOP><natOp>FRETE</natOp><mod>" + mod +
         "</mod><serie>1</serie><nCT>7</nCT><dhEmi>2025-03-01T10:20:30-03:00</dhEmi><tpImp>1</tpImp>"
         "<tpEmis>1</tpEmis><cDV>4</cDV><tpAmb>2</tpAmb>" +
         tpCTe + "<verProc>1</verProc><modal>01</modal><tpServ>0</tpServ>" + extra + "</ide>";
}

// A bare document: root element, infCte with Id and versao, the identification
// and the groups given.
inline std::string Doc(const std::string& corpo, const std::string& ide = Ide(), const std::string& raiz = "CTe",
                       const std::string& versao = "4.00", const std::string& depois = "") {
  return "<" + raiz + kNs + "><infCte Id=\"CTe35250311222333000181570010000000071000000424\" versao=\"" + versao +
         "\">" + ide + corpo + "</infCte>" + depois + "</" + raiz + ">";
}

// An authorisation protocol with infProt's children as given.
inline std::string Prot(const std::string& infProt =
                            "<tpAmb>2</tpAmb><verAplic>SP</verAplic><chCTe>35250311222333000181570010000000071000000424"
                            "</chCTe><dhRecbto>2025-03-01T10:20:35-03:00</dhRecbto><nProt>135250000012345</nProt>"
                            "<digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>") {
  return "<protCTe versao=\"4.00\"><infProt>" + infProt + "</infProt></protCTe>";
}

// The message of what LerXml raised, "" when it read the document.
template <class E>
std::string Falha(Leitura& l) {
  try {
    (void)l.leitor.LerXml();
  } catch (const E& e) {
    return e.what();
  }
  return "";
}

// The document read into a fresh tree (a failure is the test's).
inline std::unique_ptr<Leitura> Lido(const std::string& xml) {
  auto l = std::make_unique<Leitura>(xml);
  EXPECT_TRUE(l->leitor.LerXml());
  return l;
}

inline vx::Currency Moeda(const char* texto) { return vx::Currency::Parse(texto); }
inline vx::TDateTime Data(int a, int m, int d, int h = 0, int n = 0, int s = 0) {
  return vx::TDateTime::Encode(a, m, d, h, n, s);
}

}  // namespace cte::teste
