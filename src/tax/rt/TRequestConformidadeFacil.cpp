/*
 * Fetches the reform tables one resource at a time and hands each JSON body to the controller that
 * replaces its rows. Each request picks a client certificate by serial number, first among the
 * store entries that have a private key, then on a token, and goes out without one when neither
 * has it. A token found once stays in the object, so later requests reuse it. Failures to connect
 * and answers outside 2xx come back as false with a message for the user, while exceptions thrown
 * by a table replacement pass through to the caller.
 */
#include "tax/rt/TRequestConformidadeFacil.h"


#include "dfe/security/crypto/RotinasCertificado.h"
#include "framework/TextoHelper.h"
#include "platform/crypto/CertStore.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/SerialNumber.h"
#include "platform/http/HttpsClient.h"
#include "platform/ini/IniFile.h"
#include "tax/rt/TController_Cst_Classtrib_Consulta_Gov.h"
#include "tax/rt/TController_RT_Anexo.h"
#include "tax/rt/TController_RT_CCredPres.h"
#include "tax/rt/TController_RT_IndOper.h"

namespace tax::rt {

namespace {

namespace http = platform::http;
namespace crypto = platform::crypto;

// Reason phrase of the reply's status line ("HTTP/1.1 500 Internal Server Error").
std::string TextoStatus(const http::HttpsResponse& r) {
  // Cuts after the second space: in "HTTP/1.1 500 Internal Server Error" the spaces are at 8 and
  // 12, so the text from 13 on is returned. A line such as "HTTP/2 200" has no second space and
  // gives an empty text.
  if (r.headers.empty()) return {};
  std::string linha = r.headers.front();
  while (!linha.empty() && (linha.back() == '\r' || linha.back() == '\n')) linha.pop_back();
  const size_t a = linha.find(' ');
  if (a == std::string::npos) return {};
  const size_t b = linha.find(' ', a + 1);
  return b == std::string::npos ? std::string() : linha.substr(b + 1);
}

// Fills "%d" and the "%s" markers in order; inserted text is never scanned again.
std::string Formata(const char* modelo, int status, const std::string& a, const std::string& b = {}) {
  const std::string m = modelo;
  std::string s;
  int textos = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    // The first "%s" takes a and each later one takes b; a '%' before another character, or at the
    // very end, is copied as it is.
    if (m[i] == '%' && i + 1 < m.size() && (m[i + 1] == 'd' || m[i + 1] == 's')) {
      s += m[i + 1] == 'd' ? std::to_string(status) : (textos++ == 0 ? a : b);
      ++i;
    } else {
      s += m[i];
    }
  }
  return s;
}

}  // namespace

TRequestConformidadeFacil::TRequestConformidadeFacil(std::string ANumeroSerie,
                                                     std::vector<crypto::SecretText> ASenhas)
    : PastaCertificados(crypto::CertStore::Folder(crypto::StoreLocation::CurrentUser, "My")),
      FNumeroSerie(std::move(ANumeroSerie)),
      FSenhas(std::move(ASenhas)) {}

// The present values are passed as fallbacks, so an address set on the object before this call
// also survives a missing key.
void TRequestConformidadeFacil::LerConfiguracao(const platform::ini::IniFile& arquivo) {
  UrlBase = arquivo.ReadString("reformatributaria", "url", UrlBase);
  CaBundle = arquivo.ReadString("reformatributaria", "cabundle", CaBundle);
}

// The result indexes the caller's list, so Get must keep its list of serials in step with its list
// of entries.
int TRequestConformidadeFacil::EscolherCertificadoPorSerie(const std::vector<std::string>& ASeriais) const {
  if (vx::Trim(FNumeroSerie).empty()) return -1;
  const std::string alvo = crypto::SerialNumber::Normalize(FNumeroSerie);
  for (size_t i = 0; i < ASeriais.size(); ++i)
    if (crypto::SerialNumber::Normalize(ASeriais[i]) == alvo) return static_cast<int>(i);
  return -1;
}

// True does not mean that a certificate was found: FToken stays empty when no token has the
// serial, and Get tests it separately. Only the opening of the tokens is guarded against
// CryptoError here; one thrown by the later steps is caught in Get.
bool TRequestConformidadeFacil::CertificadoDoToken(const std::string& url, std::string& AErro) {
  if (FToken) return true;
  crypto::TokenStore tokens;
  try {
    tokens = crypto::TokenStore::OpenConfigured();
  } catch (const crypto::CryptoError& e) {
    AErro = Formata("Erro de conexão em %s: %s", 0, url, dfe::MensagemModuloPKCS11(e));
    return false;
  }
  const auto achados = tokens.FindBySerial(FNumeroSerie);
  if (achados.empty()) return true;  // nowhere: the request goes without, as before
  crypto::TokenCertificate token = *achados.front();
  // Only the first password is offered as the PIN, and only if the token still needs a login; an
  // empty one is never sent.
  if (token.LoginRequired() && !token.LoggedIn() && !FSenhas.empty() && !FSenhas.front().Empty()) {
    try {
      dfe::SetCertificatePIN(token, &FSenhas.front(), false);
    } catch (const std::exception& e) {
      // Not offered again: the run's password is forgotten.
      FSenhas.clear();
      crypto::NotifyPinRefused();
      AErro = e.what();
      return false;
    }
  }
  // The key is read before the move, since token is no longer usable for that afterwards.
  FChaveToken = token.Key();
  FToken = std::move(token);
  return true;
}

