#pragma once
// Base of the fiscal-document components. It owns the configuration tree, the
// security facade, the services table and the list of schema files; saves XML
// files into the configured folders; sends mail through a linked mail
// component; and funnels every error and log line through one hook.
//
// Virtual factories (CriarConfiguracoes, GetNameSpaceURI) take part in
// building the object, so components are made with Criar<T>(), which runs
// that step once the object is complete.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dfe/core/componente/TConfiguracoes.h"
#include "dfe/core/componente/TIniMemoria.h"
#include "dfe/security/TDFeSSL.h"
#include "platform/mail/SmtpMail.h"

namespace dfe {

using TZORoGravarLog = std::function<void(const std::string& aLogLine, bool& tratado)>;
using TZORoDFeOnTransmit =
    std::function<void(const std::string& dados, const std::string& url, const std::string& soapAction,
                       const std::string& mimeType, std::string& resposta, int& httpResultCode,
                       int& internalErrorCode)>;
using TZORoDFeOnTransmitError =
    std::function<void(int httpError, int internalError, const std::string& url, const std::string& dadosEnviados,
                       const std::string& soapAction, bool& retentar, bool& tratado)>;
using TZORoDFeOnTransmitted = std::function<void(const std::string& xml, int httpResultCode)>;
using TNotifyEvent = std::function<void()>;

class TZORoDFe {
 public:
  TZORoDFe();
  virtual ~TZORoDFe();
  TZORoDFe(const TZORoDFe&) = delete;
  TZORoDFe& operator=(const TZORoDFe&) = delete;

  template <typename T = TZORoDFe, typename... A>
  static std::unique_ptr<T> Criar(A&&... args) {
    std::unique_ptr<T> c(new T(std::forward<A>(args)...));
    c->Inicializar();
    return c;
  }

  [[nodiscard]] TConfiguracoes& Configuracoes() { return *FPConfiguracoes; }
  [[nodiscard]] TDFeSSL& SSL() { return *FSSL; }
  [[nodiscard]] TDFeSSL* SSLSeExistir() { return FSSL.get(); }

  // The linked mail component; held weakly, so one destroyed elsewhere is
  // forgotten.
  [[nodiscard]] std::shared_ptr<platform::mail::SmtpMail> MAIL() const { return FMAIL.lock(); }
  void SetMAIL(const std::shared_ptr<platform::mail::SmtpMail>& mail) { FMAIL = mail; }

  TZORoDFeOnTransmit OnTransmit;
  TZORoDFeOnTransmitError OnTransmitError;
  TZORoDFeOnTransmitted OnTransmitted;
  TNotifyEvent OnStatusChange;
  TZORoGravarLog OnGerarLog;
  // Reads and writes the facade's before-signing event.
  void SetOnAntesDeAssinar(TDFeSSLAntesDeAssinar e) { FSSL->AntesDeAssinar = std::move(e); }
  [[nodiscard]] const TDFeSSLAntesDeAssinar& OnAntesDeAssinar() const { return FSSL->AntesDeAssinar; }

  // The log hook; tratado tells whether it handled the line.
  void FazerLog(const std::string& msg, bool& tratado);
  // Composes msg and the exception's message, offers it to the log hook with
  // "ERRO: " and raises it as EZORoDFeException unless the hook handled it.
  void GerarException(const std::string& msg, const std::exception* e = nullptr);
  // The log form of an error: "ERRO: " in front, once.
  [[nodiscard]] static std::string ComPrefixoErro(const std::string& texto);
  // Saves XML text to a file (see the .cpp); true when saved.
  bool Gravar(const std::string& nomeArquivo, const std::string& conteudoXML, const std::string& aPath = "",
              bool conteudoEhUTF8 = true);
  virtual void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const std::vector<std::string>* sMensagem = nullptr,
                           const std::vector<std::string>* sCC = nullptr,
                           const std::vector<std::string>* anexos = nullptr, const std::string* streamNFe = nullptr,
                           const std::string& nomeArq = "", const std::vector<std::string>* sReplyTo = nullptr,
                           const std::vector<std::string>* sBCC = nullptr);

  // Services table and schema files.
  virtual void CarregarTabelaServicos(bool apenasSeNecessario = true);
  [[nodiscard]] virtual std::string NomeSchemaDoServico(const std::string& /*nomeServico*/) { return ""; }
  [[nodiscard]] virtual std::string ExtrairVersaoSchema(const std::string& nome) const;
  [[nodiscard]] virtual std::string VersaoParaTexto(double versao) const;
  [[nodiscard]] virtual double TextoParaVersao(const std::string& texto) const;
  virtual void LocalizarArquivoSchema(const std::string& nomeSchema, double& versao, std::string& arquivo);
  [[nodiscard]] virtual std::string GetNomeModeloDFe() { return ""; }
  [[nodiscard]] virtual std::string GetNameSpaceURI() { return ""; }
  [[nodiscard]] virtual double LerVersaoDeParams(const std::string& modeloDFe, const std::string& uf,
                                                 TZORoTipoAmbiente ambiente, const std::string& nomeServico,
                                                 double versaoBase);
  [[nodiscard]] virtual std::string LerURLDeParams(const std::string& modeloDFe, const std::string& uf,
                                                   TZORoTipoAmbiente ambiente, const std::string& nomeServico,
                                                   double versaoBase);
  void LerServicoDeParams(const std::string& modeloDFe, const std::string& uf, TZORoTipoAmbiente ambiente,
                          const std::string& nomeServico, double& versao, std::string& url, std::string& servico,
                          std::string& soapAction);
  void LerServicoDeParams(const std::string& modeloDFe, const std::string& uf, TZORoTipoAmbiente ambiente,
                          const std::string& nomeServico, double& versao, std::string& url);

  [[nodiscard]] const std::vector<std::string>& ListaDeSchemas() const { return FListaDeSchemas; }
  [[nodiscard]] const TIniMemoria& IniParams() const { return FPIniParams; }

 protected:
  virtual std::unique_ptr<TConfiguracoes> CriarConfiguracoes() { return TConfiguracoes::Criar(this); }
  // Second step of building: the configuration, then the facade with the
  // configuration's values.
  virtual void Inicializar();

 private:
  void LerServicoChaveDeParams(const std::string& secao, const std::string& nomeServico, double& versao,
                               std::string& url) const;
  std::weak_ptr<platform::mail::SmtpMail> FMAIL;
  std::unique_ptr<TDFeSSL> FSSL;
  std::vector<std::string> FListaDeSchemas;
  std::string FPathSchemas;
  std::unique_ptr<TConfiguracoes> FPConfiguracoes;
  TIniMemoria FPIniParams;
  bool FPIniParamsCarregado = false;
  std::string FPSeparadorVersaoSchema = "_v";
};

}  // namespace dfe
