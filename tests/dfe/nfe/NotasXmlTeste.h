#pragma once
// NF-e XML as a carrier receives it, written by the tests: a note of layout
// 4.00 (or the older one with dEmi) with its volumes, wrapped with or without
// the authorisation protocol, and a note nested too deep to be read.
#include <string>
#include <vector>

namespace nfetest {

inline const std::string kChave = "35250312345678000195550010000012341000012340";

struct Vol {
  std::string qVol, esp, pesoB;
};

// An NFe element of layout 4.00 (or of the older one, with dEmi).
inline std::string Nota(const std::string& vNF, const std::vector<Vol>& vols, const std::string& emissao = "<dhEmi>2025-03-10T09:15:00-03:00</dhEmi>",
                 const std::string& nNF = "1234") {
  std::string transp = "<transp><modFrete>0</modFrete>";
  for (const auto& v : vols) {
    transp += "<vol>";
    if (!v.qVol.empty()) transp += "<qVol>" + v.qVol + "</qVol>";
    if (!v.esp.empty()) transp += "<esp>" + v.esp + "</esp>";
    if (!v.pesoB.empty()) transp += "<pesoL>1.000</pesoL><pesoB>" + v.pesoB + "</pesoB>";
    transp += "</vol>";
  }
  transp += "</transp>";
  return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe" + kChave +
         "\"><ide><cUF>35</cUF><cNF>00001234</cNF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie><nNF>" + nNF +
         "</nNF>" + emissao +
         "<tpNF>1</tpNF></ide><emit><CNPJ>12345678000195</CNPJ><xNome>Remetente &amp; Cia</xNome></emit>"
         "<total><ICMSTot><vBC>0.00</vBC><vProd>" +
         vNF + "</vProd><vNF>" + vNF + "</vNF></ICMSTot></total>" + transp +
         "<infAdic><infCpl>sem valor</infCpl></infAdic></infNFe>"
         "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo/></Signature></NFe>";
}

// The note with its protocol; the note takes the protocol's key, as an
// authorised one has it.
inline std::string Processada(std::string nota, const std::string& chave = kChave, const std::string& cStat = "100",
                              const std::string& xMotivo = "Autorizado o uso da NF-e") {
  const auto id = nota.find("Id=\"NFe");
  if (id != std::string::npos) nota.replace(id + 7, kChave.size(), chave);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" +
         nota + "<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><chNFe>" + chave +
         "</chNFe><dhRecbto>2025-03-10T09:20:00-03:00</dhRecbto><nProt>135250000000001</nProt><cStat>" + cStat +
         "</cStat><xMotivo>" + xMotivo + "</xMotivo></infProt></protNFe></nfeProc>";
}

inline std::string Profundo() {
  std::string s = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe>";
  for (int i = 0; i < 10000; ++i) s += "<a>";
  for (int i = 0; i < 10000; ++i) s += "</a>";
  return s + "</infNFe></NFe>";
}

}  // namespace nfetest
