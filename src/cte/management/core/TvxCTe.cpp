/*
 * Prepares the CT-e component for one company and gives the operations built on it their shared
 * steps: loading a CT-e and its XML, recording a status, marking a cancelled document and showing
 * progress. The constructor reads the configuration and the issuer, then configures the component
 * for model 57 without asking for a certificate password; an operation that signs has to configure
 * it again with its own model and use. A company id above 0 takes the certificate from the
 * database and files from the server folders, any other id takes them from the installation's own
 * settings. The methods share the data module's component, so its settings and loaded documents
 * carry over from one call to the next.
 */
#include "cte/management/core/TvxCTe.h"

#include <filesystem>

#include "app/shell/TChaveSegredos.h"
#include "app/shell/TShell.h"
#include "cte/management/core/ComBarra.h"
#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/FuncoesDFE.h"
#include "cte/management/core/TArquivoConfigCTe.h"
#include "cte/management/core/TConfiguracaoInstalacao.h"
#include "cte/management/core/TController_CTE.h"
#include "cte/management/core/TController_CteConfiguracao.h"
#include "cte/management/core/TController_CteXml.h"
#include "cte/management/core/TController_EmitenteDFe.h"
#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TEventoCTe.h"
#include "dfe/util/Arquivos.h"
#include "framework/TextoHelper.h"
#include "framework/controllers/TConexaoDAO.h"
#include "framework/controllers/TController_ModeloSerie.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/SecretCipher.h"
#include "platform/db/Connection.h"

