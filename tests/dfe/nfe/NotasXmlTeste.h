#pragma once
// NF-e XML as a carrier receives it, written by the tests: a note of layout
// 4.00 (or the older one with dEmi) with its volumes, wrapped with or without
// the authorisation protocol, and a note nested too deep to be read. The
// notes carry no signature (see the signed ones of the import's tests).
#include <string>
#include <vector>

#include "dfe/core/ChaveAcesso.h"

namespace nfetest {

// The key of the note Nota writes: SP, March 2025, CNPJ 12345678000195,
// model 55, series 1, number 1234, normal emission, code 00001234.
inline const std::string kChave = "35250312345678000195550010000012341000012349";

// The first 43 characters of a key with their check digit.
inline std::string ComDigito(const std::string& corpo43) {
  return corpo43 + std::to_string(dfe::DigitoChaveAcesso(corpo43));
}

// A key of that issuer with the given number, code and "YYMM", and its
// check digit.
inline std::string ChaveDe(int nNF, int cNF, const std::string& anoMes = "2503") {
  const std::string n = std::to_string(nNF), c = std::to_string(cNF);
  const std::string corpo = "35" + anoMes + "12345678000195" + "55" + "001" + std::string(9 - n.size(), '0') + n + "1" +
                            std::string(8 - c.size(), '0') + c;
  return ComDigito(corpo);
}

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
         "<tpNF>1</tpNF><tpEmis>1</tpEmis></ide><emit><CNPJ>12345678000195</CNPJ><xNome>Remetente &amp; Cia</xNome></emit>"
         "<total><ICMSTot><vBC>0.00</vBC><vProd>" +
         vNF + "</vProd><vNF>" + vNF + "</vNF></ICMSTot></total>" + transp +
         "<infAdic><infCpl>sem valor</infCpl></infAdic></infNFe></NFe>";
}

// The note with its protocol; the note takes the protocol's key as its Id,
// and the numeric code that key carries as its cNF, as an authorised one has
// them.
inline std::string Processada(std::string nota, const std::string& chave = kChave, const std::string& cStat = "100",
                              const std::string& xMotivo = "Autorizado o uso da NF-e") {
  const auto id = nota.find("Id=\"NFe");
  if (id != std::string::npos) nota.replace(id + 7, kChave.size(), chave);
  const auto cNF = nota.find("<cNF>");
  if (cNF != std::string::npos && chave.size() == 44) nota.replace(cNF + 5, 8, chave.substr(35, 8));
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
