/*
 * Supplies the fields that a CT-e correction may touch and tests whether a given group and field
 * are barred from correction. The model text picks between constant tables, a catalogue and a
 * barred list for model 57 and the same pair for model 67. The catalogue is copied out as owning
 * strings, while the test joins group and field with a dot and scans the barred names for the
 * result. Nothing changes between calls, so they need no order. The code does not check the
 * catalogues against the barred lists, so a row added to one has to be compared with the other by
 * hand.
 */
#include "cte/management/core/CatalogoCCe.h"

#include <algorithm>
#include <cctype>

#include "framework/TextoHelper.h"

namespace cte::gestao {

namespace {

// A catalogue row held as pointers to string literals, which lets the tables be constexpr; Copiar
// turns it into a type that owns its strings. The table rows fill the members by position, so
// swapping two text members here would still compile and put the texts in the wrong places.
struct Entrada {
  const char* nome;
  const char* grupo;
  // Not unique by itself: xLgr stands under enderEmit, enderReme and other groups, and xCampo
  // under both ObsCont and ObsFisco. A search by this name alone would stop at the wrong row.
  const char* campo;
  // True in the rows of pass, ObsCont and ObsFisco, where the field name does not tell which
  // occurrence is meant. It is handed on as ExigeNroItem.
  bool item;
  // Display text only. The lengths it quotes, such as "até 20 chars", are not tested by the
  // functions below, so editing one changes no rule.
  const char* dica;
};

// Correctable fields of a CT-e (model 57).
constexpr Entrada kCTe[] = {
    {"Identificação - Natureza da Operação", "ide", "natOp", false,
     "Texto descritivo da operação. Não muda CFOP nem dados fiscais."},
    {"Identificação - CFOP", "ide", "CFOP", false, "Código fiscal da operação."},
    {"Complemento - Observações Gerais", "compl", "xObs", false, "Texto livre exibido no DACTE."},
    {"Complemento - Características Adicionais do Transporte", "compl", "xCaracAd", false,
     "Descrição complementar do transporte."},
    {"Complemento - Características Adicionais do Serviço", "compl", "xCaracSer", false,
     "Descrição complementar do serviço prestado."},
    {"Funcionário Emissor", "compl", "xEmi", false, "Nome do funcionário que emitiu o CT-e."},
    {"Fluxo - Origem (sigla)", "fluxo", "xOrig", false, "Sigla da origem do fluxo (até 10 chars)."},
    {"Fluxo - Destino (sigla)", "fluxo", "xDest", false, "Sigla do destino do fluxo (até 10 chars)."},
    {"Fluxo - Passagem (cidade intermediária)", "pass", "xPass", true,
     "Cidade de passagem (item de lista — informar nº)."},
    {"Observação para Contribuinte (campo personalizado) - Nome", "ObsCont", "xCampo", true,
     "Nome do campo extra (até 20 chars). Item da lista."},
    {"Observação para Contribuinte (campo personalizado) - Texto", "ObsCont", "xTexto", true,
     "Texto do campo extra (até 160 chars)."},
    {"Observação para Fisco - Nome", "ObsFisco", "xCampo", true, "Nome do campo extra de uso fiscal."},
    {"Observação para Fisco - Texto", "ObsFisco", "xTexto", true, "Texto do campo extra de uso fiscal."},
    {"Informações Adicionais ao Fisco", "imp", "infAdFisco", false, "Texto livre direcionado ao Fisco."},
    {"Emitente - Endereço (Logradouro)", "enderEmit", "xLgr", false,
     "Logradouro do emitente. Atenção: mudanças que alterem município/UF podem ser rejeitadas (Art. 58-B II)."},
    {"Emitente - Endereço (Número)", "enderEmit", "nro", false, "Número do imóvel do emitente."},
    {"Emitente - Endereço (Complemento)", "enderEmit", "xCpl", false, "Complemento do endereço do emitente."},
    {"Emitente - Endereço (Bairro)", "enderEmit", "xBairro", false, "Bairro do emitente."},
    {"Emitente - Endereço (CEP)", "enderEmit", "CEP", false, "CEP do emitente (8 dígitos, sem hífen)."},
    {"Emitente - Endereço (Telefone)", "enderEmit", "fone", false, "Telefone de contato do emitente."},
    {"Remetente - Endereço (Logradouro)", "enderReme", "xLgr", false,
     "Logradouro do remetente. Cuidado com Art. 58-B II."},
    {"Remetente - Endereço (Número)", "enderReme", "nro", false, "Número do imóvel do remetente."},
    {"Remetente - Endereço (Complemento)", "enderReme", "xCpl", false, "Complemento do endereço do remetente."},
    {"Remetente - Endereço (Bairro)", "enderReme", "xBairro", false, "Bairro do remetente."},
    {"Remetente - Endereço (CEP)", "enderReme", "CEP", false, "CEP do remetente (8 dígitos, sem hífen)."},
    {"Remetente - Endereço (Telefone)", "enderReme", "fone", false, "Telefone de contato do remetente."},
    {"Destinatário - Endereço (Logradouro)", "enderDest", "xLgr", false,
     "Logradouro do destinatário. Cuidado com Art. 58-B II."},
    {"Destinatário - Endereço (Número)", "enderDest", "nro", false, "Número do imóvel do destinatário."},
    {"Destinatário - Endereço (Complemento)", "enderDest", "xCpl", false,
     "Complemento do endereço do destinatário."},
    {"Destinatário - Endereço (Bairro)", "enderDest", "xBairro", false, "Bairro do destinatário."},
    {"Destinatário - Endereço (CEP)", "enderDest", "CEP", false, "CEP do destinatário (8 dígitos, sem hífen)."},
    {"Destinatário - Endereço (Telefone)", "enderDest", "fone", false, "Telefone de contato do destinatário."},
    {"Expedidor - Endereço (Logradouro)", "enderExped", "xLgr", false, "Logradouro do expedidor."},
    {"Expedidor - Endereço (Número)", "enderExped", "nro", false, "Número do imóvel do expedidor."},
    {"Expedidor - Endereço (Bairro)", "enderExped", "xBairro", false, "Bairro do expedidor."},
    {"Expedidor - Endereço (CEP)", "enderExped", "CEP", false, "CEP do expedidor."},
    {"Recebedor - Endereço (Logradouro)", "enderReceb", "xLgr", false, "Logradouro do recebedor."},
    {"Recebedor - Endereço (Número)", "enderReceb", "nro", false, "Número do imóvel do recebedor."},
    {"Recebedor - Endereço (Bairro)", "enderReceb", "xBairro", false, "Bairro do recebedor."},
    {"Recebedor - Endereço (CEP)", "enderReceb", "CEP", false, "CEP do recebedor."},
    {"Tomador \"Outros\" - Endereço (Logradouro)", "enderToma", "xLgr", false,
     "Aplicável apenas quando tipo tomador = \"Outros\". Cuidado com Art. 58-B II."},
    {"Tomador \"Outros\" - Endereço (Número)", "enderToma", "nro", false, "Número do imóvel do tomador (toma=4)."},
    {"Tomador \"Outros\" - Endereço (Bairro)", "enderToma", "xBairro", false, "Bairro do tomador (toma=4)."},
    {"Tomador \"Outros\" - Endereço (CEP)", "enderToma", "CEP", false, "CEP do tomador (toma=4)."},
};

// Correctable fields of a CT-e OS (model 67).
constexpr Entrada kCTeOS[] = {
    {"Identificação - Natureza da Operação", "ide", "natOp", false,
     "Texto descritivo da operação. Não muda CFOP nem dados fiscais."},
    {"Identificação - CFOP", "ide", "CFOP", false,
     "Código fiscal da operação. Cuidado: se mudar o CFOP altera natureza fiscal."},
    {"Complemento - Observações Gerais", "compl", "xObs", false,
     "Texto livre exibido no DACT-e (informações complementares)."},
    {"Complemento - Características Adicionais do Serviço", "compl", "xCaracSer", false,
     "Descrição complementar do serviço prestado."},
    {"Complemento - Descrição do Serviço", "compl", "xDescServ", false, "Descrição amigável do serviço (CT-e OS)."},
    {"Funcionário Emissor", "compl", "xEmi", false, "Nome do funcionário que emitiu o CT-e."},
    {"Observação para Contribuinte (campo personalizado) - Nome", "ObsCont", "xCampo", true,
     "Nome do campo extra (até 20 chars). Item da lista."},
    {"Observação para Contribuinte (campo personalizado) - Texto", "ObsCont", "xTexto", true,
     "Texto do campo extra (até 160 chars). Item da lista."},
    {"Observação para Fisco - Nome", "ObsFisco", "xCampo", true, "Nome do campo extra de uso fiscal."},
    {"Observação para Fisco - Texto", "ObsFisco", "xTexto", true, "Texto do campo extra de uso fiscal."},
};

// Values, taxes, the identity of the document and of its parties and the
// emission date: a letter that touches them is rejected.
constexpr const char* kProibidosCTe[] = {
    "infCte.Versao",       "infCte.Id",           "ide.cUF",
    "ide.cCT",             "ide.Mod",             "ide.Serie",
    "ide.nCT",             "ide.tpEmis",          "ide.cDV",
    "ide.tpAmb",           "ide.dhEmi",           "ide.Modal",
    "toma3.Toma",          "toma4.CNPJ",          "toma4.CPF",
    "toma4.IE",            "emit.CNPJ",           "emit.IE",
    "rem.CNPJ",            "rem.CPF",             "rem.IE",
    "dest.CNPJ",           "dest.CPF",            "dest.IE",
    "vPrest.vTPrest",      "Comp.vComp",          "vPresComp.vTPrest",
    "compComp.vComp",      "infNFe.Chave",        "ICMS00.CST",
    "ICMS00.vBC",          "ICMS00.pICMS",        "ICMS00.vICMS",
    "ICMS20.CST",          "ICMS20.pRedBC",       "ICMS20.vBC",
    "ICMS20.pICMS",        "ICMS20.vICMS",        "ICMS45.CST",
    "ICMS60.CST",          "ICMS60.vBCSTRet",     "ICMS60.vICMSSTRet",
    "ICMS60.pICMSSTRet",   "ICMS60.vCred",        "ICMS90.CST",
    "ICMS90.pRedBC",       "ICMS90.vBC",          "ICMS90.pICMS",
    "ICMS90.vICMS",        "ICMS90.vCred",        "ICMSOutraUF.CST",
    "ICMSOutraUF.pRedBCOutraUF", "ICMSOutraUF.vBCOutraUF", "ICMSOutraUF.pICMSOutraUF",
    "ICMSOutraUF.vICMSOutraUF",  "ICMSSN.indSN",          "ICMSSN.CST",
};

// Here the group is toma, where the model 57 list has toma3 and toma4, and there are no entries
// for rem, dest, infNFe, ICMS20 or ICMS60. So toma.CNPJ is barred for 67 but not for 57, and
// rem.CNPJ the other way round. The lists share nothing: a name to be barred in both models has to
// be entered in both.
constexpr const char* kProibidosCTeOS[] = {
    "infCte.Versao",       "infCte.Id",           "ide.cUF",
    "ide.cCT",             "ide.Mod",             "ide.Serie",
    "ide.nCT",             "ide.tpEmis",          "ide.cDV",
    "ide.tpAmb",           "ide.dhEmi",           "ide.Modal",
    "emit.CNPJ",           "emit.IE",             "toma.CNPJ",
    "toma.CPF",            "toma.IE",             "vPrest.vTPrest",
    "Comp.vComp",          "vPresComp.vTPrest",   "compComp.vComp",
    "ICMS00.CST",          "ICMS00.vBC",          "ICMS00.pICMS",
    "ICMS00.vICMS",        "ICMS45.CST",          "ICMS90.CST",
    "ICMS90.pRedBC",       "ICMS90.vBC",          "ICMS90.pICMS",
    "ICMS90.vICMS",        "ICMS90.vCred",        "ICMSOutraUF.CST",
    "ICMSOutraUF.pRedBCOutraUF", "ICMSOutraUF.vBCOutraUF", "ICMSOutraUF.pICMSOutraUF",
    "ICMSOutraUF.vICMSOutraUF",  "ICMSSN.indSN",          "ICMSSN.CST",
};

// Compares byte by byte after lowering both sides, so "CFOP" equals "cfop". In the C locale only
// ASCII letters fold, and the bytes of an accented UTF-8 letter have to match exactly.
bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  // The size test has to come first: this form of std::equal is given only the start of b and
  // would read past its end if b were shorter than a.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower accepts only EOF and values that fit an unsigned char. Where char is signed,
           // a byte of an accented letter is negative, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// N is deduced from the array, so rows can be added or removed without keeping a count. Tables of
// different lengths still give the same return type, which lets CamposCorrigiveisCCe choose
// between them in one conditional expression.
template <std::size_t N>
std::vector<TCampoCorrigivelCCe> Copiar(const Entrada (&tabela)[N]) {
  std::vector<TCampoCorrigivelCCe> r;
  r.reserve(N);
  // The braces fill TCampoCorrigivelCCe by position, so this order has to follow its declaration.
  // The std::string members copy the literals, so a caller can edit its result without touching
  // the tables. Rows keep the table's order.
  for (const Entrada& e : tabela) r.push_back({e.nome, e.grupo, e.campo, e.item, e.dica});
  return r;
}

// A linear search in which the order of the names does not matter and a repeated name does no
// harm. The whole name has to match: "ide" alone or "ide.cCTe" does not hit "ide.cCT".
template <std::size_t N>
bool NaLista(std::string_view nome, const char* const (&lista)[N]) {
  for (const char* proibido : lista)
    if (IguaisSemCaixa(nome, proibido)) return true;
  return false;
}

}  // namespace

std::vector<TCampoCorrigivelCCe> CamposCorrigiveisCCe(std::string_view Modelo) {
  // Modelo is compared as it comes, without trimming: "67" with a blank beside it takes the model
  // 57 catalogue.
  return IguaisSemCaixa(Modelo, "67") ? Copiar(kCTeOS) : Copiar(kCTe);
}

// For model "57", group " IDE " and field "cuf" give "IDE.cuf", which matches ide.cUF and returns
// true; "ide" with "natOp" matches nothing and returns false. A false result means only that the
// name is not listed, not that the catalogue offers the field.
bool CampoProibidoCCe(std::string_view Modelo, std::string_view Grupo, std::string_view Campo) {
  // The dot has to join the parts exactly as it does in the lists. The joined text is kept in a
  // local string because NaLista works on a view of it.
  const std::string nome = vx::Trim(Grupo) + "." + vx::Trim(Campo);
  // Two blank parts leave just the dot, which no list contains, so the answer is known before any
  // scan.
  if (nome == ".") return false;
  // Only group and field are trimmed; the model has to be exactly "57" or "67". There is no
  // fallback to model 57 here, unlike in CamposCorrigiveisCCe.
  if (IguaisSemCaixa(Modelo, "57")) return NaLista(nome, kProibidosCTe);
  if (IguaisSemCaixa(Modelo, "67")) return NaLista(nome, kProibidosCTeOS);
  return false;
}

}  // namespace cte::gestao
