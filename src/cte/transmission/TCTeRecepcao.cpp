/*
 * Transmits signed documents in one of two forms: a lot that is only acknowledged with a receipt,
 * or a single document answered with its protocol. PrepararServico settles Sincrono and VersaoDF,
 * DefinirURL then fixes FModelo and VersaoServico, and DefinirDadosMsg builds the message from
 * them. TratarResposta reads the reply into FRetornoSincrono and, for a processed document, has
 * RegistrarAutorizacao copy the protocol into it and build the cteProc. From then on file problems
 * become warnings in AvisoAutorizacao, since the authority's decision already stands.
 */
#include "cte/transmission/TCTeRecepcao.h"

#include <chrono>
#include <filesystem>

#include "cte/model/ConversaoCTeServicos.h"
#include "cte/model/TProcCTe.h"
#include "cte/transmission/CompressaoGzip.h"
#include "cte/transmission/Conhecimento.h"
#include "cte/transmission/EZORoCTeExceptionResultadoIncerto.h"
#include "cte/transmission/EZORoCTeExceptionTransporte.h"
#include "cte/transmission/LeituraResposta.h"
#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TZORoCTe.h"
#include "cte/transmission/XmlCTe.h"
#include "dfe/base/EZORoDFeExceptionTimeOut.h"
#include "dfe/codes/Conversao.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Valores.h"
#include "dfe/xml/XmlHtml.h"

