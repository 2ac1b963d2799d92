#include "dfe/security/crypto/TDFeWinCrypt.h"

#include <openssl/crypto.h>
#include <openssl/opensslv.h>

#include <ctime>

#include "dfe/base/EZORoDFeException.h"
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
  throw EZORoDFeException(msg + " , erro: $" + ErroHexa(codigo));
}

}  // namespace

TDFeWinCrypt::TDFeWinCrypt(TDFeSSLBase& ssl) : TDFeSSLCryptClass(ssl) { Clear(); }

TDFeWinCrypt::~TDFeWinCrypt() {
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
    if (!FSSL.Senha().Empty()) senhas.push_back(FSSL.Senha());
    return CertStore::Open(local, FSSL.StoreName(), senhas);
  } catch (const CryptoError&) {
    throw EZORoDFeException("TDFeWinCrypt. Erro ao abrir StoreName: " + FSSL.StoreName() +
                            " Location: " + std::to_string(static_cast<int>(FSSL.StoreLocation())));
  }
}

void TDFeWinCrypt::CarregarCertificadoDeNumeroSerie() {
  const CertStore store = AbrirStore();
  const auto candidatos = store.FindBySerial(FSSL.NumeroSerie());
  if (candidatos.empty()) {
    std::string msg = "Certificado Série: \"" + FSSL.NumeroSerie() + "\", não encontrado!";
    // A store file that could not be opened may be the one sought.
    for (const auto& s : store.Skipped())
      msg += "\r\nArquivo " + s.file.filename().string() + ": " + MotivoArquivo(s.kind);
    throw EZORoDFeException(msg);
  }
  const long long agora = static_cast<long long>(std::time(nullptr));
  for (const StoreEntry* e : candidatos) {
    if (e->HasKey() && e->content.certificate.ValidAt(agora)) {
      FCertificado = e->content;
      return;
    }
  }
  std::string msg = "Certificado Série: \"" + FSSL.NumeroSerie() + "\", não pode ser usado:";
  for (const StoreEntry* e : candidatos) {
    msg += "\r\n" + e->file.filename().string() + ": ";
    std::string motivos;
    const auto& c = e->content.certificate;
    if (c.NotAfterUnix() < agora) motivos = "vencido em " + DataTexto(c.NotAfterUnix());
    if (c.NotBeforeUnix() > agora) motivos = "válido somente a partir de " + DataTexto(c.NotBeforeUnix());
    if (!e->HasKey()) motivos += std::string(motivos.empty() ? "" : ", ") + "sem chave privada";
    msg += motivos;
  }
  throw EZORoDFeException(msg);
}

void TDFeWinCrypt::CarregarCertificadoDeDadosPFX() {
  FCertificado = PFXDataToCertContextWinApi(FSSL.DadosPFX(), FSSL.Senha().Reveal());
}

void TDFeWinCrypt::PreencherDadosCertificado() {
  if (!FCertificado) throw EZORoDFeException("Certificado Digital não Carregado!");
  LerDadosDoContexto(FDadosCertificado, nullptr, *FCertificado, true);
  FCertificadoLido = true;
}

void TDFeWinCrypt::LerDadosDoContexto(TDadosCertificado& dados, const StoreEntry*, const Pkcs12Content& cert,
                                      bool detectarTipo) {
  dados.Clear();
  // Keys are software keys held in memory; hardware tokens are not reached here.
  if (detectarTipo && !cert.key.Empty()) dados.Tipo = tpcA1;
  const Certificate& c = cert.certificate;
  dados.NumeroSerie = GetSerialNumber(c);
  dados.ThumbPrint = GetHashSHA1(c);
  dados.SetSubjectName(GetSubjectName(c));
  if (dados.CNPJ.empty()) dados.CNPJ = GetCNPJFromExtensions(c);
  dados.DataVenc = GetNotAfter(c);
  dados.DataInicioValidade = GetNotBefore(c);
  dados.SetIssuerName(GetIssuerName(c));
  dados.DERBase64 = GetDERBase64(c);
}

std::string TDFeWinCrypt::SelecionarCertificado() {
  std::string serie;
  DescarregarCertificado();
  {
    const CertStore store = AbrirStore();
    std::vector<const StoreEntry*> entradas;
    for (const auto& e : store.Entries()) entradas.push_back(&e);
    const CertificateChooser& escolher = GetCertificateChooser();
    if (escolher && !entradas.empty()) {
      const auto i = escolher("Selecione um Certificado", "Selecione o Certificado que deseja utilizar:", entradas);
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
  for (const auto& e : store.Entries()) LerDadosDoContexto(FListaCertificados.New(), &e, e.content, false);
}

void TDFeWinCrypt::DescarregarCertificado() {
  FCertificado.reset();
  if (!FPFXCache.empty()) OPENSSL_cleanse(FPFXCache.data(), FPFXCache.size());
  FPFXCache.clear();
  TDFeSSLCryptClass::DescarregarCertificado();
}

const Pkcs12Content* TDFeWinCrypt::CertContextWinApi() {
  CarregarCertificadoSeNecessario();
  return FCertificado ? &*FCertificado : nullptr;
}

std::string TDFeWinCrypt::CertPFXData() {
  if (FPFXCache.empty()) {
    CarregarCertificadoSeNecessario();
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
  if (!Digest::Available(alg))
    throw EZORoDFeException("O Provedor de Criptografia não suporta o algoritmo: " + NomeSSLDgst(digest));
  return alg;
}

std::string TDFeWinCrypt::CalcHash(std::istream& aStream, TSSLDgst digest, bool assina) {
  const DigestAlgorithm alg = Algoritmo(digest);
  aStream.clear();
  aStream.seekg(0, std::ios::beg);
  if (!assina) {
    try {
      return Digest::Compute(alg, aStream);
    } catch (const CryptoError& e) {
      Relancar(std::string("CryptHashData: ") + e.what(), 0);
    }
  }
  CarregarCertificadoSeNecessario();
  if (!FCertificado) throw EZORoDFeException("Certificado não pode ser carregado po MS CryptoAPI");
  if (FCertificado->key.Empty()) Relancar(GetCryptProviderErrorMsg(kNTE_BAD_KEYSET), kNTE_BAD_KEYSET);
  try {
    return Digest::Sign(alg, FCertificado->key, aStream);
  } catch (const CryptoError& e) {
    Relancar(std::string("CryptSignHash: ") + e.what(), 0);
  }
}

bool TDFeWinCrypt::ValidarHash(std::istream& aStream, TSSLDgst digest, const std::string& hash, bool assinado) {
  const DigestAlgorithm alg = Algoritmo(digest);
  if (assinado && !FCertificado) CarregarCertificado();
  aStream.clear();
  aStream.seekg(0, std::ios::beg);
  try {
    if (assinado) return Digest::Verify(alg, FCertificado->certificate, aStream, hash);
    return Digest::Compute(alg, aStream) == hash;
  } catch (const CryptoError& e) {
    Relancar(std::string("CryptHashData: ") + e.what(), 0);
  }
}

bool TDFeWinCrypt::CarregarCertificadoPublico(const std::string& dadosX509Base64) {
  DescarregarCertificado();
  const auto cert = Certificate::FromDer(Encoding::FromBase64(dadosX509Base64));
  if (!cert) return false;
  Pkcs12Content c;
  c.certificate = *cert;
  FCertificado = c;
  LerDadosDoContexto(FDadosCertificado, nullptr, c, false);
  return !FDadosCertificado.SubjectName().empty();
}

}  // namespace dfe
