/*
 * Keeps the settings for certificates, signing and HTTP, and forwards the work to three back-ends:
 * cryptography, HTTP and XML signature. Changing the certificate's source, password or store
 * unloads the current certificate, so it has to be loaded again under the new settings. A send
 * runs either directly under a lock or in a worker thread with a deadline; workers that miss it
 * wait in FEnviosAbandonados and are joined before DescarregarCertificado unloads anything. The
 * hash overloads for strings, lists and files all end in the stream versions, which refuse empty
 * input.
 */
#include "dfe/security/base/TDFeSSLBase.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <strings.h>

#include "dfe/base/EZORoDFeException.h"
#include "dfe/core/VerificacoesDFe.h"
#include "dfe/util/Texto.h"
#include "dfe/xml/XmlHtml.h"
#include "platform/crypto/Encoding.h"
#include "platform/fiscal/ValidadorDocumento.h"

namespace dfe {

namespace fs = std::filesystem;

namespace {

// A schema named with other letter case than the file in the folder.
std::string LocalizarSemCaixa(const std::string& arquivo) {
  std::error_code ec;
  // The exact name wins; the folder is searched only when it does not exist.
  if (fs::exists(arquivo, ec)) return arquivo;
  const fs::path p(arquivo);
  // A bare file name has no parent path, and an empty path cannot be listed, so the current folder
  // is used.
  const fs::path pasta = p.has_parent_path() ? p.parent_path() : fs::path(".");
  const std::string nome = p.filename().string();
  // With ec given, a folder that cannot be opened yields no entries instead of an exception, and
  // the result is the empty string that Validar reports as not found.
  for (const auto& e : fs::directory_iterator(pasta, ec)) {
    const std::string outro = e.path().filename().string();
    if (outro.size() == nome.size() && strcasecmp(outro.c_str(), nome.c_str()) == 0) return e.path().string();
  }
  return "";
}

// The back-end's digest or signature comes as raw bytes; hexadecimal and Base64 are only ways of
// writing it, and outBinary returns the bytes untouched.
std::string Saida(const std::string& bruto, TSSLHashOutput modo) {
  switch (modo) {
    case outHexa: return platform::crypto::Encoding::HexUpper(bruto);
    case outBase64: return platform::crypto::Encoding::Base64(bruto);
    case outBinary: break;
  }
  return bruto;
}

std::string JuntarLinhas(const std::vector<std::string>& linhas) {
  // A list saved to a stream ends every line with CR LF.
  std::string s;
  // The last line gets its CR LF too: {"a", "b"} becomes "a\r\nb\r\n", and this changes the hash.
  // An empty list gives an empty string, which CalcHash and ValidarHash refuse.
  for (const auto& l : linhas) s += l + "\r\n";
  return s;
}

}  // namespace

TDFeSSLBase::TDFeSSLBase() { Clear(); }

TDFeSSLBase::~TDFeSSLBase() {
  // Workers go first: they were given a reference to this object's send lock and may still be
  // using the certificate, so they must be joined while both exist.
  RecolherEnviosAbandonados(true);
  // An exception leaving a destructor would end the program, so a failed unload is swallowed.
  try {
    if (FSSLCryptClass) FSSLCryptClass->DescarregarCertificado();
  } catch (...) {
  }
}

void TDFeSSLBase::Clear() {
  FArquivoPFX.clear();
  FDadosPFX.clear();
  FURLPFX.clear();
  FNumeroSerie.clear();
  ProxyHost.clear();
  ProxyPass.clear();
  ProxyPort.clear();
  ProxyUser.clear();
  ArquivoCA.clear();
  FSenha.Clear();
  NameSpaceURI.clear();
  // The selectors return to none together with the back-ends rebuilt below. The two must agree,
  // since the setters in TDFeSSL do nothing when asked for the selector already stored.
  FSSLCryptLib = cryNone;
  FSSLHttpLib = httpNone;
  FSSLXmlSignLib = xsNone;
  TimeOut = 5000;
  TimeOutPorThread = false;
  SSLType = LT_TLSv1_2;
  SSLDgst = dgstSHA1;
  FStoreLocation = slCurrentUser;
  FStoreName = "My";
  SSLC14NMode = cmC14N_1_0;
  UseCertificateHTTP = true;
  if (FSSLCryptClass) FSSLCryptClass->DescarregarCertificado();
  // Base-class back-ends fill the three pointers, so the forwarding methods can call through them
  // without a null test.
  FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(*this);
  FSSLHttpClass = std::make_unique<TDFeSSLHttpClass>(*this);
  FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(*this);
}

// ---- back-ends --------------------------------------------------------------

void TDFeSSLBase::DefinirSSLHttpClass(std::unique_ptr<TDFeSSLHttpClass> backEnd) {
  // A null argument restores the base back-end rather than leaving no object. The stored
  // FSSLHttpLib is not changed here.
  FSSLHttpClass = backEnd ? std::move(backEnd) : std::make_unique<TDFeSSLHttpClass>(*this);
}

// ---- certificate sources ------------------------------------------------------

void TDFeSSLBase::SetArquivoPFX(const std::string& valor) {
  if (valor == FArquivoPFX) return;
  FArquivoPFX = valor;
  // Emptying the path only forgets it: the other sources and the loaded certificate stay. A new
  // path drops the bytes and the serial number but keeps the URL, as SetURLPFX in turn keeps the
  // path.
  if (valor.empty()) return;
  FNumeroSerie.clear();
  FDadosPFX.clear();
  DescarregarCertificado();
}

void TDFeSSLBase::SetDadosPFX(const std::string& valor) {
  if (valor == FDadosPFX) return;
  FDadosPFX = valor;
  if (valor.empty()) return;
  // Bytes given directly replace all the other sources, so no older path, URL or serial number
  // competes with them.
  FArquivoPFX.clear();
  FURLPFX.clear();
  FNumeroSerie.clear();
  DescarregarCertificado();
}

void TDFeSSLBase::SetURLPFX(const std::string& valor) {
  if (valor == FURLPFX) return;
  FURLPFX = valor;
  if (valor.empty()) return;
  FNumeroSerie.clear();
  FDadosPFX.clear();
  DescarregarCertificado();
}

void TDFeSSLBase::SetNumeroSerie(const std::string& valor) {
  std::string n;
  // Serial numbers are compared without blanks and in upper case: "1a 2b" and "1A2B" are the same,
  // and setting one after the other does not unload the certificate.
  for (unsigned char c : valor)
    if (!std::isspace(c)) n += static_cast<char>(std::toupper(c));
  if (n == FNumeroSerie) return;
  FNumeroSerie = n;
  if (n.empty()) return;
  FArquivoPFX.clear();
  FDadosPFX.clear();
  FURLPFX.clear();
  DescarregarCertificado();
}

void TDFeSSLBase::SetSenha(std::string_view valor) {
  if (FSenha.Equals(valor)) return;
  FSenha.Assign(valor);
  // The loaded certificate was opened under the previous password; unloading it makes the next
  // load use the new one.
  DescarregarCertificado();
}

void TDFeSSLBase::SetStoreLocation(TSSLStoreLocation valor) {
  if (valor == FStoreLocation) return;
  FStoreLocation = valor;
  DescarregarCertificado();
}

void TDFeSSLBase::SetStoreName(const std::string& valor) {
  if (valor == FStoreName) return;
  FStoreName = valor;
  DescarregarCertificado();
}

// ---- signing, validation, checking ------------------------------------------------

std::string TDFeSSLBase::Assinar(const std::string& conteudoXML, const std::string& docElement,
                             const std::string& infElement, const std::string& signatureNode,
                             const std::string& selectionNamespaces, const std::string& idSignature,
                             const std::string& idAttr, const std::string& idSignatureValue) {
  // The declaration is taken from the input before anything touches it, because the back-end may
  // drop or rewrite it. It stays empty when the input is not declared as UTF-8, and the signed
  // text is then returned as the back-end gives it.
  const std::string declaracao = XmlDeclaradoUTF8(conteudoXML) ? ObterDeclaracaoXml(conteudoXML) : std::string();
  if (AntesDeAssinar) {
    // The step works on a copy. If it changed the copy, that text is the final result and the
    // back-end does not sign; if not, signing goes on with the original.
    std::string copia = conteudoXML;
    AntesDeAssinar(copia, docElement, infElement, signatureNode, selectionNamespaces, idSignature);
    if (copia != conteudoXML) return copia;
  }
  std::string assinado = FSSLXmlSignClass->Assinar(conteudoXML, docElement, infElement, signatureNode,
                                                   selectionNamespaces, idSignature, idAttr, idSignatureValue);
  if (!declaracao.empty()) {
    const std::string atual = ObterDeclaracaoXml(assinado);
    // A declaration that was lost is put back in front, and one that differs is replaced in place,
    // so the result opens with the caller's own.
    if (atual.empty()) {
      assinado = declaracao + assinado;
    } else if (atual != declaracao) {
      assinado.replace(assinado.find(atual), atual.size(), declaracao);
    }
  }
  return assinado;
}

bool TDFeSSLBase::Validar(const std::string& conteudoXML, const std::string& arqSchema, std::string& msgErro) {
  // A missing schema raises, while a document that fails validation returns through the back-end's
  // result and msgErro. Clearing first keeps an old message from being taken for a new one.
  msgErro.clear();
  if (arqSchema.empty()) throw EZORoDFeException("Arquivo de Schema não especificado");
  const std::string arquivo = LocalizarSemCaixa(arqSchema);
  if (arquivo.empty()) throw EZORoDFeException("Arquivo \r\n" + arqSchema + "\r\nNão encontrado");
  return FSSLXmlSignClass->Validar(conteudoXML, arquivo, msgErro);
}

bool TDFeSSLBase::VerificarAssinatura(const std::string& conteudoXML, std::string& msgErro,
                                  const std::string& infElement, const std::string& signatureNode,
                                  const std::string& selectionNamespaces, const std::string& idSignature,
                                  const std::string& idAttr) {
  msgErro.clear();
  return FSSLXmlSignClass->VerificarAssinatura(conteudoXML, msgErro, infElement, signatureNode, selectionNamespaces,
                                               idSignature, idAttr);
}

// ---- HTTP --------------------------------------------------------------------

std::string TDFeSSLBase::Enviar(std::string& conteudoXML, const std::string& aURL, const std::string& aSoapAction,
                            std::string aMimeType, const std::string& aAuthorizationHeader,
                            bool aValidateReturnCode) {
  if (UseCertificateHTTP) CarregarCertificadoSeNecessario();  // before the lock
  if (aMimeType.empty()) aMimeType = "application/soap+xml; charset=utf-8";
  if (TimeOutPorThread)
    return EnviarPorThread(conteudoXML, aURL, aSoapAction, aMimeType, aAuthorizationHeader, aValidateReturnCode);
  // Direct sends on this object take turns, because they share one HTTP back-end and its result
  // fields. The worker threads are given the same lock.
  std::lock_guard lock(FHttpSendCriticalSection);
  return FSSLHttpClass->Enviar(conteudoXML, aURL, aSoapAction, aMimeType, aAuthorizationHeader,
                               aValidateReturnCode);
}

std::string TDFeSSLBase::EnviarPorThread(const std::string& conteudoXML, const std::string& aURL,
                                         const std::string& aSoapAction, const std::string& aMimeType,
                                         const std::string& aAuthorizationHeader, bool aValidateReturnCode) {
  // Only finished workers are removed here, so a new send is not held up by an old one that is
  // still running.
  RecolherEnviosAbandonados(false);
  // Whole seconds of the limit; a limit under a second still waits one, or the
  // send would be given up before it could start.
  const auto segundos = std::chrono::seconds(std::max(1, TimeOut / 1000));
  // The steady clock keeps the deadline unaffected by changes to the system time. A TimeOut of
  // 5000 gives 5 seconds, 1999 gives 1, and 500 is raised from 0 to 1.
  const auto prazo = std::chrono::steady_clock::now() + segundos;
  // The authorization header goes too: a service that needs it would refuse
  // the request without it.
  auto envio = std::make_unique<TDFeSendThread>(
      FSSLHttpClass->NovaInstancia(), FHttpSendCriticalSection,
      TDFeSendThread::Pedido{conteudoXML, aURL, aSoapAction, aMimeType, aAuthorizationHeader, aValidateReturnCode});
  if (!envio->EsperarAte(prazo)) {
    envio->Abort();
    // The worker is kept, not destroyed, since destroying it would join it and make the caller
    // wait past the deadline.
    FEnviosAbandonados.push_back(std::move(envio));
    // Whether the request left is not known: the caller must treat the
    // outcome as unknown, never as "nothing sent".
    FSSLHttpClass->HTTPResultCode = 0;
    FSSLHttpClass->InternalErrorCode = 0;
    FSSLHttpClass->CorpoEnviado = true;
    throw EZORoDFeException(kTimeOutThread);
  }
  // The worker sends through its own HTTP instance, so its results are copied to the main
  // back-end, where callers look for them. This comes before the checks below, so the codes are
  // there even when an exception follows.
  FSSLHttpClass->HTTPResultCode = envio->HTTPResultCode();
  FSSLHttpClass->InternalErrorCode = envio->InternalErrorCode();
  FSSLHttpClass->CorpoEnviado = envio->CorpoEnviado();
  if (!envio->ExceptMessage().empty()) throw EZORoDFeException("Erro na thread de envio: " + envio->ExceptMessage());
  // A worker that ends without an error message but also without a response is reported with the
  // same message as a missed deadline.
  if (envio->Response().empty()) throw EZORoDFeException(kTimeOutThread);
  return envio->Response();
}

void TDFeSSLBase::RecolherEnviosAbandonados(bool todos) {
  // Destroying a worker stops and joins it.
  std::erase_if(FEnviosAbandonados, [todos](const std::unique_ptr<TDFeSendThread>& e) { return todos || e->Done(); });
}

void TDFeSSLBase::HTTPMethod(const std::string& aMethod, const std::string& aURL) {
  FSSLHttpClass->HTTPMethod(aMethod, aURL);
}

std::string TDFeSSLBase::HTTPGet(const std::string& aURL) {
  // The order is Clear, then the request, then DataResp, where the back-end leaves the answer.
  // HTTPPost fills DataReq between Clear and the call.
  FSSLHttpClass->Clear();
  FSSLHttpClass->HTTPMethod("GET", aURL);
  return FSSLHttpClass->DataResp.str();
}

std::string TDFeSSLBase::HTTPPost(const std::string& aDataToSend, const std::string& aURL) {
  FSSLHttpClass->Clear();
  FSSLHttpClass->DataReq.write(aDataToSend.data(), static_cast<std::streamsize>(aDataToSend.size()));
  FSSLHttpClass->HTTPMethod("POST", aURL);
  return FSSLHttpClass->DataResp.str();
}

// ---- hashing -----------------------------------------------------------------------

std::string TDFeSSLBase::CalcHash(std::istream* aStream, TSSLDgst digest, TSSLHashOutput modoSaida, bool assina) {
  if (!aStream) throw EZORoDFeException("Stream inválido");
  // Going to the end measures the stream; a position of 0 means empty and -1 a failed seek, and
  // both raise. The return to the start means the whole stream is hashed, wherever the caller had
  // left it.
  aStream->seekg(0, std::ios::end);
  if (aStream->tellg() <= 0) throw EZORoDFeException("Stream vazio");
  aStream->seekg(0, std::ios::beg);
  return Saida(FSSLCryptClass->CalcHash(*aStream, digest, assina), modoSaida);
}

std::string TDFeSSLBase::CalcHash(const std::string& binaryString, TSSLDgst digest, TSSLHashOutput modoSaida,
                              bool assina) {
  std::istringstream s(binaryString);
  return CalcHash(&s, digest, modoSaida, assina);
}

std::string TDFeSSLBase::CalcHash(const std::vector<std::string>& aStringList, TSSLDgst digest,
                              TSSLHashOutput modoSaida, bool assina) {
  return CalcHash(JuntarLinhas(aStringList), digest, modoSaida, assina);
}

std::string TDFeSSLBase::CalcHashArquivo(const std::string& nomeArquivo, TSSLDgst digest, TSSLHashOutput modoSaida,
                                     bool assina) {
  // Binary mode keeps the bytes as stored, so the hash is that of the file itself.
  std::ifstream f(nomeArquivo, std::ios::binary);
  if (!f) throw EZORoDFeException("Arquivo: " + nomeArquivo + " não encontrado");
  return CalcHash(&f, digest, modoSaida, assina);
}

bool TDFeSSLBase::ValidarHash(std::istream* aStream, TSSLDgst digest, const std::string& hash, bool assinado) {
  if (!aStream) throw EZORoDFeException("Stream inválido");
  aStream->seekg(0, std::ios::end);
  const auto fim = aStream->tellg();
  if (fim <= 0) throw EZORoDFeException("Stream vazio");
  // An empty expected hash raises instead of returning false, so a missing value is not mistaken
  // for a mismatch.
  if (hash.empty()) throw EZORoDFeException("Hash vazio");
  aStream->seekg(0, std::ios::beg);
  return FSSLCryptClass->ValidarHash(*aStream, digest, hash, assinado);
}

bool TDFeSSLBase::ValidarHash(const std::string& binaryString, TSSLDgst digest, const std::string& hash,
                          bool assinado) {
  std::istringstream s(binaryString);
  return ValidarHash(&s, digest, hash, assinado);
}

bool TDFeSSLBase::ValidarHash(const std::vector<std::string>& aStringList, TSSLDgst digest, const std::string& hash,
                          bool assinado) {
  return ValidarHash(JuntarLinhas(aStringList), digest, hash, assinado);
}

// Computes the standard HMAC, H(outer pad + H(inner pad + message)), returned as raw bytes. An
// empty message works although CalcHash refuses empty input, because 64 pad bytes always precede
// it.
std::string TDFeSSLBase::CalcHMAC(const std::string& binaryString, const std::string& aKey, TSSLDgst digest) {
  constexpr size_t kBloco = 64;
  std::string chave = aKey;
  // A key longer than the block is first replaced by its digest, and a shorter one is filled with
  // zero bytes: a 20-byte key gets 44 of them.
  if (chave.size() > kBloco) chave = CalcHash(chave, digest, outBinary, false);
  chave.resize(kBloco, '\0');
  std::string interna(kBloco, '\0'), externa(kBloco, '\0');
  for (size_t i = 0; i < kBloco; ++i) {
    interna[i] = static_cast<char>(chave[i] ^ 0x36);
    externa[i] = static_cast<char>(chave[i] ^ 0x5C);
  }
  // Both digests must stay binary and unsigned; hexadecimal or Base64 text here would give another
  // result.
  const std::string h = CalcHash(interna + binaryString, digest, outBinary, false);
  return CalcHash(externa + h, digest, outBinary, false);
}

// ---- certificate -------------------------------------------------------------------

void TDFeSSLBase::CarregarCertificado() { FSSLCryptClass->CarregarCertificado(); }
void TDFeSSLBase::CarregarCertificadoSeNecessario() { FSSLCryptClass->CarregarCertificadoSeNecessario(); }

void TDFeSSLBase::DescarregarCertificado() {
  // A worker let go may still present the certificate to its server.
  RecolherEnviosAbandonados(true);
  if (FSSLCryptClass) FSSLCryptClass->DescarregarCertificado();
}

void TDFeSSLBase::LerCertificadosStore() { FSSLCryptClass->LerCertificadosStore(); }

std::string TDFeSSLBase::SelecionarCertificado() {
  const std::string serie = FSSLCryptClass->SelecionarCertificado();
  // An empty serial number means nothing was selected, and whatever certificate was loaded before
  // is left alone.
  if (!serie.empty()) CarregarCertificado();
  return serie;
}

bool TDFeSSLBase::CarregarCertificadoPublico(const std::string& dadosX509Base64) {
  // The current certificate is unloaded even when the argument is empty and the method returns
  // false.
  DescarregarCertificado();
  if (dadosX509Base64.empty()) return false;
  return FSSLCryptClass->CarregarCertificadoPublico(dadosX509Base64);
}

void TDFeSSLBase::ValidarCNPJCertificado(const std::string& cnpjDocumento) {
  const std::string doc = FiltrarLetrasDigitosMaiusculas(cnpjDocumento);
  // The comparison needs a 14-character CNPJ on both sides. A document issued under a CPF, or a
  // certificate without a CNPJ, passes unchecked.
  if (doc.size() != 14) return;
  const std::string cert = FiltrarLetrasDigitosMaiusculas(CertCNPJ());
  if (cert.size() != 14) return;
  if (const std::string erro = platform::fiscal::ValidarCNPJ(doc); !erro.empty())
    throw EZORoDFeException("Erro CNPJ Documento: " + erro);
  // Only the first 8 characters, the company's root, have to match, so a head office certificate
  // serves its branches: 11222333000181 goes with any CNPJ beginning 11222333.
  if (doc.compare(0, 8, cert, 0, 8) != 0)
    throw EZORoDFeException("O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
}

bool TDFeSSLBase::CertificadoLido() const { return FSSLCryptClass && FSSLCryptClass->CertificadoLido(); }

const platform::crypto::Pkcs12Content* TDFeSSLBase::CertContextWinApi() {
  // Loads the certificate on demand before handing out its content. The Cert methods below do no
  // such loading here; they pass straight to the back-end.
  CarregarCertificadoSeNecessario();
  return FSSLCryptClass->CertContextWinApi();
}

std::string TDFeSSLBase::CertNumeroSerie() { return FSSLCryptClass->CertNumeroSerie(); }
vx::TDateTime TDFeSSLBase::CertDataVenc() { return FSSLCryptClass->CertDataVenc(); }
std::string TDFeSSLBase::CertCertificadora() { return FSSLCryptClass->CertCertificadora(); }
std::string TDFeSSLBase::CertIssuerName() { return FSSLCryptClass->CertIssuerName(); }
std::string TDFeSSLBase::CertSubjectName() { return FSSLCryptClass->CertSubjectName(); }
std::string TDFeSSLBase::CertRazaoSocial() { return FSSLCryptClass->CertRazaoSocial(); }
std::string TDFeSSLBase::CertCNPJ() { return FSSLCryptClass->CertCNPJ(); }
TSSLTipoCertificado TDFeSSLBase::CertTipo() { return FSSLCryptClass->CertTipo(); }
TDadosCertificado& TDFeSSLBase::DadosCertificado() { return FSSLCryptClass->DadosCertificado(); }
TListaCertificados& TDFeSSLBase::ListaCertificados() { return FSSLCryptClass->ListaCertificados(); }

}  // namespace dfe