bool TRequestConformidadeFacil::Get(const std::string& AServico, std::string& AJson, int& AHttpStatus,
                                    std::string& AErro) {
  // The outputs are reset first, so a status of 0 on return means that no HTTP answer was
  // obtained.
  AJson.clear();
  AErro.clear();
  AHttpStatus = 0;
  std::string base = UrlBase;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // The service is reached over https only; the address comes from the settings.
  if (!http::HttpsClient::IsHttps(base)) {
    AErro = std::string(kSemHttps) + ": " + UrlBase;
    return false;
  }
  const std::string url = base + "/api/v1/consultas/" + AServico;

  http::HttpsRequest req;
  req.method = "GET";
  req.url = url;
  req.headers = {"Accept: application/json", "Accept-Charset: utf-8"};
  req.userAgent = kUserAgent;
  req.tlsMinimum = http::TlsMinimum::Tls1_2;
  req.connectTimeoutMs = TimeoutConexaoMs;
  req.inactivityTimeoutMs = TimeoutRespostaMs;
  req.extraCaBundle = CaBundle;
  req.followRedirects = false;
  req.maxReplyBytes = TamanhoMaximoResposta;

  // Only entries that carry their private key can be presented.
  if (!vx::Trim(FNumeroSerie).empty()) {
    try {
      const crypto::CertStore store = crypto::CertStore::OpenFolder(PastaCertificados, FSenhas);
      // These pointers refer to entries of store and hold only inside this block. Both lists grow
      // together, so position i means the same entry in each.
      std::vector<const crypto::StoreEntry*> comChave;
      std::vector<std::string> seriais;
      for (const auto& e : store.Entries())
        if (e.HasKey()) {
          comChave.push_back(&e);
          seriais.push_back(e.serial);
        }
      const int i = EscolherCertificadoPorSerie(seriais);
      if (i >= 0) {
        req.clientCertificate = comChave[static_cast<size_t>(i)]->content.certificate;
        req.clientKey = comChave[static_cast<size_t>(i)]->content.key;
        req.clientChain = comChave[static_cast<size_t>(i)]->content.others;
      } else {
        if (!CertificadoDoToken(url, AErro)) return false;
        if (FToken) {
          req.clientCertificate = FToken->Cert();
          req.clientKey = FChaveToken;
          req.clientChain = FToken->Others();
        }
      }
    } catch (const crypto::CryptoError& e) {
      AErro = Formata("Erro de conexão em %s: %s", 0, url, e.what());
      return false;
    }
  }

  http::HttpsClient cliente;
  const http::HttpsResponse r = cliente.Execute(req);
  // With redirects not followed, a 302 is reported as a failure but still carries a status. It
  // counts as an answer here and ends in the last branch below as "HTTP 302 em ...".
  const bool respondeu = r.Ok() || (r.failure == http::HttpsFailure::Redirected && r.status > 0);
  if (!respondeu) {
    AErro = Formata("Erro de conexão em %s: %s", 0, url, r.errorText);
    return false;
  }
  AHttpStatus = r.status;
  AJson = r.body;
  if (r.status >= 200 && r.status <= 299) return true;
  if (r.status == 401 || r.status == 403) {
    AErro = Formata(
        "HTTP %d - certificado ICP-Brasil ausente, expirado ou rejeitado pela SVRS.\r\nVerifique: certificado A1/A3 "
        "instalado no Windows (repositório Pessoal) e o número de série configurado nas configurações do sistema.",
        r.status, {});
  } else if (r.status == 404) {
    AErro = "HTTP 404 - serviço \"" + AServico + "\" indisponível ou URL incorreta.";
  } else if (r.status >= 500 && r.status <= 599) {
    AErro = Formata("HTTP %d - erro no servidor SVRS: %s", r.status, TextoStatus(r));
  } else {
    AErro = Formata("HTTP %d em %s: %s", r.status, url, TextoStatus(r));
  }
  return false;
}

bool TRequestConformidadeFacil::AtualizarTabelasReforma(std::string& AErro) {
  struct Passo {
    const char* servico;
    void (*substitui)(const std::string&);
  };
  static const Passo passos[] = {
      {"classTrib", &TController_Cst_Classtrib_Consulta_Gov::AtualizarByJson},
      {"anexos", &TController_RT_Anexo::AtualizarByJson},
      {"credPresumido", &TController_RT_CCredPres::AtualizarByJson},
      {"indOper", &TController_RT_IndOper::AtualizarByJson},
  };
  for (const Passo& p : passos) {
    AErro.clear();
    std::string json;
    int status = 0;
    // The body of an error answer never reaches a table, because Get returns false for it and the
    // loop ends before the replacement.
    if (!Get(p.servico, json, status, AErro)) return false;
    p.substitui(json);
  }
  AErro.clear();
  return true;
}

}  // namespace tax::rt
