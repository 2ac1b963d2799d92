/*
 * Reads a registry reply in two levels: LerXml takes the query's own fields from infCons, and
 * LerCadastro turns each accepted infCad below it into one TInfCad. The object is reset before
 * each read, so it can be used again for another reply without mixing the registrations of both.
 * Exceptions raised while parsing or reading become a false result.
 */
#include "cte/transmission/TRetConsCad.h"

#include "cte/transmission/LeituraResposta.h"
#include "cte/transmission/XmlCTe.h"

namespace cte {

namespace {

using xmlcte::TextoFilho;

// Builds one registration from an infCad element. Codes and dates go through the shared reply
// converters, while identifiers and the CEP stay texts so that leading zeros survive.
TInfCad LerCadastro(const dfe::TZORoXmlNode* n) {
  TInfCad c;
  c.IE = TextoFilho(n, "IE");
  c.CNPJ = TextoFilho(n, "CNPJ");
  c.CPF = TextoFilho(n, "CPF");
  c.UF = TextoFilho(n, "UF");
  c.cSit = resposta::Inteiro(TextoFilho(n, "cSit"));
  c.indCredNFe = resposta::Inteiro(TextoFilho(n, "indCredNFe"));
  c.indCredCTe = resposta::Inteiro(TextoFilho(n, "indCredCTe"));
  c.xNome = TextoFilho(n, "xNome");
  c.xFant = TextoFilho(n, "xFant");
  c.xRegApur = TextoFilho(n, "xRegApur");
  c.CNAE = resposta::Inteiro(TextoFilho(n, "CNAE"));
  c.dIniAtiv = resposta::DataHora(TextoFilho(n, "dIniAtiv"));
  c.dUltSit = resposta::DataHora(TextoFilho(n, "dUltSit"));
  c.dBaixa = resposta::DataHora(TextoFilho(n, "dBaixa"));
  c.IEUnica = TextoFilho(n, "IEUnica");
  c.IEAtual = TextoFilho(n, "IEAtual");
  // The address fields sit one level deeper, so they are looked up under ender and not under n.
  const dfe::TZORoXmlNode* e = xmlcte::Filho(n, "ender");
  c.xLgr = TextoFilho(e, "xLgr");
  c.nro = TextoFilho(e, "nro");
  c.xCpl = TextoFilho(e, "xCpl");
  c.xBairro = TextoFilho(e, "xBairro");
  c.cMun = resposta::Inteiro(TextoFilho(e, "cMun"));
  c.xMun = TextoFilho(e, "xMun");
  c.CEP = TextoFilho(e, "CEP");
  return c;
}

}  // namespace

bool TRetConsCad::LerXml() {
  // The reply text is moved out before the reset, which would otherwise wipe the very input to be
  // read, and is then put back for parsing and for the caller.
  std::string texto = std::move(XmlRetorno);
  *this = TRetConsCad();
  XmlRetorno = std::move(texto);
  try {
    auto doc = xmlcte::LerDocumento(XmlRetorno, "Retorno da consulta cadastro");
    const dfe::TZORoXmlNode* raiz = doc->Root();
    // The root name and infCons are checked before the first field is assigned, so a reply
    // rejected here leaves the fields cleared.
    if (raiz->LocalName() != "retConsCad") return false;
    const dfe::TZORoXmlNode* inf = xmlcte::Filho(raiz, "infCons");
    if (!inf) return false;
    versao = xmlcte::Atributo(raiz, "versao");
    verAplic = TextoFilho(inf, "verAplic");
    cStat = resposta::Inteiro(TextoFilho(inf, "cStat"));
    xMotivo = TextoFilho(inf, "xMotivo");
    UF = TextoFilho(inf, "UF");
    IE = TextoFilho(inf, "IE");
    CNPJ = TextoFilho(inf, "CNPJ");
    CPF = TextoFilho(inf, "CPF");
    dhCons = resposta::DataHora(TextoFilho(inf, "dhCons"));
    cUF = resposta::Inteiro(TextoFilho(inf, "cUF"));
    // The limit counts registrations, not children, so the other fields of infCons do not use it
    // up. Of 1200 registrations the first 1000 are kept and the result is still true.
    for (int i = 0; i < inf->Childrens().Count() && InfCad.size() < kMaximoCadastros; ++i) {
      const dfe::TZORoXmlNode* c = inf->Childrens().Items(i);
      if (c->NodeType() == dfe::ntElement && c->LocalName() == "infCad") InfCad.push_back(LerCadastro(c));
    }
    // A reply without registrations is also a successful read; cStat and xMotivo carry the
    // authority's answer.
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace cte
