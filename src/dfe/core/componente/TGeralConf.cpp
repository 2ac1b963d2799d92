/*
 * Keeps the choice of security back-ends consistent between these settings, the facade and a named
 * preset. A preset expands into three back-ends, and changing a single back-end works out the
 * preset again.
 */
#include "dfe/core/componente/TGeralConf.h"

#include "dfe/codes/Conversao.h"
#include "dfe/core/componente/TConfiguracoes.h"
#include "dfe/security/TDFeSSL.h"

namespace dfe {

namespace {
struct Preset {
  TSSLLib lib;
  TSSLCryptLib cry;
  TSSLHttpLib http;
  TSSLXmlSignLib xs;
};
// Each row must be a distinct combination, as RecalcularSSLLib searches it backwards. libCustom
// has no row, so choosing it changes no back-end.
constexpr Preset kPresets[] = {
    {libNone, cryNone, httpNone, xsNone},
    {libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
    {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
    {libCapicomSoap, cryCapicom, httpIndy, xsMsXmlCapicom},
    {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2},
};
}  // namespace

void TGeralConf::SetSSLLib(TSSLLib valor) {
  // Stops the three setters from renaming the preset while only part of the row is applied.
  FRecalcular = false;
  try {
    for (const auto& p : kPresets) {
      if (p.lib != valor) continue;
      SetSSLCryptLib(p.cry);
      SetSSLHttpLib(p.http);
      SetSSLXmlSignLib(p.xs);
    }
  } catch (...) {
    FRecalcular = true;
    throw;
  }
  FRecalcular = true;
  FSSLLib = valor;
}

void TGeralConf::SetSSLCryptLib(TSSLCryptLib valor) {
  // The facade goes first: if it throws, the stored value stays as it was. Without a facade the
  // choice is only stored.
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->SetSSLCryptLib(valor);
  FSSLCryptLib = valor;
  RecalcularSSLLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib valor) {
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->SetSSLHttpLib(valor);
  FSSLHttpLib = valor;
  RecalcularSSLLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib valor) {
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->SetSSLXmlSignLib(valor);
  FSSLXmlSignLib = valor;
  RecalcularSSLLib();
}

void TGeralConf::RecalcularSSLLib() {
  if (!FRecalcular) return;
  // Assumes no match, then looks for one. OpenSSL for both crypto and HTTP with xsLibXml2 gives
  // libOpenSSL; switching HTTP to httpWinHttp gives libCustom.
  FSSLLib = libCustom;
  for (const auto& p : kPresets)
    if (p.cry == FSSLCryptLib && p.http == FSSLHttpLib && p.xs == FSSLXmlSignLib) FSSLLib = p.lib;
}

int TGeralConf::FormaEmissaoCodigo() const { return std::stoi(TipoEmissaoParaTexto(FormaEmissao)); }

std::string TGeralConf::FormatoAlerta() const {
  if (FFormatoAlerta.empty()) return kFormatoAlertaPadrao;
  for (const char* campo : {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"})
    if (FFormatoAlerta.find(campo) != std::string::npos) return FFormatoAlerta;
  return kFormatoAlertaPadrao;
}

void TGeralConf::Assign(const TGeralConf& o) {
  SetSSLCryptLib(o.FSSLCryptLib);
  SetSSLHttpLib(o.FSSLHttpLib);
  SetSSLXmlSignLib(o.FSSLXmlSignLib);
  // Must follow the setters, since each of them recalculates FSSLLib.
  FSSLLib = o.FSSLLib;
  FormaEmissao = o.FormaEmissao;
  Salvar = o.Salvar;
  ExibirErroSchema = o.ExibirErroSchema;
  FFormatoAlerta = o.FFormatoAlerta;
  RetirarAcentos = o.RetirarAcentos;
  RetirarEspacos = o.RetirarEspacos;
  IdentarXML = o.IdentarXML;
  ValidarDigest = o.ValidarDigest;
}

}  // namespace dfe