namespace cte::gestao {

namespace {

// One callback for the whole process, created on first use, so it can be set before any instance
// exists. It is returned by reference because the setter assigns through it.
TvxCTe::TSenhaCertificado& SenhaCertificado() {
  static TvxCTe::TSenhaCertificado pergunta;
  return pergunta;
}

// Letter case is ignored but blanks are not: "CANCELADA" equals "Cancelada", while "Cancelada "
// does not.
bool IguaisSemCaixa(std::string_view a, std::string_view b) { return vx::LowerCase(a) == vx::LowerCase(b); }

}  // namespace

void TvxCTe::DefinirSenhaCertificado(TSenhaCertificado pergunta) { SenhaCertificado() = std::move(pergunta); }
bool TvxCTe::SenhaCertificadoDefinida() { return static_cast<bool>(SenhaCertificado()); }

std::string TvxCTe::SelecionarCertificado(cte::TZORoCTe& componente) {
  auto& conf = componente.Configuracoes();
  // A component nobody configured has no store library: the choice would
  // fail with "not supported" instead of listing the store.
  conf.Geral().SetSSLLib(dfe::libWinCrypt);
  conf.Geral().SetSSLCryptLib(dfe::cryWinCrypt);
  // Emptied first, so that when no callback is set, or it returns no password, the one of an
  // earlier configuration is not used for this choice.
  conf.Certificados().SetSenha("");
  if (SenhaCertificado())
    if (auto senha = SenhaCertificado()()) conf.Certificados().SetSenha(senha->Reveal());
  return componente.SSL().SelecionarCertificado();
}

// The configuration and the issuer are loaded before ConfigurarZORo because it reads both. Its
// exceptions leave the constructor: for a company id above 0, a certificate that is not registered
// already stops the creation here, although no signing is asked for.
TvxCTe::TvxCTe(int32_t aEmpresaID, bool aExibeStatus) : FEmpresaID(aEmpresaID), FExibeStatus(aExibeStatus) {
  FDM = std::make_unique<TDMvxCte>();
  FConfig = TController_CteConfiguracao::Get();
  FEmit = TController_EmitenteDFe::GetPorEmpresa(FEmpresaID);
  FModelo = "57";
  FDM->ZORoCTe1().OnStatusChange = [this] { ExibirStatusZORo(); };
  // Every signing operation configures the component again for its model.
  ConfigurarZORo("57", TUsoCertificado::Nenhum);
}

TvxCTe::~TvxCTe() {
  // The handler captures this object, so it is detached before the members it uses are released.
  if (FDM) FDM->ZORoCTe1().OnStatusChange = nullptr;
  FConfig.reset();
  FEmit.reset();
  FDM.reset();
}

// A stored text that is not encrypted is returned as it is, so plain and encrypted settings can
// live side by side. `campo` follows the article "A " in one message and "a " in the other, so it
// has to be a feminine noun phrase such as "senha do proxy".
platform::crypto::SecretText TvxCTe::Segredo(const std::string& armazenado, const std::string& campo) {
  using platform::crypto::SecretCipher;
  if (!SecretCipher::IsEncrypted(armazenado)) return platform::crypto::SecretText(armazenado);
  const SecretCipher* cifra = app::TChaveSegredos::Cifra();
  if (cifra == nullptr)
    throw EvxCTe("A " + campo +
                 " está cifrada e não há chave de segredos configurada (arquivo.ini, seção [segredos], chave; ou "
                 "FX_CHAVE_SEGREDOS).");
  try {
    return cifra->Decrypt(armazenado);
  } catch (const platform::crypto::CryptoError& e) {
    // The cipher's message names what is wrong, never the stored text or the key.
    throw EvxCTe("Não foi possível decifrar a " + campo + ": " + e.what());
  }
}

std::string TvxCTe::PastaDocumentos() const {
  // Each issuer gets its own folder under the server's XML folder, created here when missing; one
  // that exists is left alone. The configured path is not consulted in this case.
  if (FEmpresaID > 0) {
    const std::filesystem::path pasta =
        TConfiguracaoInstalacao::PastaServidorXml() / TArquivoConfigCTe::ChaveServico(FEmit->Cnpjcpf);
    std::filesystem::create_directories(pasta);
    return pasta.string();
  }
  // Trimmed, so a path of blanks counts as none configured.
  const std::string pasta = vx::Trim(FConfig->Caminhoxml);
  if (!pasta.empty()) return pasta;
  // No folder configured: the documents go to the program's data folder, never
  // to a folder relative to wherever the program was started.
  return (app::TShell::PastaDados() / "Docs").string();
}

void TvxCTe::ConfigurarCertificado(TUsoCertificado Uso) {
  dfe::TCertificadosConf& cert = FDM->ZORoCTe1().Configuracoes().Certificados();
  // All three are cleared before either branch runs, so an error or an early return below cannot
  // leave the certificate file or password of an earlier configuration in place.
  cert.SetDadosPFX("");
  cert.SetArquivoPFX("");
  cert.SetSenha("");
  // Without a company id the certificate is named by the serial number kept under the issuer's
  // service key. The password is asked for only when the use is Assinar, a serial was found and a
  // callback is set; otherwise it stays empty.
  if (FEmpresaID <= 0) {
    const std::string serie = TArquivoConfigCTe::LerNumeroSerie(TArquivoConfigCTe::ChaveServico(FEmit->Cnpjcpf));
    cert.SetNumeroSerie(serie);
    // The certificate files of the store open with the password of this run,
    // asked only of an operation that signs or authenticates.
    if (Uso == TUsoCertificado::Assinar && !serie.empty() && SenhaCertificado())
      if (auto senha = SenhaCertificado()()) cert.SetSenha(senha->Reveal());
    return;
  }
  platform::db::Connection& conn = vx::TConexaoDAO::GetConn();
  const auto r = conn.Execute("select arquivo, senha from certificados where empresa_id = :empresa",
                              {{"empresa", platform::db::Value(FEmpresaID)}});
  // Checked whatever the use is, so even a configuration that will not sign needs the
  // certificate's row and file.
  if (r.rowCount() == 0)
    throw EvxCTe("Certificado digital não configurado para a empresa " + std::to_string(FEmpresaID) +
                 ". Cadastre o certificado A1 (arquivo .pfx e senha) antes de emitir o CT-e.");
  // A null column and a zero-length file both end up empty here and get the same message.
  const auto arquivo = r.field(0, 0).IsNull() ? platform::db::Bytes() : r.field(0, 0).AsBytes();
  if (arquivo.empty())
    throw EvxCTe("Certificado digital da empresa " + std::to_string(FEmpresaID) +
                 " está cadastrado sem o arquivo .pfx. Reenvie o certificado A1 antes de emitir o CT-e.");
  // The serial number is cleared so that the certificate is identified by the file's bytes alone.
  cert.SetNumeroSerie("");
  // Copied by range rather than as a C string, because a .pfx is binary and may contain zero
  // bytes.
  cert.SetDadosPFX(std::string(arquivo.begin(), arquivo.end()));
  const platform::crypto::SecretText senha = Segredo(r.field(0, 1).IsNull() ? std::string() : r.field(0, 1).AsText(),
              "senha do certificado da empresa " + std::to_string(FEmpresaID));
  cert.SetSenha(senha.Reveal());
}

// Applies every setting again from the loaded configuration, so it can be called before each
// operation. An exception on the way leaves the settings made before it in place: the component is
// ready only after a normal return.
void TvxCTe::ConfigurarZORo(const std::string& Modelo, TUsoCertificado Uso) {
  FModelo = Modelo;
  cte::TZORoCTe& zoro = FDM->ZORoCTe1();
  auto& conf = zoro.Configuracoes();

  ConfigurarCertificado(Uso);

  conf.Geral().SetSSLLib(dfe::libWinCrypt);
  conf.Geral().SetSSLCryptLib(dfe::cryWinCrypt);
  conf.Geral().SetSSLHttpLib(dfe::httpWinHttp);
  conf.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
  conf.Geral().Salvar = true;
  conf.Geral().ExibirErroSchema = true;
  conf.Geral().RetirarAcentos = true;
  conf.Geral().SetFormatoAlerta("%DESCRICAO%: %MSG%");

  conf.Geral().FormaEmissao = DescricaoParaTipoEmissao(FConfig->Formaemissao);
  conf.Geral().VersaoDF = cte::ve400;
  DefinirModelo(Modelo);

  conf.WebServices().SetSSLType(dfe::LT_TLSv1_2);

  conf.WebServices().SetUF(FConfig->Ufambiente);
  conf.WebServices().Ambiente = DescricaoParaAmbiente(FConfig->Tipoambiente);
  conf.WebServices().SetProxyHost(FConfig->Proxyhost);
  conf.WebServices().SetProxyPort(FConfig->Proxyporta);
  conf.WebServices().SetProxyUser(FConfig->Proxyusuario);
  conf.WebServices().SetProxyPass(Segredo(FConfig->Proxysenha, "senha do proxy da configuração do CT-e").Reveal());

  conf.Arquivos().AdicionarLiteral = true;
  conf.Arquivos().Salvar = true;
  conf.Arquivos().SalvarEvento = true;
  conf.Arquivos().SetPathSchemas((app::TShell::PastaPrograma() / "Schemas" / "CTe").string());

  // One folder serves the CT-e files, the general saves and the events. CaminhoXmlCTe and
  // CaminhoEventoCancelamento ask the component for their folders later, so they depend on these
  // assignments.
  const std::string pasta = PastaDocumentos();
  conf.Arquivos().PathCTe = pasta;
  conf.Arquivos().SetPathSalvar(pasta);
  conf.Arquivos().PathEvento = pasta;

  if (print::TZORoCTeDACTEClass* dacte = FDM->DACTERL()) {
    if (FEmpresaID > 0) {
      // Here the configured logo is a path under the server's logo folder. A blank name would
      // leave just the folder, so the name is tested before the file; a blank name or a missing
      // file prints no logo.
      const std::filesystem::path logo = TConfiguracaoInstalacao::PastaServidorLogo() / vx::Trim(FConfig->Logodanfe);
      dacte->Logo = !vx::Trim(FConfig->Logodanfe).empty() && std::filesystem::is_regular_file(logo) ? logo.string()
                                                                                                    : std::string();
    } else {
      // Outside company mode the configured text is passed on as it stands, without a check that
      // the file exists.
      dacte->Logo = FConfig->Logodanfe;
    }
    dacte->SetPathPDF(ComBarra(pasta) + "PDF_CTE");
  }

  platform::mail::SmtpMail& mail = FDM->ZORoMail1();
  mail.Host = FConfig->Emailservidor;
  mail.Port = FConfig->Emailporta.HasValue() ? FConfig->Emailporta.Value() : 0;
  mail.Username = FConfig->Emailusuario;
  // Handed over still wrapped as a secret, unlike the proxy password, which its setter takes
  // revealed.
  mail.Password = Segredo(FConfig->Emailsenha, "senha do e-mail da configuração do CT-e");
  mail.From = FConfig->Emailusuario;
  // The mail always travels encrypted and the server's certificate is always
  // checked: "secure connection" picks implicit TLS on its port 465, STARTTLS on
  // any other; off still asks for STARTTLS (a server without TLS is refused)
  // rather than sending the password and the documents in the clear.
  mail.Tls = FConfig->Emailconseg && mail.Port == 465 ? platform::mail::SmtpTls::Implicit
                                                       : platform::mail::SmtpTls::StartTls;
  mail.FromName = FEmit->Razaosocial;
}

// The comparison is exact, so a model with blanks around it is refused; ModeloDoCTe trims its
// result for that reason's sake.
void TvxCTe::DefinirModelo(const std::string& Modelo) {
  auto& geral = FDM->ZORoCTe1().Configuracoes().Geral();
  if (Modelo == "57")
    geral.SetModeloDF(cte::moCTe);
  else if (Modelo == "67")
    geral.SetModeloDF(cte::moCTeOS);
  else
    throw EvxCTe("Modelo \"" + Modelo + "\" não suportado (use 57 ou 67).");
}

// Falls back to "57" for no CT-e, no model and series code, or a blank model. Another model,
// supported or not, is returned as found, and DefinirModelo is where an unsupported one is
// refused.
std::string TvxCTe::ModeloDoCTe(const TCTE* CTe) const {
  if (CTe == nullptr || CTe->Codmodeloserie <= 0) return "57";
  const std::string modelo = vx::Trim(vx::TController_ModeloSerie::GetModelo(CTe->Codmodeloserie));
  return modelo.empty() ? "57" : modelo;
}

// The result is never null: a missing record and one whose code is 0 or less both throw.
std::unique_ptr<TCTE> TvxCTe::CarregarCTe(int32_t CodCte) const {
  auto cte = TController_CTE::Get(CodCte);
  if (!cte || cte->Codcte <= 0) throw EvxCTe("CT-e " + std::to_string(CodCte) + " não encontrado.");
  return cte;
}

// The component outlives a single operation, so documents and events left from the previous one
// would otherwise still be in its lists.
void TvxCTe::LimparDocumentos() {
  FDM->ZORoCTe1().Conhecimentos().Clear();
  FDM->ZORoCTe1().EventoCTe().Evento().Clear();
}

std::string TvxCTe::CaminhoXmlCTe(const std::string& Chave) {
  auto& arquivos = FDM->ZORoCTe1().Configuracoes().Arquivos();
  return ComBarra(arquivos.GetPathCTe(vx::TDateTime(), "", "", 0)) + Chave + "-cte.xml";
}

void TvxCTe::CarregarXmlCTe(const std::string& Chave) {
  const std::string caminho = CaminhoXmlCTe(Chave);
  // Tested before the list is cleared, so a missing file leaves the documents already loaded
  // untouched.
  if (!std::filesystem::is_regular_file(caminho)) throw EvxCTe("XML do CT-e não encontrado em \"" + caminho + "\".");
  FDM->ZORoCTe1().Conhecimentos().Clear();
  (void)FDM->ZORoCTe1().Conhecimentos().LoadFromFile(caminho, true);
}

std::unique_ptr<TCteXml> TvxCTe::ObterXmlCTe(int32_t CodCte) const {
  auto xml = TController_CteXml::Get(CodCte);
  if (!xml) xml = std::make_unique<TCteXml>();
  // A record without a stored row is tied to the CT-e here, so the caller can fill it in; nothing
  // is written to the database by this method.
  if (xml->Codxmlcte <= 0) xml->Codcte = CodCte;
  return xml;
}

void TvxCTe::GravarStatus(int32_t CodCte, const std::string& Status) const {
  TController_CteXml::TAlteracao a;
  a.Status = Status;
  TController_CteXml::Gravar(CodCte, FEmpresaID, a);
}

void TvxCTe::MarcarCancelada(const std::string& Status) {
  const bool cancelada = IguaisSemCaixa(Status, "Cancelada");
  // Set in both directions: printing an authorised CT-e after a cancelled one has to remove the
  // mark.
  if (print::TZORoCTeDACTEClass* dacte = FDM->DACTERL()) dacte->Cancelada = cancelada;
  auto& docs = FDM->ZORoCTe1().Conhecimentos();
  if (!cancelada || docs.Count() == 0) return;
  // The protocol box of a cancelled CT-e carries the cancellation's own
  // protocol and time, from its registered event. Without that event an
  // authorised document keeps its authorisation under that one's caption (the
  // cancelled marking still shows) rather than print it as the cancellation's;
  // one that carries no authorisation is marked cancelled all the same.
  cte::TProcCTe& proc = docs.Items(0).CTe().procCTe;
  // The key comes from the first loaded document, the only one adjusted, so the XML has to be
  // loaded before this call.
  const std::string chave = docs.Items(0).NumID();
  const std::string arquivo = CaminhoEventoCancelamento(chave);
  cte::TEventoCTe evento;
  // The tests run in order: the file is parsed only if it exists, and its first event is read only
  // if there is one.
  if (std::filesystem::is_regular_file(arquivo) && evento.LerXML(arquivo) && evento.Evento().Count() > 0) {
    const cte::TInfEventoCollectionItem& e = evento.Evento()[0];
    const cte::TRetInfEvento& r = e.RetInfEvento;
    // A status from 134 to 136 counts only together with a protocol number: 135 with a blank
    // protocol is not taken as registered.
    const bool registrado = r.cStat >= 134 && r.cStat <= 136 && !vx::Trim(r.nProt).empty();
    if (registrado && e.InfEvento.tpEvento == dfe::teCancelamento && vx::Trim(e.InfEvento.chCTe) == chave) {
      proc.cStat = 101;
      proc.nProt = vx::Trim(r.nProt);
      proc.dhRecbto = r.dhRegEvento;
      return;
    }
  }
  // Reached when no matching event was found. A status of 100 or 150 stays, while a document with
  // 0, for instance, becomes 101.
  if (proc.cStat != 100 && proc.cStat != 150) proc.cStat = 101;
}

// For a key K the name is 110111K001-procEventoCTe.xml in the issuer's event folder. If the event
// is stored under another name or folder, MarcarCancelada does not find it and takes its fallback.
std::string TvxCTe::CaminhoEventoCancelamento(const std::string& Chave) {
  auto& arquivos = FDM->ZORoCTe1().Configuracoes().Arquivos();
  return ComBarra(arquivos.GetPathEvento(dfe::teCancelamento, TArquivoConfigCTe::ChaveServico(FEmit->Cnpjcpf), "",
                                         vx::TDateTime())) +
         "110111" + Chave + "001-procEventoCTe.xml";
}

// Called by the component at each status change. A status with a text opens the loading notice and
// the idle one closes it, so the notice stays up until the component returns to idle.
void TvxCTe::ExibirStatusZORo() {
  if (!FExibeStatus) return;
  app::IAlerta& alerta = app::TShell::Alerta();
  auto abrir = [&](const char* texto) {
    alerta.Carregando(app::TTipoCarregando::TCInicio);
    alerta.AtualizaTextoCarregando(texto);
  };
  switch (FDM->ZORoCTe1().Status()) {
    case cte::stCTeIdle: alerta.Carregando(app::TTipoCarregando::TCFim); break;
    case cte::stCTeStatusServico: abrir("Verificando status do serviço..."); break;
    case cte::stCTeRecepcao: abrir("Enviando CT-e..."); break;
    case cte::stCTeRetRecepcao: abrir("Recebendo resposta da SEFAZ..."); break;
    case cte::stCTeConsulta: abrir("Consultando CT-e..."); break;
    case cte::stCTeRecibo: abrir("Consultando recibo de lote..."); break;
    case cte::stCTeEmail: abrir("Enviando email..."); break;
    case cte::stCTeEvento: abrir("Enviando evento de CT-e..."); break;
    default: break;
  }
  // Runs for statuses without a text too, so events are processed at every change while the
  // notices are enabled.
  alerta.ProcessarEventos();
}

}  // namespace cte::gestao
