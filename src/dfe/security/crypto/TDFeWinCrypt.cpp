/*
 * Loads the certificate the facade names, from a store file, a token or PFX data, and hashes,
 * signs and verifies with it. FCertificado holds the certificate with its chain and key; FToken is
 * set only for one found on a token, whose key is fetched after the PIN is handed over.
 * PreencherDadosCertificado reads the data and takes a share in the token's login, and
 * DescarregarCertificado gives that share back and drops all loaded state. The login records are
 * shared by all instances under g_pinMutex.
 */
#include "dfe/security/crypto/TDFeWinCrypt.h"

#include <openssl/crypto.h>
#include <openssl/opensslv.h>

#include <ctime>
#include <map>
#include <mutex>

#include "dfe/base/EZORoDFeException.h"
#include "dfe/base/EZORoDFeExceptionNoPrivateKey.h"
#include "dfe/security/base/TDFeSSLBase.h"
#include "dfe/security/crypto/RotinasCertificado.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Encoding.h"
#include "platform/crypto/SecretText.h"

namespace dfe {

using namespace platform::crypto;

namespace {

std::string DataTexto(long long unix) {
  const vx::TDateParts p = UnixParaDataHoraLocal(unix).Parts();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", p.day, p.month, p.year);
  return buf;
}

std::string MotivoArquivo(CryptoError::Kind kind) {
  switch (kind) {
    case CryptoError::Kind::WrongPassword: return "senha não confere";
    case CryptoError::Kind::NotPkcs12: return "não é um arquivo PFX";
    case CryptoError::Kind::UnsupportedAlgorithm: return "algoritmo não suportado";
    default: return "não pôde ser lido";
  }
}

// Digest errors keep the text form of the key-provider errors.
[[noreturn]] void Relancar(const std::string& msg, unsigned codigo) {
  // The code follows a dollar sign, as in " , erro: $80090016"; callers that have only a library
  // message pass 0, shown as "$00000000".
  throw EZORoDFeException(msg + " , erro: $" + ErroHexa(codigo));
}

// The token certificates whose PIN this process handed over: the serials in
// order, each followed by ",", and how many loaded certificates rely on each
// login. PKCS#11 keeps one login per token and process, so the PIN is cleared
// only when the last of them unloads.
std::mutex g_pinMutex;
// With serials 0A and 0B logged in, this holds "0A,0B,".
std::string g_certificadosComPIN;
std::map<std::string, int> g_titularesPIN;

// The caller must hold g_pinMutex, which is not recursive, so neither this nor RemoverPIN locks
// it.
bool ComPIN(const std::string& serie) {
  size_t inicio = 0;
  while (inicio < g_certificadosComPIN.size()) {
    const size_t fim = g_certificadosComPIN.find(',', inicio);
    // Compares the whole item between commas, so serial "12" is not found in "123,".
    if (g_certificadosComPIN.compare(inicio, fim - inicio, serie) == 0) return true;
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
  return false;
}

// Rebuilds the list without the serial, so "0A,0B,0C," without "0B" becomes "0A,0C,", and drops
// its count. The caller must hold g_pinMutex.
void RemoverPIN(const std::string& serie) {
  std::string resto;
  size_t inicio = 0;
  while (inicio < g_certificadosComPIN.size()) {
    const size_t fim = g_certificadosComPIN.find(',', inicio);
    const std::string item = g_certificadosComPIN.substr(inicio, fim - inicio);
    if (item != serie) resto += item + ",";
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
  g_certificadosComPIN = resto;
  g_titularesPIN.erase(serie);
}

// Gives the reason a certificate is out of date, or "" inside its validity; both limits themselves
// count as valid.
std::string Validade(const Certificate& c, long long agora) {
  if (c.NotAfterUnix() < agora) return "vencido em " + DataTexto(c.NotAfterUnix());
  if (c.NotBeforeUnix() > agora) return "válido somente a partir de " + DataTexto(c.NotBeforeUnix());
  return "";
}

}  // namespace

std::string TDFeWinCrypt::CertificadosComPIN() {
  std::lock_guard lock(g_pinMutex);
  return g_certificadosComPIN;
}

TDFeWinCrypt::TDFeWinCrypt(TDFeSSLBase& ssl) : TDFeSSLCryptClass(ssl) { Clear(); }

TDFeWinCrypt::~TDFeWinCrypt() {
  // An exception leaving a destructor would end the process.
  try {
    DescarregarCertificado();
  } catch (...) {
  }
}

std::string TDFeWinCrypt::Versao() { return std::string("OpenSSL ") + OpenSSL_version(OPENSSL_VERSION_STRING); }

CertStore TDFeWinCrypt::AbrirStore() {
  const StoreLocation local =
      FSSL.StoreLocation() == slLocalMachine ? StoreLocation::LocalMachine : StoreLocation::CurrentUser;
  try {
    std::vector<SecretText> senhas;
    // The facade's password is the one offered for opening the store's files; without one the list
    // stays empty.
    if (!FSSL.Senha().Empty()) senhas.push_back(FSSL.Senha());
    return CertStore::Open(local, FSSL.StoreName(), senhas);
  } catch (const CryptoError&) {
    throw EZORoDFeException("TDFeWinCrypt. Erro ao abrir StoreName: " + FSSL.StoreName() +
                            " Location: " + std::to_string(static_cast<int>(FSSL.StoreLocation())));
  }
}

TokenStore TDFeWinCrypt::AbrirTokens() {
  try {
    return TokenStore::OpenConfigured();
  } catch (const CryptoError& e) {
    throw EZORoDFeException(MensagemModuloPKCS11(e));
  }
}

// Store files come first, and one is taken only with a key and within its validity. A token
// certificate needs only the validity, because its key may not be reachable before the PIN is
// given.
void TDFeWinCrypt::CarregarCertificadoDeNumeroSerie() {
  const CertStore store = AbrirStore();
  const auto candidatos = store.FindBySerial(FSSL.NumeroSerie());
  const long long agora = static_cast<long long>(std::time(nullptr));
  for (const StoreEntry* e : candidatos) {
    if (e->HasKey() && e->content.certificate.ValidAt(agora)) {
      // The content is copied because the entries belong to the local store, which ends with this
      // method.
      FCertificado = e->content;
      return;
    }
  }
  // Not among the files (or none of them usable): the tokens' certificates.
  const TokenStore tokens = AbrirTokens();
  const auto noToken = tokens.FindBySerial(FSSL.NumeroSerie());
  for (const TokenCertificate* t : noToken) {
    if (t->Cert().ValidAt(agora)) {
      FToken = *t;
      // The key stays empty here; ObterChaveDoToken fills it in later.
      Pkcs12Content c;
      c.certificate = t->Cert();
      c.others = t->Others();
      FCertificado = std::move(c);
      return;
    }
  }
  // Two failures are told apart: a serial found nowhere, and one found only in certificates that
  // cannot be used, each listed below with its reasons.
  if (candidatos.empty() && noToken.empty()) {
    std::string msg = "Certificado Série: \"" + FSSL.NumeroSerie() + "\", não encontrado!";
    // A store file that could not be opened may be the one sought.
    for (const auto& s : store.Skipped())
      msg += "\r\nArquivo " + s.file.filename().string() + ": " + MotivoArquivo(s.kind);
    throw EZORoDFeException(msg);
  }
  std::string msg = "Certificado Série: \"" + FSSL.NumeroSerie() + "\", não pode ser usado:";
  for (const StoreEntry* e : candidatos) {
    msg += "\r\n" + e->file.filename().string() + ": ";
    std::string motivos = Validade(e->content.certificate, agora);
    // The comma is added only after a validity reason, so an expired file without a key shows
    // both, separated by ", ".
    if (!e->HasKey()) motivos += std::string(motivos.empty() ? "" : ", ") + "sem chave privada";
    msg += motivos;
  }
  for (const TokenCertificate* t : noToken)
    msg += "\r\ntoken " + t->TokenLabel() + ": " + Validade(t->Cert(), agora);
  throw EZORoDFeException(msg);
}

void TDFeWinCrypt::CarregarCertificadoDeDadosPFX() {
  FCertificado = PFXDataToCertContextWinApi(FSSL.DadosPFX(), FSSL.Senha().Reveal());
}

void TDFeWinCrypt::PreencherDadosCertificado() {
  if (!FCertificado) throw EZORoDFeException("Certificado Digital não Carregado!");
  LerDadosDoContexto(FDadosCertificado, *FCertificado, FToken ? &*FToken : nullptr, true);
  FCertificadoLido = true;
  // FSeguraPIN records that this object already has its share in the login, so reading the data
  // again does not count it twice.
  if (FDadosCertificado.Tipo != tpcA3 || !FToken || FSeguraPIN) return;
  const std::string serie = FDadosCertificado.NumeroSerie;
  {
    std::lock_guard lock(g_pinMutex);
    if (ComPIN(serie)) {
      // Another loaded certificate of this process already opened the token.
      ++g_titularesPIN[serie];
      FSeguraPIN = true;
    }
  }
  if (!FSeguraPIN && !FSSL.Senha().Empty()) {
    try {
      // With raise false, only a wrong or blocked PIN throws here. g_pinMutex is not held while
      // the token answers.
      SetCertificatePIN(*FToken, &FSSL.Senha(), false);
    } catch (const EZORoDFeException&) {
      // The same wrong PIN is not offered again: each try costs one of the
      // token's few before it blocks.
      FSSL.SetSenha("");
      NotifyPinRefused();
      throw;
    }
    std::lock_guard lock(g_pinMutex);
    // Looked up again because the lock was free during the login, and another instance may have
    // added the same serial meanwhile.
    if (!ComPIN(serie)) g_certificadosComPIN += serie + ",";
    ++g_titularesPIN[serie];
    FSeguraPIN = true;
  }
  ObterChaveDoToken();
}

void TDFeWinCrypt::ObterChaveDoToken() {
  // Does nothing for a certificate without a token or with its key already present, so each path
  // that needs the key can call it again.
  if (!FToken || !FCertificado || !FCertificado->key.Empty()) return;
  try {
    FCertificado->key = FToken->Key();
  } catch (const CryptoError& e) {
    throw EZORoDFeException(std::string("Chave do certificado no token não pode ser usada: ") + e.what());
  }
}

// FCertificado must be set, as it is dereferenced without a test; CalcHash checks it first.
void TDFeWinCrypt::ExigirChave() {
  ObterChaveDoToken();
  if (!FCertificado->key.Empty()) return;
  // A token still waiting for its PIN gets a message the user can act on; any other missing key is
  // reported as a key container that cannot be opened.
  if (FToken && FToken->LoginRequired() && !FToken->LoggedIn())
    throw EZORoDFeException("Certificado A3 no token \"" + FToken->TokenLabel() +
                            "\": informe o PIN do token como senha do certificado");
  Relancar(GetCryptProviderErrorMsg(kNTE_BAD_KEYSET), kNTE_BAD_KEYSET);
}

void TDFeWinCrypt::LerDadosDoContexto(TDadosCertificado& dados, const Pkcs12Content& cert,
                                      const TokenCertificate* token, bool detectarTipo) {
  // Starting from empty data also makes the setters below derive their fields afresh, since they
  // ignore a text equal to the stored one.
  dados.Clear();
  if (detectarTipo) {
    try {
      dados.Tipo = CertIsHardware(cert, token) ? tpcA3 : tpcA1;
    } catch (const EZORoDFeException&) {
      dados.Tipo = tpcDesconhecido;  // no key to tell by
    }
  }
  const Certificate& c = cert.certificate;
  dados.NumeroSerie = GetSerialNumber(c);
  dados.ThumbPrint = GetHashSHA1(c);
  dados.SetSubjectName(GetSubjectName(c));
  // The extensions are consulted only when the subject text gave no valid number.
  if (dados.CNPJ.empty()) dados.CNPJ = GetCNPJFromExtensions(c);
  dados.DataVenc = GetNotAfter(c);
  dados.DataInicioValidade = GetNotBefore(c);
  dados.SetIssuerName(GetIssuerName(c));
  dados.DERBase64 = GetDERBase64(c);
}

// Lets the user pick among store files and token certificates, then loads the choice by its
// serial. The old certificate is unloaded first, so a cancelled choice returns "" and leaves none
// loaded.
std::string TDFeWinCrypt::SelecionarCertificado() {
  std::string serie;
  DescarregarCertificado();
  {
    const CertStore store = AbrirStore();
    const TokenStore tokens = AbrirTokens();
    std::vector<const StoreEntry*> entradas;
    for (const auto& e : store.Entries()) entradas.push_back(&e);
    // The tokens' certificates beside the files, marked as such.
    std::vector<StoreEntry> doToken;
    doToken.reserve(tokens.Entries().size());
    for (const auto& t : tokens.Entries()) {
      StoreEntry e;
      e.file = t.ModulePath();
      e.content.certificate = t.Cert();
      e.serial = t.Serial();
      e.thumbprint = t.Thumbprint();
      e.onToken = true;
      e.token = t.TokenLabel();
      doToken.push_back(std::move(e));
    }
    // Pointers into doToken are taken only once it is full, because growth could move its entries.
    for (const auto& e : doToken) entradas.push_back(&e);
    const CertificateChooser& escolher = GetCertificateChooser();
    if (escolher && !entradas.empty()) {
      const auto i = escolher("Selecione um Certificado", "Selecione o Certificado que deseja utilizar:", entradas);
      // The serial is copied out before the block ends, as the entries die with it. An index past
      // the list counts as no choice.
      if (i && *i < entradas.size()) serie = entradas[*i]->content.certificate.SerialHex();
    }
  }
  DescarregarCertificado();
  if (!serie.empty()) {
    FSSL.SetNumeroSerie(serie);
    CarregarCertificado();
  }
  return serie;
}

void TDFeWinCrypt::LerCertificadosStore() {
  FListaCertificados.Clear();
  const CertStore store = AbrirStore();
  for (const auto& e : store.Entries()) {
    TDadosCertificado& d = FListaCertificados.New();
    // The type is not looked for, so file entries stay tpcDesconhecido; the token entries below
    // are set to tpcA3 without asking the token about its keys.
    LerDadosDoContexto(d, e.content, nullptr, false);
  }
  const TokenStore tokens = AbrirTokens();
  for (const auto& t : tokens.Entries()) {
    Pkcs12Content c;
    c.certificate = t.Cert();
    TDadosCertificado& d = FListaCertificados.New();
    LerDadosDoContexto(d, c, &t, false);
    d.Tipo = tpcA3;
  }
}

void TDFeWinCrypt::DescarregarCertificado() {
  // The login share is given back while FToken still exists, since the logout needs it. With two
  // holders of one serial, the first unload takes the count from 2 to 1 and keeps the login; the
  // second reaches 0 and logs out.
  if (FToken && FSeguraPIN) {
    const std::string serie = GetSerialNumber(FToken->Cert());
    std::lock_guard lock(g_pinMutex);
    if (--g_titularesPIN[serie] <= 0) {
      // The last holder clears the token's PIN; a token already gone or
      // logged out has nothing to clear.
      try {
        SetCertificatePIN(*FToken, nullptr, true);
      } catch (...) {
      }
      RemoverPIN(serie);
    }
  }
  FSeguraPIN = false;
  FToken.reset();
  FCertificado.reset();
  // clear() alone would leave the PFX bytes in the buffer; OPENSSL_cleanse is a wipe the optimizer
  // does not remove.
  if (!FPFXCache.empty()) OPENSSL_cleanse(FPFXCache.data(), FPFXCache.size());
  FPFXCache.clear();
  TDFeSSLCryptClass::DescarregarCertificado();
}

// The pointer refers to FCertificado itself, so it is valid only until the certificate is unloaded
// or replaced.
const Pkcs12Content* TDFeWinCrypt::CertContextWinApi() {
  CarregarCertificadoSeNecessario();
  // The TLS client certificate of a token signs the handshake on the token.
  ObterChaveDoToken();
  return FCertificado ? &*FCertificado : nullptr;
}

std::string TDFeWinCrypt::CertPFXData() {
  if (FPFXCache.empty()) {
    CarregarCertificadoSeNecessario();
    // A token's key stays on the token, so no PFX can be built from it.
    if (FToken) throw EZORoDFeExceptionNoPrivateKey("Certificado não permite Exportar Chave Privada.");
    // PFX data given to the facade is returned as it is; otherwise one is exported from the loaded
    // certificate. The result is cached until the unload.
    FPFXCache = !FSSL.DadosPFX().empty() ? FSSL.DadosPFX()
                                          : ExportCertStoreToPFXData(*FCertificado, FSSL.Senha().Reveal());
  }
  return FPFXCache;
}

DigestAlgorithm TDFeWinCrypt::Algoritmo(TSSLDgst digest) const {
  DigestAlgorithm alg = DigestAlgorithm::SHA1;
  switch (digest) {
    case dgstMD2: alg = DigestAlgorithm::MD2; break;
    case dgstMD4: alg = DigestAlgorithm::MD4; break;
    case dgstMD5: alg = DigestAlgorithm::MD5; break;
    case dgstSHA:
    case dgstSHA1: alg = DigestAlgorithm::SHA1; break;
    case dgstSHA256: alg = DigestAlgorithm::SHA256; break;
    case dgstSHA512: alg = DigestAlgorithm::SHA512; break;
    case dgstRMD160:
      throw EZORoDFeException("Digest " + NomeSSLDgst(digest) + " não suportado em " + ClassName());
  }
  // Asked at run time because OpenSSL builds differ in the digests they offer, the older ones
  // above all.
  if (!Digest::Available(alg))
    throw EZORoDFeException("O Provedor de Criptografia não suporta o algoritmo: " + NomeSSLDgst(digest));
  return alg;
}

std::string TDFeWinCrypt::CalcHash(std::istream& aStream, TSSLDgst digest, bool assina) {
  const DigestAlgorithm alg = Algoritmo(digest);
  // A stream already read to its end can carry failbit, which would make seekg fail, so the state
  // is cleared before rewinding.
  aStream.clear();
  aStream.seekg(0, std::ios::beg);
  if (!assina) {
    try {
      return Digest::Compute(alg, aStream);
    } catch (const CryptoError& e) {
      Relancar(std::string("CryptHashData: ") + e.what(), 0);
    }
  }
  // Only signing gets this far; a plain hash has returned above without needing a certificate.
  CarregarCertificadoSeNecessario();
  if (!FCertificado) throw EZORoDFeException("Certificado não pode ser carregado po MS CryptoAPI");
  ExigirChave();
  try {
    return Digest::Sign(alg, FCertificado->key, aStream);
  } catch (const CryptoError& e) {
    Relancar(std::string("CryptSignHash: ") + e.what(), 0);
  }
}

bool TDFeWinCrypt::ValidarHash(std::istream& aStream, TSSLDgst digest, const std::string& hash, bool assinado) {
  const DigestAlgorithm alg = Algoritmo(digest);
  // Checking a signature needs the certificate's public key alone, so ExigirChave is not called.
  if (assinado && !FCertificado) CarregarCertificado();
  aStream.clear();
  aStream.seekg(0, std::ios::beg);
  try {
    if (assinado) return Digest::Verify(alg, FCertificado->certificate, aStream, hash);
    // The hash given must be in the same form as Digest::Compute returns.
    return Digest::Compute(alg, aStream) == hash;
  } catch (const CryptoError& e) {
    Relancar(std::string("CryptHashData: ") + e.what(), 0);
  }
}

// Replaces the loaded certificate with one that has no private key. The unload comes first, so
// text that is no certificate returns false and leaves none loaded.
bool TDFeWinCrypt::CarregarCertificadoPublico(const std::string& dadosX509Base64) {
  DescarregarCertificado();
  const auto cert = Certificate::FromDer(Encoding::FromBase64(dadosX509Base64));
  if (!cert) return false;
  Pkcs12Content c;
  c.certificate = *cert;
  FCertificado = c;
  LerDadosDoContexto(FDadosCertificado, c, nullptr, false);
  return !FDadosCertificado.SubjectName().empty();
}

// Checks a signature against the certificate in the text without touching the loaded one. An empty
// optional means the certificate could not be used; false means the signature does not match.
std::optional<bool> TDFeWinCrypt::ValidarHashComCertificado(const std::string& dadosX509Base64,
                                                            std::istream& aStream, TSSLDgst digest,
                                                            const std::string& hash) {
  const auto cert = Certificate::FromDer(Encoding::FromBase64(dadosX509Base64));
  if (!cert) return std::nullopt;
  // Read as a loaded certificate is, so that the same certificates are refused.
  Pkcs12Content c;
  c.certificate = *cert;
  TDadosCertificado dados;
  LerDadosDoContexto(dados, c, nullptr, false);
  if (dados.SubjectName().empty()) return std::nullopt;
  // An empty signature cannot match, so the stream is not read.
  if (hash.empty()) return false;
  aStream.clear();
  aStream.seekg(0, std::ios::beg);
  try {
    return Digest::Verify(Algoritmo(digest), c.certificate, aStream, hash);
  } catch (const CryptoError& e) {
    Relancar(std::string("CryptHashData: ") + e.what(), 0);
  }
}

}  // namespace dfe
