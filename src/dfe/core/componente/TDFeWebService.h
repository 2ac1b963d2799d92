#pragma once
// Base of every client of a tax-authority web service. One object is one kind
// of call; Executar runs it from start to end in a fixed order: address and
// action, request, SOAP 1.2 envelope, saved request, HTTPS post through the
// facade, reply handling, saved reply, log. Derived services override the
// service-specific steps under the names below.
#include <exception>
#include <functional>
#include <string>

namespace dfe {

class TConfiguracoes;
class TZORoDFe;
class TZORoXmlWriterOptions;
class TGeradorOpcoes;

class TDFeWebService {
 public:
  explicit TDFeWebService(TZORoDFe& owner);
  virtual ~TDFeWebService() = default;
  TDFeWebService(const TDFeWebService&) = delete;
  TDFeWebService& operator=(const TDFeWebService&) = delete;

  std::string SoapVersion;
  std::string SoapEnvelopeAtributtes;
  std::string HeaderElement;
  std::string BodyElement;
  std::string CabMsg;
  std::string DadosMsg;
  std::string EnvelopeSoap;
  std::string RetornoWS;
  std::string RetWS;
  std::string Msg;
  std::string URL;
  std::string VersaoServico;
  std::string ArqEnv;
  std::string ArqResp;
  std::string Servico;
  std::string SoapAction;
  std::string MimeType;
  std::string AuthorizationHeader;
  bool ValidateReturnCode = true;
  // Whether the last attempt's request left whole: a failure before that
  // sent nothing, one after it leaves the outcome at the service unknown.
  bool CorpoEnviado = false;

  // Shows a log line to the user when WebServices.Visualizar is on; the
  // window layer installs it (nothing is shown without it).
  std::function<void(const std::string&)> ExibirMensagem;

  // The declared name of the concrete service class, used in messages.
  [[nodiscard]] virtual std::string NomeClasse() const { return "TDFeWebService"; }

  void Clear();
  // Runs one call; returns what TratarResposta returned, or raises.
  bool Executar();

  void CopiarConfigParaOpcoes(TZORoXmlWriterOptions& opcoes);
  void CopiarConfigParaOpcoes(TGeradorOpcoes& opcoes);

 protected:
  virtual void RegistrarLog(const std::string& msg, bool exibir);
  // Raises through the component's error funnel; overrides must raise too.
  virtual void GerarErro(const std::string& msg, const std::exception* e = nullptr);
  virtual void PrepararServico();
  virtual void DefinirServicoEAction();
  virtual void DefinirURL();
  virtual void DefinirDadosMsg();
  virtual void DefinirParametrosIntegrador() {}
  virtual void DefinirEnvelopeSoap();
  virtual void SalvarEnvio();
  virtual void EnviarDados();
  virtual bool TratarResposta();
  virtual void SalvarResposta();
  virtual void ConcluirServico() {}
  virtual void VerificarRespostaVazia();
  [[nodiscard]] virtual std::string GerarPrefixoServico();
  virtual void AssinarDadosMsg(const std::string& xml, const std::string& docElement, const std::string& infElement,
                               const std::string& prefixoErro, const std::string& signatureNode = "",
                               const std::string& selectionNamespaces = "", const std::string& idSignature = "");
  [[nodiscard]] virtual std::string GerarMensagemLog() { return ""; }
  [[nodiscard]] virtual std::string GerarMensagemErro(const std::exception&) { return ""; }
  [[nodiscard]] virtual std::string MontarCabecalho();
  [[nodiscard]] virtual std::string GerarVersaoDadosSoap();
  [[nodiscard]] virtual std::string MontarElementoCUF();
  [[nodiscard]] virtual std::string PrefixoNomeArquivo();

  TConfiguracoes* FPConfiguracoes;
  TZORoDFe* FPDFeOwner;
};

}  // namespace dfe
