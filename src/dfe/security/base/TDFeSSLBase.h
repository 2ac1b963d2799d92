#pragma once
// What the security facade (dfe/security/TDFeSSL.h) is below its back-ends: its
// settings, the certificate sources, the three back-ends it holds and every
// operation, run by whichever back-ends are in place. The back-ends reach the
// facade through this class; choosing and building them is TDFeSSL's alone.
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dfe/base/SSLTipos.h"
#include "dfe/security/base/TDFeSSLCryptClass.h"
#include "dfe/security/base/TDFeSSLHttpClass.h"
#include "dfe/security/base/TDFeSendThread.h"
#include "dfe/security/base/TDFeSSLXmlSignClass.h"
#include "platform/crypto/SecretText.h"

namespace dfe {

// Run before signing with the XML text (which it may change) and the element
// names; a changed text is taken as the signed result.
using TDFeSSLAntesDeAssinar =
    std::function<void(std::string& conteudoXML, const std::string& docElement, const std::string& infElement,
                       const std::string& signatureNode, const std::string& selectionNamespaces,
                       const std::string& idSignature)>;

class TDFeSSLBase {
 public:
  TDFeSSLBase();
  virtual ~TDFeSSLBase();
  TDFeSSLBase(const TDFeSSLBase&) = delete;
  TDFeSSLBase& operator=(const TDFeSSLBase&) = delete;

  void Clear();

  // Before-signing hook.
  TDFeSSLAntesDeAssinar AntesDeAssinar;
  // Namespace of the document family; stored only.
  std::string NameSpaceURI;
  // Each send runs on a worker thread the caller waits for up to TimeOut's
  // whole seconds (at least one); a worker past that is told to stop and let go.
  bool TimeOutPorThread = false;
  bool UseCertificateHTTP = true;
  int TimeOut = 5000;
  TSSLType SSLType = LT_TLSv1_2;
  TSSLDgst SSLDgst = dgstSHA1;
  TSSLC14NMode SSLC14NMode = cmC14N_1_0;
  std::string ProxyHost, ProxyPass, ProxyPort, ProxyUser;
  // PEM bundle of authorities trusted for the services' servers besides the
  // system store (the services chain to ICP-Brasil, which the system lacks).
  std::string ArquivoCA;

  // Certificate sources; they exclude each other (but a file may cache a
  // download), and a change unloads the loaded certificate.
  [[nodiscard]] const std::string& URLPFX() const { return FURLPFX; }
  [[nodiscard]] const std::string& ArquivoPFX() const { return FArquivoPFX; }
  [[nodiscard]] const std::string& DadosPFX() const { return FDadosPFX; }
  [[nodiscard]] const std::string& NumeroSerie() const { return FNumeroSerie; }
  void SetURLPFX(const std::string& valor);
  void SetArquivoPFX(const std::string& valor);
  void SetDadosPFX(const std::string& valor);
  // Stored without blanks, upper-cased.
  void SetNumeroSerie(const std::string& valor);

  // The certificate password, kept only in memory and wiped when replaced or
  // when the facade goes. Never logged.
  [[nodiscard]] const platform::crypto::SecretText& Senha() const { return FSenha; }
  void SetSenha(std::string_view valor);

  [[nodiscard]] TSSLStoreLocation StoreLocation() const { return FStoreLocation; }
  void SetStoreLocation(TSSLStoreLocation valor);
  [[nodiscard]] const std::string& StoreName() const { return FStoreName; }
  void SetStoreName(const std::string& valor);

  [[nodiscard]] TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
  [[nodiscard]] TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
  [[nodiscard]] TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
  [[nodiscard]] TDFeSSLCryptClass& SSLCryptClass() { return *FSSLCryptClass; }
  [[nodiscard]] TDFeSSLHttpClass& SSLHttpClass() { return *FSSLHttpClass; }
  [[nodiscard]] TDFeSSLXmlSignClass& SSLXmlSignClass() { return *FSSLXmlSignClass; }
  // Installs an HTTP back-end made elsewhere (the HTTPS transport, or a test
  // double); the selector keeps its value.
  void DefinirSSLHttpClass(std::unique_ptr<TDFeSSLHttpClass> backEnd);