namespace cte {

namespace fs = std::filesystem;

namespace {

// 500 x 1024 bytes, measured on the message as it is sent, so after compression where that
// applies.
constexpr size_t kLimiteDados = 512000;

std::string NomeRaiz(TModeloCTe m) {
  switch (m) {
    case moCTeOS: return "CTeOS";
    case moCTeSimp: return "CTeSimp";
    case moGTVe: return "GTVe";
    default: return "CTe";
  }
}

// The signed document element exactly as it was signed: our own signed text is
// that element behind a declaration; anything else goes through the DOM.
std::string DocumentoAssinado(Conhecimento& c, const std::string& raiz) {
  // The text is kept byte for byte where possible, because the signature's digest depends on the
  // signed content.
  const std::string texto = resposta::Aparar(dfe::RemoverDeclaracaoXml(c.XMLAssinado()));
  const std::string fim = "</" + raiz + ">";
  // The root name must be followed by a space or ">", so that "<CTe" does not accept a "<CTeOS"
  // document. The length comparison comes before the subtraction, which would wrap around for a
  // text shorter than the closing tag.
  if ((texto.rfind("<" + raiz + " ", 0) == 0 || texto.rfind("<" + raiz + ">", 0) == 0) && texto.size() > fim.size() &&
      texto.compare(texto.size() - fim.size(), fim.size(), fim) == 0)
    return texto;
  auto doc = xmlcte::LerDocumento(c.XMLAssinado(), "XML assinado");
  // Handles the texts in which the document is not the outermost element, for example one wrapped
  // in a cteProc.
  const dfe::TZORoXmlNode* no = xmlcte::Procurar(doc->Root(), raiz);
  if (!no) throw EZORoCTeException(raiz + " não encontrada no XML");
  return no->OuterXmlAutonomo();
}

}  // namespace

TCTeRecepcao::TCTeRecepcao(TZORoCTe& owner, TConhecimentos& conhecimentos)
    : TCTeWebService(owner), FConhecimentos(conhecimentos) {
  // Also creates FRetornoSincrono, which GerarMensagemLog dereferences without a check.
  Clear();
}

void TCTeRecepcao::Clear() {
  TCTeWebService::Clear();
  Status = stCTeRecepcao;
  Layout = LayCTeRecepcao;
  ArqEnv = "env-lot";
  ArqResp = "rec";
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  Recibo.clear();
  Protocolo.clear();
  TMed = 0;
  cStat = 0;
  dhRecbto = vx::TDateTime();
  TpAmb = ConfiguracoesCTe().WebServices().Ambiente;
  cUF = ConfiguracoesCTe().WebServices().UFCodigo();
  FRetornoSincrono = std::make_unique<TRetConsSitCTe>(VersaoServico);
  FRespostaSalva = false;
}

TModeloCTe TCTeRecepcao::ModeloDoDocumento(Conhecimento& c) const {
  // The kind is tested before the number because a simplified CT-e shares model 57 with the
  // ordinary one, and the switch below could not tell them apart.
  if (c.CTe().ide.tpCTe == tcCTeSimp || c.CTe().ide.tpCTe == tcSubstCTeSimpl) return moCTeSimp;
  switch (c.CTe().ide.modelo) {
    case 64: return moGTVe;
    case 67: return moCTeOS;
    default: return moCTe;
  }
}

// Key quoted in the uncertain-result errors: that of the first document, even for a lot of
// several, or empty when the list is empty.
std::string TCTeRecepcao::ChaveEnviada() {
  return FConhecimentos.Count() > 0 ? FConhecimentos.Items(0).NumID() : "";
}

void TCTeRecepcao::PrepararServico() {
  // Above 3.00 the lot form is not used, whatever the caller chose. This has to be settled before
  // DefinirURL, which picks the layout by Sincrono.
  if (ConfiguracoesCTe().Geral().VersaoDF > ve300) Sincrono = true;
  VersaoDF = ConfiguracoesCTe().Geral().VersaoDF;
  // The first document's own layout version takes precedence over the configured one and is what
  // DefinirURL looks the address up with.
  if (FConhecimentos.Count() > 0) {
    bool ok = false;
    VersaoDF = NumeroParaVersaoCTe(ok, FConhecimentos.Items(0).CTe().infCTe.versao);
  }
  TCTeWebService::PrepararServico();
}

void TCTeRecepcao::DefinirURL() {
  auto& cfg = ConfiguracoesCTe();
  const bool v4 = cfg.Geral().VersaoDF == ve400;
  // The layout follows the configured model, whereas FModelo, used for the address lookup and the
  // root element, comes from the document itself.
  switch (cfg.Geral().ModeloDF()) {
    case moCTeOS:
      Layout = LayCTeRecepcaoOS;
      HeaderElement = v4 ? "" : "cteCabecMsg";
      break;
    case moCTeSimp:
      Layout = LayCTeRecepcaoSimp;
      HeaderElement = "";
      break;
    case moGTVe:
      Layout = LayCTeRecepcaoGTVe;
      HeaderElement = "";
      break;
    default:
      Layout = Sincrono ? LayCTeRecepcaoSinc : LayCTeRecepcao;
      HeaderElement = Sincrono || v4 ? "" : "cteCabecMsg";
      break;
  }
  if (FConhecimentos.Count() > 0) {
    Conhecimento& c = FConhecimentos.Items(0);
    FModelo = ModeloDoDocumento(c);
    cUF = c.CTe().ide.cUF;
    // Stops a document written for one environment from being sent to the other. It happens before
    // the address is looked up.
    if (cfg.WebServices().Ambiente != c.CTe().ide.tpAmb)
      throw EZORoCTeException(
          "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)");
  } else {
    FModelo = cfg.Geral().ModeloDF();
    cUF = cfg.WebServices().UFCodigo();
  }
  TpAmb = cfg.WebServices().Ambiente;
  VersaoServico.clear();
  URL.clear();
  std::string autoridade;
  // Contingency changes the authority that receives the document, not cUF, which stays that of the
  // document.
  switch (cfg.Geral().FormaEmissao) {
    case dfe::teSVCRS: autoridade = "SVC-RS"; break;
    case dfe::teSVCSP: autoridade = "SVC-SP"; break;
    default: autoridade = dfe::CodigoUFParaSigla(cUF); break;
  }
  double versao = VersaoCTeParaNumero(VersaoDF);
  FPCTe.dfe::TZORoDFe::LerServicoDeParams(ModeloCTeParaNome(FModelo), autoridade, TpAmb, LayOutCTeParaServico(Layout),
                                          versao, URL);
  // Taken from versao after the lookup has received it. The lot, the reply reader and the cteProc
  // use this text.
  VersaoServico = dfe::NumeroParaTexto(versao, '.', "0.00");
}

void TCTeRecepcao::DefinirServicoEAction() {
  const bool v4 = ConfiguracoesCTe().Geral().VersaoDF == ve400;
  const std::string prefixo = GerarPrefixoServico();
  switch (ConfiguracoesCTe().Geral().ModeloDF()) {
    case moCTeOS:
      Servico = prefixo + (v4 ? "CTeRecepcaoOSV4" : "CteRecepcaoOS");
      // For this model the operation name changes with the version as well, not just the service
      // name.
      SoapAction = Servico + (v4 ? "/cteRecepcaoOS" : "/cteOSRecepcao");
      break;
    case moCTeSimp:
      Servico = prefixo + "CTeRecepcaoSimpV4";
      SoapAction = Servico + "/cteRecepcaoSimp";
      break;
    case moGTVe:
      Servico = prefixo + (v4 ? "CTeRecepcaoGTVeV4" : "CTeRecepcaoGTVe");
      SoapAction = Servico + "/cteRecepcaoGTVe";
      break;
    default:
      if (Sincrono) {
        Servico = prefixo + (v4 ? "CTeRecepcaoSincV4" : "CteRecepcaoSinc");
        SoapAction = Servico + (v4 ? "/cteRecepcao" : "/cteRecepcaoSinc");
      } else {
        // There is no 4.00 name here because PrepararServico forces the synchronous form above
        // 3.00.
        Servico = prefixo + "CteRecepcao";
        SoapAction = Servico + "/cteRecepcaoLote";
      }
      break;
  }
}

void TCTeRecepcao::DefinirDadosMsg() {
  const TModeloCTe configurado = ConfiguracoesCTe().Geral().ModeloDF();
  const bool v4 = ConfiguracoesCTe().Geral().VersaoDF == ve400;
  const int n = FConhecimentos.Count();
  // This condition selects the lot form and recurs below for ArqResp and in TratarResposta to
  // choose how the reply is read; the places must agree.
  if (configurado == moCTe && !Sincrono) {
    std::string docs;
    for (int i = 0; i < n; ++i) docs += DocumentoAssinado(FConhecimentos.Items(i), "CTe");
    // The documents are inserted as text, since passing the finished lot through a DOM could alter
    // signed content.
    DadosMsg = "<enviCTe xmlns=\"" + FPCTe.GetNameSpaceURI() + "\" versao=\"" + VersaoServico + "\"><idLote>" + Lote +
               "</idLote>" + docs + "</enviCTe>";
  } else {
    // Outside the lot form the message is the document element itself, with no wrapper that could
    // hold a second one.
    if (n > 1) {
      std::string texto;
      switch (configurado) {
        case moCTeOS:
          texto = "ERRO: Conjunto de CT-e OS transmitidos (máximo de 1 CT-e OS) excedido. Quantidade atual: ";
          break;
        case moCTeSimp:
          texto = "ERRO: Conjunto de CT-e Simplificado transmitidos (máximo de 1 CT-e Simplificado) excedido. "
                  "Quantidade atual: ";
          break;
        case moGTVe: texto = "ERRO: Conjunto de GTV-e transmitidos (máximo de 1 GTV-e) excedido. Quantidade atual: "; break;
        default: texto = "ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: "; break;
      }
      RaiseErro(texto + std::to_string(n));
    }
    if (n == 0) RaiseErro("ERRO: Nenhum CT-e adicionado ao Lote");
    DadosMsg = DocumentoAssinado(FConhecimentos.Items(0), NomeRaiz(FModelo));
    // A synchronous CT-e and a GTVe are compressed under either version, a CTeOS or simplified
    // CT-e only under 4.00. For example, a CTeOS with 3.00 configured goes out as plain XML.
    const bool comprimir = (configurado == moCTe && Sincrono) || configurado == moGTVe ||
                           ((configurado == moCTeOS || configurado == moCTeSimp) && v4);
    if (comprimir) {
      // Keeps the readable text, as DadosMsg is about to be overwritten with base64.
      MsgUnZip = DadosMsg;
      // The member holds the UTF-8 bytes of the signed element, unchanged.
      DadosMsg = CompressaoGzip::ComprimirBase64(MsgUnZip);
    }
  }
  // The reply of the synchronous reception is the processed lot; the older
  // lot form only acknowledges the receipt.
  ArqResp = configurado == moCTe && !Sincrono ? "rec" : "pro-lot";
  if (DadosMsg.size() > kLimiteDados)
    RaiseErro("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " + std::to_string(DadosMsg.size() / 1024) +
              " Kbytes");
  // A receipt from an earlier transmission must not be taken for the answer to this one.
  Recibo.clear();
}

void TCTeRecepcao::EnviarDados() {
  const auto inicio = std::chrono::steady_clock::now();
  // The destructor stores the elapsed milliseconds, so the duration is recorded whether the call
  // returns or throws.
  struct Medir {
    std::chrono::steady_clock::time_point inicio;
    double& destino;
    ~Medir() {
      destino = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    }
  } medir{inicio, DuracaoTransporteMs};
  try {
    TCTeWebService::EnviarDados();
  } catch (const std::exception& e) {
    // With the body sent, the document may have been authorised although no answer arrived, so the
    // caller gets the key to query instead of a plain transport error that would invite a new
    // transmission.
    if (CorpoEnviado) {
      Msg = EZORoCTeExceptionResultadoIncerto::Texto(ChaveEnviada());
      dfe::TDFeSSL& ssl = FPCTe.SSL();
      // The cast to a pointer gives null for other exceptions, which is how a timeout is told
      // apart in the failure text.
      throw EZORoCTeExceptionResultadoIncerto(
          ChaveEnviada(), e.what(),
          resposta::FalhaTransporte(ssl.HTTPResultCode(), ssl.InternalErrorCode(),
                                    dynamic_cast<const dfe::EZORoDFeExceptionTimeOut*>(&e) != nullptr, e.what()));
    }
    Msg = e.what();
    throw EZORoCTeExceptionTransporte(e.what());
  }
}

// True means a lot accepted (103) or a document with a processed status; false means another
// status came back. Where the reply leaves the document's fate open, the uncertain-result
// exception is thrown instead.
bool TCTeRecepcao::TratarResposta() {
  FRespostaSalva = false;
  RetWS = MensagemResposta(RetornoWS);
  const bool loteAntigo = ConfiguracoesCTe().Geral().ModeloDF() == moCTe && !Sincrono;
  // Sets Msg and returns the exception for the caller to throw, so the message and the error
  // cannot diverge.
  auto incerto = [this](const std::string& detalhe, const std::string& falha) {
    Msg = EZORoCTeExceptionResultadoIncerto::Texto(ChaveEnviada());
    return EZORoCTeExceptionResultadoIncerto(ChaveEnviada(), detalhe, falha);
  };
  if (RetWS.empty())
    throw incerto("Resposta sem mensagem da SEFAZ: " + resposta::Trecho(RetornoWS),
                  "Resposta da SEFAZ vazia ou ilegível.");

  FRetornoSincrono = std::make_unique<TRetConsSitCTe>(VersaoServico);
  TRetConsSitCTe& r = *FRetornoSincrono;
  r.XmlRetorno = RetWS;
  (void)r.LerXml();
  versao = r.versao;
  TpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cUF = r.cUF;
  // The older reply holds just a receipt: 103 says the lot was accepted for processing, not that
  // its documents were authorised. No protocol is recorded on this path.
  if (loteAntigo) {
    cStat = r.cStat;
    xMotivo = Msg = r.xMotivo;
    auto doc = xmlcte::LerDocumento(RetWS, "Retorno da SEFAZ");
    const dfe::TZORoXmlNode* infRec = xmlcte::Filho(doc->Root(), "infRec");
    Recibo = xmlcte::TextoFilho(infRec, "nRec");
    dhRecbto = resposta::DataHora(xmlcte::TextoFilho(infRec, "dhRecbto"));
    TMed = resposta::Inteiro(xmlcte::TextoFilho(infRec, "tMed"));
    if (cStat == 0) throw incerto("Resposta sem cStat: " + resposta::Trecho(RetWS), "Resposta da SEFAZ sem cStat.");
    return cStat == 103;
  }
  dhRecbto = r.protCTe.dhRecbto;
  // The document's own status wins over that of the message: with 104 outside and 100 in the
  // protocol, cStat becomes 100. A reply without a protocol falls back to the outer status and
  // reason.
  cStat = r.protCTe.cStat > 0 ? r.protCTe.cStat : r.cStat;
  xMotivo = Msg = !r.protCTe.xMotivo.empty() ? r.protCTe.xMotivo : r.xMotivo;
  // A message without any status says nothing about the document.
  if (cStat == 0) throw incerto("Resposta sem cStat: " + resposta::Trecho(RetWS), "Resposta da SEFAZ sem cStat.");
  // Tests the protocol's status, not cStat, because what follows needs a protocol to record.
  if (!TZORoCTe::cStatProcessado(r.protCTe.cStat)) return false;

  Protocolo = r.protCTe.nProt;
  // The protocol is kept on disk before anything else is touched.
  std::string aviso;
  try {
    // The qualified call goes straight to the base implementation, past the override below and its
    // FRespostaSalva test.
    dfe::TDFeWebService::SalvarResposta();
  } catch (const std::exception& e) {
    aviso += std::string("Arquivo do retorno da SEFAZ não gravado: ") + e.what() + "\r\n";
  }
  // Set even if the write failed; that failure is already in aviso, and SalvarResposta will not
  // try again.
  FRespostaSalva = true;
  if (FConhecimentos.Count() == 0) return true;

  Conhecimento& c = FConhecimentos.Items(0);
  const std::string chaveProtocolo = dfe::ChaveAcessoSemPrefixo(r.protCTe.chDFe);
  if (chaveProtocolo != c.NumID() || r.protCTe.tpAmb != c.CTe().ide.tpAmb) {
    // A protocol of another document says nothing about ours, which may well
    // have been authorised: only a query of its own key settles it.
    const std::string texto = "Protocolo da SEFAZ não corresponde ao CT-e enviado: recebida a chave " + chaveProtocolo +
                              " (tpAmb " + dfe::TipoAmbienteParaTexto(r.protCTe.tpAmb) + ") para o CT-e " +
                              c.NumID() + " (tpAmb " + dfe::TipoAmbienteParaTexto(c.CTe().ide.tpAmb) + ").";
    throw incerto(texto, texto);
  }
  aviso += RegistrarAutorizacao(c);
  while (!aviso.empty() && (aviso.back() == '\n' || aviso.back() == '\r')) aviso.pop_back();
  // Assigned even when empty, which removes a warning left by an earlier transmission.
  c.AvisoAutorizacao = aviso;
  return true;
}

// Returns a warning text, empty when there is nothing to report, rather than letting a problem
// with the cteProc pass for a rejected document. The protocol fields are copied first and so
// remain whatever happens afterwards.
std::string TCTeRecepcao::RegistrarAutorizacao(Conhecimento& c) {
  const TProcDFe& p = FRetornoSincrono->protCTe;
  TProcCTe& destino = c.CTe().procCTe;
  destino.cStat = p.cStat;
  destino.tpAmb = TpAmb;
  destino.verAplic = verAplic;
  destino.chCTe = p.chDFe;
  destino.dhRecbto = p.dhRecbto;
  destino.nProt = p.nProt;
  destino.digVal = p.digVal;
  destino.xMotivo = p.xMotivo;
  destino.cMsg = p.cMsg;
  destino.xMsg = p.xMsg;

  // The digest ties the protocol to the signed content. On a mismatch the method stops before a
  // cteProc is built or saved; an empty digVal is not compared.
  if (ConfiguracoesCTe().Geral().ValidarDigest && !p.digVal.empty() && p.digVal != c.CTe().signature.DigestValue)
    return "DigestValue do documento " + c.NumID() + " não confere.";

  std::string aviso;
  try {
    TProcCTe proc;
    // The declaration has to go because the document becomes an element inside the cteProc, where
    // a declaration is not allowed.
    proc.XML_CTe = dfe::RemoverDeclaracaoXml(c.XMLAssinado());
    proc.XML_prot = FRetornoSincrono->XMLprotCTe;
    proc.Versao = VersaoServico;
    CopiarConfigParaOpcoes(proc.Gerador->Opcoes);
    if (!proc.GerarXML() || proc.Gerador->ArquivoFormatoXML.empty()) {
      std::string alertas;
      for (const auto& a : proc.Gerador->ListaDeAlertas) alertas += a + " ";
      return "Documento processado (cteProc) não gerado: " + alertas;
    }
    const std::string processado = proc.Gerador->ArquivoFormatoXML;
    std::string erro;
    // The signature is verified on the assembled text before SetXMLOriginal, so a document damaged
    // by the joining neither replaces the current XML nor reaches the disk.
    if (!FPCTe.SSL().VerificarAssinatura(processado, erro, "infCte"))
      return "Documento processado (cteProc) com assinatura inválida, não gravado: " + erro;
    c.SetXMLOriginal(processado);
    auto& a = ConfiguracoesCTe().Arquivos();
    if (a.Salvar && (!a.SalvarApenasCTeProcessados || c.Processado())) {
      std::string gravado;
      std::error_code ec;
      // A file the document already came from or was saved to is overwritten with the processed
      // version.
      if (!c.NomeArq.empty() && fs::exists(c.NomeArq, ec)) {
        (void)FPCTe.Gravar(c.NomeArq, c.XMLOriginal(), "", true);
        gravado = c.NomeArq;
      }
      // When the calculated name differs from the file just rewritten, a second copy is saved
      // under it; when they are equal the file is not written twice.
      if (c.CalcularNomeArquivoCompleto() != gravado) (void)c.GravarXML();
    }
  } catch (const std::exception& e) {
    aviso += std::string("Documento processado (cteProc) não gravado: ") + e.what();
  }
  return aviso;
}

// Swallows logging errors, so that a log that cannot be written does not turn a completed
// transmission into a failure.
void TCTeRecepcao::RegistrarLog(const std::string& msg, bool exibir) {
  try {
    TCTeWebService::RegistrarLog(msg, exibir);
  } catch (const std::exception&) {
  }
}

void TCTeRecepcao::SalvarResposta() {
  // TratarResposta saves the reply early for processed documents; this avoids a second write of
  // the same reply.
  if (FRespostaSalva) return;
  TCTeWebService::SalvarResposta();
}

std::string TCTeRecepcao::GerarMensagemLog() {
  const TRetConsSitCTe& r = *FRetornoSincrono;
  // Uses the same preference as TratarResposta: the protocol's status if there is one, otherwise
  // that of the message.
  const int status = r.protCTe.cStat != 0 ? r.protCTe.cStat : r.cStat;
  return "Versão Layout: " + r.versao + " \r\n" + "Ambiente: " + dfe::TipoAmbienteParaTexto(r.tpAmb) + " \r\n" +
         "Versão Aplicativo: " + r.verAplic + " \r\n" + "Status Código: " + std::to_string(status) + " \r\n" +
         "Status Descrição: " + r.protCTe.xMotivo + " \r\n" + "UF: " + (r.cUF ? dfe::CodigoUFParaSigla(r.cUF) : "") +
         " \r\n" + "dhRecbto: " + resposta::DataHoraLog(r.protCTe.dhRecbto) + " \r\n" + "chCTe: " + r.chCTe + " \r\n";
}

}  // namespace cte
