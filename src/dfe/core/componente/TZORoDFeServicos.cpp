// Services table and schema-file lookups of TZORoDFe.
#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "dfe/base/EZORoDFeException.h"
#include "dfe/core/componente/TZORoDFe.h"
#include "dfe/util/Arquivos.h"
#include "dfe/util/Texto.h"

namespace dfe {

namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// accented bytes give where char is signed.
std::string Maiusculas(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// The size test goes first, so a text shorter than the prefix is simply no match; an empty prefix
// matches everything.
bool ComecaSemCaixa(const std::string& s, const std::string& prefixo) {
  return s.size() >= prefixo.size() && strncasecmp(s.c_str(), prefixo.c_str(), prefixo.size()) == 0;
}

[[noreturn]] void Erro(const std::string& msg) { throw EZORoDFeException(TextoSemConversao(msg)); }

std::string Aspas(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// Passing false parses the table again but does not read its source again: LerParams runs only
// while Params is empty, so a changed source is picked up only after Params has been emptied. The
// loaded flag is set last, so a first load that throws is tried again on the next call.
void TZORoDFe::CarregarTabelaServicos(bool apenasSeNecessario) {
  if (apenasSeNecessario && FPIniParamsCarregado) return;
  TWebServicesConf& ws = FPConfiguracoes->WebServices();
  if (ws.Params().empty()) ws.LerParams();
  FPIniParams.SetStrings(ws.Params());
  FPIniParamsCarregado = true;
}

// Gives the form used in table keys and schema names, two decimals with a point whatever the
// locale: 4 becomes "4.00". The negated test sends NaN to the empty text too, along with zero and
// negatives.
std::string TZORoDFe::VersaoParaTexto(double versao) const {
  if (!(versao > 0)) return "";
  char b[32];
  const auto r = std::to_chars(b, b + sizeof b, versao, std::chars_format::fixed, 2);
  return std::string(b, r.ptr);
}

// Accepts comma or point ("4,00" gives 4) and requires the whole text to be a number, so "4.00a"
// gives 0. The lookups below read 0 as "no version" and skip such names.
double TZORoDFe::TextoParaVersao(const std::string& texto) const {
  std::string t = texto;
  std::replace(t.begin(), t.end(), ',', '.');
  double v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) return 0;
  return v;
}

// Takes what stands between the separator and the extension: in "cte_v4.00.xsd" the separator is
// at 3, the version starts at 5 and ".xsd" at 9, which gives "4.00".
std::string TZORoDFe::ExtrairVersaoSchema(const std::string& nome) const {
  const size_t i = nome.find(FPSeparadorVersaoSchema);
  if (i == std::string::npos) return "";
  const size_t ini = i + FPSeparadorVersaoSchema.size();
  size_t fim = std::string::npos;
  for (size_t j = ini; j + 4 <= nome.size(); ++j)
    if (strncasecmp(nome.c_str() + j, ".xsd", 4) == 0) {
      fim = j;
      break;
    }
  if (fim == std::string::npos) fim = nome.empty() ? 0 : nome.size() - 1;
  return fim > ini ? nome.substr(ini, fim - ini) : "";
}

// versao goes in as the version wanted and comes out as the one found, 0 when no versioned file
// fits; arquivo then tells whether an unversioned file was found. An empty nomeSchema leaves both
// arguments untouched.
void TZORoDFe::LocalizarArquivoSchema(const std::string& nomeSchema, double& versao, std::string& arquivo) {
  if (nomeSchema.empty()) return;
  arquivo.clear();
  const std::string pasta = FPConfiguracoes->Arquivos().PathSchemas();
  if (FPathSchemas != pasta) {
    FListaDeSchemas.clear();
    FPathSchemas = pasta;
  }
  // The listing is kept between calls and redone only when the folder setting changes, so files
  // added later to the same folder go unnoticed. An empty result throws and leaves the list empty,
  // so the next call looks again.
  if (FListaDeSchemas.empty()) {
    std::vector<std::string> todos;
    ListarArquivos(pasta + "*", todos, false);
    for (const auto& n : todos)
      if (n.size() > 4 && strcasecmp(n.c_str() + n.size() - 4, ".xsd") == 0) FListaDeSchemas.push_back(n);
    if (FListaDeSchemas.empty()) Erro("Nenhum arquivo de Schema encontrado na pasta: \r\n" + pasta);
    std::sort(FListaDeSchemas.begin(), FListaDeSchemas.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  }
  const std::string desejado =
      versao != 0 ? nomeSchema + FPSeparadorVersaoSchema + VersaoParaTexto(versao) + ".xsd" : nomeSchema + ".xsd";
  double achada = 0;
  // The official files are lower-case ("cte_v4.00.xsd"): names are compared
  // without regard to case throughout.
  for (const auto& n : FListaDeSchemas)
    if (n.size() == desejado.size() && strcasecmp(n.c_str(), desejado.c_str()) == 0) {
      arquivo = n;
      achada = versao;
      break;
    }
  // Without an exact match, the highest version not above the one asked for wins: with 2.00 and
  // 3.00 on disk, asking for 4.00 gives 3.00. The separator belongs to the prefix, so "cte" does
  // not pick up "cteModal_v3.00.xsd".
  if (arquivo.empty() && versao > 0) {
    const std::string prefixo = nomeSchema + FPSeparadorVersaoSchema;
    for (const auto& n : FListaDeSchemas) {
      if (!ComecaSemCaixa(n, prefixo)) continue;
      const double v = TextoParaVersao(ExtrairVersaoSchema(n));
      if (v > 0 && v > achada && v <= versao) {
        arquivo = n;
        achada = v;
      }
    }
  }
  versao = achada;
  if (!arquivo.empty()) arquivo = pasta + arquivo;
}

// Looks a service up in one section, with versao as both request and result. A missing section
// clears url but leaves versao as it came.
void TZORoDFe::LerServicoChaveDeParams(const std::string& secao, const std::string& nomeServico, double& versao,
                                       std::string& url) const {
  url.clear();
  if (!FPIniParams.SectionExists(secao)) return;
  const std::string prefixo = Maiusculas(nomeServico + "_");
  std::string chave = prefixo + VersaoParaTexto(versao);
  double achada = 0;
  if (versao > 0 && !FPIniParams.ReadString(secao, chave).empty()) {
    achada = versao;
  } else {
    // Same rule as for schema files: with keys for 3.00 and 3.10, a request for 4.00 takes 3.10.
    // Keys whose ending is not a number give 0 and are never chosen.
    for (const auto& k : FPIniParams.ReadSection(secao)) {
      const std::string km = Maiusculas(k);
      if (km.compare(0, prefixo.size(), prefixo) != 0) continue;
      const double v = TextoParaVersao(km.substr(prefixo.size()));
      if (v > achada && v <= versao) {
        achada = v;
        chave = k;
      }
    }
  }
  versao = achada;
  // With no versioned key that fits, the bare service name is tried and versao comes out as 0.
  url = achada > 0 ? FPIniParams.ReadString(secao, chave) : FPIniParams.ReadString(secao, nomeServico);
}

// Starts at a section such as "CTe_SP_P" and follows "Usar" from section to section until one
// yields a URL. Every failure throws, so a normal return means url is filled; servico and
// soapAction may still be empty.
void TZORoDFe::LerServicoDeParams(const std::string& modeloDFe, const std::string& uf, TZORoTipoAmbiente ambiente,
                                  const std::string& nomeServico, double& versao, std::string& url,
                                  std::string& servico, std::string& soapAction) {
  if (modeloDFe.empty()) Erro("ModeloDFe não pode ser vazio");
  if (uf.empty()) Erro("UF não pode ser vazia");
  CarregarTabelaServicos(true);
  const std::string recurso = FPConfiguracoes->WebServices().ResourceName;
  std::string secao = modeloDFe + "_" + uf + "_" + (ambiente == taHomologacao ? "H" : "P");
  std::string visitadas;
  double achada = versao;

  auto lerSecao = [&] {
    // Each section starts again from the version requested, so a result from a section already
    // left behind does not limit the next one.
    achada = versao;
    LerServicoChaveDeParams(secao, nomeServico, achada, url);
    // "WSDL" and "SoapAction" name other sections. They are searched with a copy, capped at the
    // version found for the URL, so an older entry there does not lower achada.
    double v = achada;
    LerServicoChaveDeParams(FPIniParams.ReadString(secao, "WSDL"), nomeServico, v, servico);
    v = achada;
    LerServicoChaveDeParams(FPIniParams.ReadString(secao, "SoapAction"), nomeServico, v, soapAction);
  };
  lerSecao();
  // Each pass either throws or moves on to a section whose name is then checked against those
  // visited, so a loop of redirections ends in an error.
  while (url.empty()) {
    if (!secao.empty()) {
      // Sections are delimited so that "CTe_SP_P" is not found inside
      // "CTe_SVSP_P" by a plain substring test.
      if (visitadas.find(";" + Maiusculas(secao) + ";") != std::string::npos)
        Erro("Redirecionamento circular detectado: Sessão " + Aspas(secao) + " no arquivo " + Aspas(recurso));
      visitadas += ";" + Maiusculas(secao) + ";";
    }
    if (!FPIniParams.SectionExists(secao))
      Erro("Sessão " + Aspas(secao) + ", não encontrada no arquivo " + Aspas(recurso));
    const std::string alvo = FPIniParams.ReadString(secao, "Usar");
    if (alvo.empty())
      Erro("URL para o serviço " + Aspas(nomeServico) + " não encontrada na sessão " + Aspas(secao) +
           " no arquivo " + Aspas(recurso));
    secao = alvo;
    lerSecao();
  }
  // Services are called over https only. The "URL-" entries are pages for
  // people (the QR code printed on the document), kept as they are published.
  if (!ComecaSemCaixa(nomeServico, "URL-") && !ComecaSemCaixa(url, "https://")) {
    const std::string chave = achada > 0 ? nomeServico + "_" + VersaoParaTexto(achada) : nomeServico;
    Erro("URL para o serviço " + Aspas(chave) + " na sessão " + Aspas(secao) + " no arquivo " + Aspas(recurso) +
         " não usa https: " + url);
  }
  // The schema is searched from the version requested, not from the table's, and when found its
  // version replaces the table's. For a service with a schema name, a folder without any .xsd file
  // therefore makes this call throw.
  const std::string schema = NomeSchemaDoServico(nomeServico);
  if (!schema.empty()) {
    double v = versao;
    std::string arquivo;
    LocalizarArquivoSchema(schema, v, arquivo);
    if (v > 0) achada = v;
  }
  // When neither table nor schema gave a version, as with a bare key, the caller's value stands.
  if (achada > 0) versao = achada;
}

void TZORoDFe::LerServicoDeParams(const std::string& modeloDFe, const std::string& uf, TZORoTipoAmbiente ambiente,
                                  const std::string& nomeServico, double& versao, std::string& url) {
  std::string servico, acao;
  LerServicoDeParams(modeloDFe, uf, ambiente, nomeServico, versao, url, servico, acao);
}

// versaoBase is a local copy that the lookup overwrites with the version found. A service without
// a URL throws here too.
double TZORoDFe::LerVersaoDeParams(const std::string& modeloDFe, const std::string& uf, TZORoTipoAmbiente ambiente,
                                   const std::string& nomeServico, double versaoBase) {
  std::string url;
  LerServicoDeParams(modeloDFe, uf, ambiente, nomeServico, versaoBase, url);
  return versaoBase;
}

// The version actually chosen is lost here; a caller that needs it together with the URL should
// call LerServicoDeParams.
std::string TZORoDFe::LerURLDeParams(const std::string& modeloDFe, const std::string& uf, TZORoTipoAmbiente ambiente,
                                     const std::string& nomeServico, double versaoBase) {
  std::string url;
  LerServicoDeParams(modeloDFe, uf, ambiente, nomeServico, versaoBase, url);
  return url;
}

}  // namespace dfe