  std::string Assinar(const std::string& conteudoXML, const std::string& docElement, const std::string& infElement,
                      const std::string& signatureNode = "", const std::string& selectionNamespaces = "",
                      const std::string& idSignature = "", const std::string& idAttr = "",
                      const std::string& idSignatureValue = "");
  // Posts the text through the HTTP back-end, one send at a time per facade.
  // With TimeOutPorThread the send runs on a worker (TDFeSendThread): its
  // failure raises "Erro na thread de envio: " + its text; past the deadline,
  // or with an empty reply, "Timeout - Não foi possível obter a resposta do
  // servidor", and the request counts as sent (whether it left is unknown).
  std::string Enviar(std::string& conteudoXML, const std::string& aURL, const std::string& aSoapAction,
                     std::string aMimeType = "", const std::string& aAuthorizationHeader = "",
                     bool aValidateReturnCode = true);
  static constexpr const char* kTimeOutThread = "Timeout - Não foi possível obter a resposta do servidor";
  void HTTPMethod(const std::string& aMethod, const std::string& aURL);
  std::string HTTPGet(const std::string& aURL);
  std::string HTTPPost(const std::string& aDataToSend, const std::string& aURL);
  bool Validar(const std::string& conteudoXML, const std::string& arqSchema, std::string& msgErro);
  // Checks that the digest and the signature agree with the certificate the
  // document itself carries. This proves integrity only: it does not tell who
  // signed, since that certificate is not checked against any trusted issuer.
  bool VerificarAssinatura(const std::string& conteudoXML, std::string& msgErro, const std::string& infElement = "",
                           const std::string& signatureNode = "", const std::string& selectionNamespaces = "",
                           const std::string& idSignature = "", const std::string& idAttr = "");

  std::string CalcHash(std::istream* aStream, TSSLDgst digest, TSSLHashOutput modoSaida = outHexa,
                       bool assina = false);
  std::string CalcHash(const std::string& binaryString, TSSLDgst digest, TSSLHashOutput modoSaida = outHexa,
                       bool assina = false);
  std::string CalcHash(const std::vector<std::string>& aStringList, TSSLDgst digest,
                       TSSLHashOutput modoSaida = outHexa, bool assina = false);
  std::string CalcHashArquivo(const std::string& nomeArquivo, TSSLDgst digest, TSSLHashOutput modoSaida = outHexa,
                              bool assina = false);
  bool ValidarHash(std::istream* aStream, TSSLDgst digest, const std::string& hash, bool assinado = false);
  bool ValidarHash(const std::string& binaryString, TSSLDgst digest, const std::string& hash, bool assinado = false);
  bool ValidarHash(const std::vector<std::string>& aStringList, TSSLDgst digest, const std::string& hash,
                   bool assinado = false);
  std::string CalcHMAC(const std::string& binaryString, const std::string& aKey, TSSLDgst digest);

  void CarregarCertificado();
  void CarregarCertificadoSeNecessario();
  void DescarregarCertificado();
  void LerCertificadosStore();
  std::string SelecionarCertificado();
  virtual bool CarregarCertificadoPublico(const std::string& dadosX509Base64);
  void ValidarCNPJCertificado(const std::string& cnpjDocumento);

  [[nodiscard]] bool CertificadoLido() const;
  const platform::crypto::Pkcs12Content* CertContextWinApi();
  std::string CertNumeroSerie();
  vx::TDateTime CertDataVenc();
  std::string CertCertificadora();
  std::string CertIssuerName();
  std::string CertSubjectName();
  std::string CertRazaoSocial();
  std::string CertCNPJ();
  TSSLTipoCertificado CertTipo();
  TDadosCertificado& DadosCertificado();
  TListaCertificados& ListaCertificados();
  [[nodiscard]] int HTTPResultCode() const { return FSSLHttpClass->HTTPResultCode; }
  [[nodiscard]] int InternalErrorCode() const { return FSSLHttpClass->InternalErrorCode; }
  [[nodiscard]] bool CorpoEnviado() const { return FSSLHttpClass->CorpoEnviado; }

 private:
  std::string FURLPFX, FArquivoPFX, FDadosPFX, FNumeroSerie;
  platform::crypto::SecretText FSenha;
  TSSLStoreLocation FStoreLocation = slCurrentUser;
  std::string FStoreName = "My";

 protected:
  // The selectors and the back-ends they chose, set by the facade.
  TSSLCryptLib FSSLCryptLib = cryNone;
  TSSLHttpLib FSSLHttpLib = httpNone;
  TSSLXmlSignLib FSSLXmlSignLib = xsNone;
  std::unique_ptr<TDFeSSLCryptClass> FSSLCryptClass;
  std::unique_ptr<TDFeSSLHttpClass> FSSLHttpClass;
  std::unique_ptr<TDFeSSLXmlSignClass> FSSLXmlSignClass;

 private:
  std::string EnviarPorThread(const std::string& conteudoXML, const std::string& aURL, const std::string& aSoapAction,
                              const std::string& aMimeType, const std::string& aAuthorizationHeader,
                              bool aValidateReturnCode);
  // Ends the workers let go past their deadline: those already done, or all of
  // them (told to stop first) before what they read goes away.
  void RecolherEnviosAbandonados(bool todos);

  std::mutex FHttpSendCriticalSection;
  // Declared after the lock they take, so they are joined before it goes.
  std::vector<std::unique_ptr<TDFeSendThread>> FEnviosAbandonados;
};

}  // namespace dfe
