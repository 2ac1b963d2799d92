/*
 * Takes one event from signing to its stored result. DefinirURL must run before DefinirDadosMsg,
 * because it settles TpAmb, Layout and VersaoServico, which the request and its validation read.
 * DefinirDadosMsg leaves the signed text in DadosMsg and the generated Id in the list's item; once
 * the authority confirms, TratarResposta matches the reply to that item and RegistrarResultado
 * joins DadosMsg with the result. Failures are split by what is known: a transport error before
 * the body went out, an uncertain result after it, and a plain log entry once the event is
 * registered.
 */
#include "cte/transmission/TCTeEnvEvento.h"

#include <cctype>

#include "cte/model/ConversaoCTeServicos.h"
#include "cte/model/EZORoCTeException.h"
#include "cte/transmission/EZORoCTeExceptionResultadoIncerto.h"
#include "cte/transmission/EZORoCTeExceptionTransporte.h"
#include "cte/transmission/LeituraResposta.h"
#include "cte/transmission/TEventoCTe.h"
#include "cte/transmission/TZORoCTe.h"
#include "cte/transmission/XmlCTe.h"
#include "dfe/codes/ConversaoLegada.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/base/EZORoDFeException.h"
#include "dfe/util/Arquivos.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Valores.h"
#include "dfe/xml/TZORoXmlDocument.h"
#include "dfe/xml/TZORoXmlNode.h"

namespace cte {

using namespace dfe;

namespace {

// Group schema of each kind the service sends; schErro for any other kind.
TSchemaCTe SchemaDoGrupo(TZORoTipoEvento t) {
  switch (t) {
    case teCCe: return schevCCeCTe;
    case teCancelamento: return schevCancCTe;
    case teEPEC: return schevEPECCTe;
    case teMultiModal: return schevRegMultimodal;
    case tePrestDesacordo: return schevPrestDesacordo;
    case teGTV: return schevGTV;
    case teComprEntrega: return schevCECTe;
    case teCancComprEntrega: return schevCancCECTe;
    case teCancPrestDesacordo: return schevCancPrestDesacordo;
    case teInsucessoEntregaCTe: return schevIECTe;
    case teCancInsucessoEntregaCTe: return schevCancIECTe;
    case teVinculoPgto: return schevVincPgto;
    case teCancVinculoPgto: return schevCancVincPgto;
    default: return schErro;
  }
}

// Tells the events received by the state's own service from those sent to the LayCTeEventoAN
// address. teEPEC has a group schema above but is not listed here, so DefinirURL gives it the
// second layout.
bool EventoDaUF(TZORoTipoEvento t) {
  switch (t) {
    case teCCe: case teCancelamento: case teMultiModal: case tePrestDesacordo: case teGTV: case teComprEntrega:
    case teCancComprEntrega: case teCancPrestDesacordo: case teInsucessoEntregaCTe:
    case teCancInsucessoEntregaCTe: case teVinculoPgto: case teCancVinculoPgto:
      return true;
    default:
      return false;
  }
}

}  // namespace

TCTeEnvEvento::TCTeEnvEvento(TZORoCTe& owner, TEventoCTe& evento) : TCTeWebService(owner), FEvento(evento) {
  // Creates FEventoRetorno, which EventoRetorno() and GerarMensagemLog dereference without a
  // check.
  Clear();
}

TCTeEnvEvento::~TCTeEnvEvento() = default;

// idLote and Indice keep their values, so the caller's choice of event survives a Clear. A
// reference obtained earlier from EventoRetorno() does not: the object behind it is replaced.
void TCTeEnvEvento::Clear() {
  TCTeWebService::Clear();
  Status = stCTeEvento;
  Layout = LayCTeEvento;
  ArqEnv = "ped-eve";
  ArqResp = "eve";
  cStat = 0;
  xMotivo.clear();
  TpAmb = ConfiguracoesCTe().WebServices().Ambiente;
  FEventoRetorno = std::make_unique<TRetEventoCTe>();
}

// The steps that build, send and read the event each look it up again through here, so Indice has
// to be a valid position and must not change during a run.
TInfEventoCollectionItem& TCTeEnvEvento::Atual() { return FEvento.Evento().Items(Indice); }

void TCTeEnvEvento::DefinirURL() {
  const TVersaoCTe versaoDF = ConfiguracoesCTe().Geral().VersaoDF;
  HeaderElement = versaoDF > ve300 ? "" : "cteCabecMsg";
  double versao = VersaoCTeParaNumero(versaoDF);
  const TInfEvento& ev = Atual().InfEvento;
  // The event's own environment replaces the configured one put here by Clear; the address lookup
  // and the request both use it.
  TpAmb = ev.tpAmb;
  const std::string chave = ChaveAcessoSemPrefixo(ev.chCTe);
  // In an access key the state code takes 2 digits, year and month 4 and the CNPJ 14, so the model
  // is the pair at offset 20. A key too short to hold it, or one with 57 there, leaves moCTe.
  const std::string modeloChave = chave.size() >= 22 ? chave.substr(20, 2) : "";
  TModeloCTe modelo = moCTe;
  if (modeloChave == "64") modelo = moGTVe;
  if (modeloChave == "67") modelo = moCTeOS;
  std::string uf;
  // In contingency the event goes to the virtual authority whatever the state of the key.
  switch (ConfiguracoesCTe().Geral().FormaEmissao) {
    case teSVCRS: uf = "SVC-RS"; break;
    case teSVCSP: uf = "SVC-SP"; break;
    // The key decides the state: one starting with 35 gives SP even if cOrgao holds another code.
    // cOrgao counts only when it is not zero and the key has fewer than two characters.
    default: uf = CodigoUFParaSigla(ev.cOrgao() != 0 && chave.size() < 2 ? ev.cOrgao() : resposta::Inteiro(chave.substr(0, 2)));
  }
  Layout = EventoDaUF(ev.tpEvento) ? LayCTeEvento : LayCTeEventoAN;
  URL.clear();
  FPCTe.dfe::TZORoDFe::LerServicoDeParams(ModeloCTeParaNome(modelo), uf, TpAmb, LayOutCTeParaServico(Layout), versao,
                                          URL);
  // Written from versao after the lookup, which receives that variable, and with two decimals: 4
  // becomes "4.00". The request's version attribute and the schema names depend on it.
  VersaoServico = NumeroParaTexto(versao, '.', "0.00");
}

void TCTeEnvEvento::DefinirServicoEAction() {
  // Above 3.00 the service name changes, but the operation appended to it for SoapAction stays the
  // same.
  Servico = GerarPrefixoServico() +
            (ConfiguracoesCTe().Geral().VersaoDF > ve300 ? "CTeRecepcaoEventoV4" : "CteRecepcaoEvento");
  SoapAction = Servico + "/cteRecepcaoEvento";
}

// Works on a copy in a temporary list of one item, so the adjustments made for sending do not
// reach the caller's event. The generated Id is the one value copied back.
void TCTeEnvEvento::DefinirDadosMsg() {
  TInfEventoCollectionItem& origem = Atual();
  TEventoCTe temp;
  temp.idLote = idLote;
  TInfEventoCollectionItem& item = temp.Evento().New();
  TEventoCTe::CopiarItem(origem, item);
  // A signature the event already carries belongs to an earlier text and must not enter the one
  // about to be signed.
  item.signature.Clear();
  item.InfEvento.tpAmb = TpAmb;
  item.InfEvento.SetcOrgao(origem.InfEvento.cOrgao());
  if (item.InfEvento.tpEvento == teCCe) item.InfEvento.detEvento.SetxCondUso("");
  temp.Versao = VersaoServico;
  CopiarConfigParaOpcoes(temp.Opcoes());
  (void)temp.GerarXml();

  // The signed text ends up in DadosMsg, which is validated below, sent, and read again by
  // RegistrarResultado to build the processed event.
  AssinarDadosMsg(temp.XmlEnvio, "eventoCTe", "infEvento", "Falha ao assinar o Envio de Evento ");

  const double versao = TextoParaNumeroPadrao(VersaoServico, 0);
  std::string erro;
  bool valido = FPCTe.SSL().Validar(DadosMsg, FPCTe.GerarNomeArqSchema(Layout, versao), erro);
  if (valido) {
    // The group travels inside an element the event schema does not check:
    // it is checked on its own against the schema of its kind.
    auto doc = xmlcte::LerDocumento(DadosMsg, "Evento assinado");
    const TZORoXmlNode* det = xmlcte::Procurar(doc->Root(), "detEvento");
    const TZORoXmlNode* grupo = xmlcte::PrimeiroElemento(det);
    const std::string texto = grupo != nullptr ? grupo->OuterXmlAutonomo() : std::string();
    const TSchemaCTe schema = SchemaDoGrupo(item.InfEvento.tpEvento);
    erro.clear();
    valido = FPCTe.SSL().Validar(texto, FPCTe.GerarNomeArqSchemaEvento(schema, versao), erro);
  }
  // Both validations share valido and erro, so this one path reports whichever of them failed. The
  // second runs only when the first has passed.
  if (!valido) {
    Msg = erro;
    GerarErro("Falha na validação dos dados do Evento: " + erro);
  }
  // RegistrarResultado names the processed file from the Id of the list's item, while the Id was
  // generated on the copy.
  origem.InfEvento.Id = item.InfEvento.Id;
}

void TCTeEnvEvento::DefinirEnvelopeSoap() {
  // Mato Grosso's event service expects the envelope under the prefix "soap".
  const std::string prefixo = ConfiguracoesCTe().WebServices().UFCodigo() == 51 ? "soap" : "soap12";
  // The prefix given here and the one declared in the attributes below must be equal, or the
  // envelope would use an undeclared prefix. Both forms are bound to the SOAP 1.2 namespace, and
  // both fields are set before the base class builds the envelope.
  SoapVersion = prefixo;
  SoapEnvelopeAtributtes = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:" +
                           prefixo + "=\"http://www.w3.org/2003/05/soap-envelope\"";
  TCTeWebService::DefinirEnvelopeSoap();
}

void TCTeEnvEvento::EnviarDados() {
  try {
    TCTeWebService::EnviarDados();
  } catch (const std::exception& e) {
    const std::string chave = ChaveAcessoSemPrefixo(Atual().InfEvento.chCTe);
    // Once the body has gone out the authority may have registered the event, so the failure is
    // raised as an uncertain result carrying the key to be queried. Before that point nothing was
    // delivered and it is an ordinary transport error.
    if (CorpoEnviado) {
      Msg = EZORoCTeExceptionResultadoIncerto::Texto(chave);
      throw EZORoCTeExceptionResultadoIncerto(chave, e.what());
    }
    Msg = e.what();
    throw EZORoCTeExceptionTransporte(e.what());
  }
}

// Returns true when the event is registered and its result recorded, and false when the authority
// answers with another status. It throws when the reply is empty, has no status or confirms a
// different event.
bool TCTeEnvEvento::TratarResposta() {
  FEvento.idLote = idLote;
  TInfEventoCollectionItem& item = Atual();
  const std::string chave = ChaveAcessoSemPrefixo(item.InfEvento.chCTe);
  RetWS = MensagemResposta(RetornoWS);
  if (RetWS.empty()) {
    Msg = EZORoCTeExceptionResultadoIncerto::Texto(chave);
    throw EZORoCTeExceptionResultadoIncerto(chave, "Resposta sem mensagem da SEFAZ: " + resposta::Trecho(RetornoWS));
  }
  FEventoRetorno->XmlRetorno = RetWS;
  (void)FEventoRetorno->LerXml();
  cStat = FEventoRetorno->cStat;
  xMotivo = FEventoRetorno->xMotivo;
  Msg = xMotivo;
  TpAmb = FEventoRetorno->tpAmb;
  // A reply without any status says nothing about the event.
  if (cStat == 0) {
    Msg = EZORoCTeExceptionResultadoIncerto::Texto(chave);
    throw EZORoCTeExceptionResultadoIncerto(chave, "Resposta sem cStat: " + resposta::Trecho(RetWS));
  }
  // Statuses other than 134, 135 and 136 end here, with the reason already in xMotivo and Msg and
  // the item's RetInfEvento untouched.
  if (!cStatRegistrado(cStat)) return false;

  // The result must be the one of the event sent: same key, kind and sequence.
  for (int32_t i = 0; i < FEventoRetorno->retEvento.Count(); ++i) {
    TRetInfEvento& r = FEventoRetorno->retEvento[i].RetInfEvento;
    // The sequence is compared too because one CT-e can have several events of a kind: the result
    // of correction letter 1 must not be recorded for letter 2.
    if (r.chCTe == item.InfEvento.chCTe && r.tpEvento == item.InfEvento.tpEvento &&
        r.nSeqEvento == item.InfEvento.nSeqEvento) {
      RegistrarResultado(item, r);
      return true;
    }
  }
  Msg = "Resultado da SEFAZ não corresponde ao evento enviado (" + item.InfEvento.TipoEvento() + " seq. " +
        std::to_string(item.InfEvento.nSeqEvento) + " do CT-e " + chave + "). Consulte o CT-e.";
  throw EZORoCTeException(Msg);
}

// Copies the result into the list's item before trying to build or save the document, so that a
// later failure still leaves status and protocol in place.
void TCTeEnvEvento::RegistrarResultado(TInfEventoCollectionItem& item, const TRetInfEvento& r) {
  TRetInfEvento& destino = item.RetInfEvento;
  destino.tpAmb = r.tpAmb;
  destino.nProt = r.nProt;
  destino.dhRegEvento = r.dhRegEvento;
  destino.cStat = r.cStat;
  destino.xMotivo = r.xMotivo;
  destino.chCTe = r.chCTe;
  destino.Id = r.Id;
  destino.verAplic = r.verAplic;
  destino.cOrgao = r.cOrgao;
  destino.tpEvento = r.tpEvento;
  destino.xEvento = r.xEvento;
  destino.nSeqEvento = r.nSeqEvento;

  // The event is registered by now: a services table without an entry for
  // the configured state must not turn that into a failure.
  std::string versaoProc = VersaoServico;
  try {
    versaoProc = FPCTe.LerVersaoDeParams(LayCTeEvento);
  } catch (const std::exception&) {
    versaoProc = VersaoServico;
  }
  std::string proc;
  try {
    proc = MontarProcEvento(DadosMsg, r.XML, versaoProc);
  } catch (const std::exception& e) {
    RegistrarLog(std::string("Processado do evento não montado: ") + e.what(), false);
    // Without the joined document the item keeps at least the bare result element, and no file is
    // written.
    destino.XML = r.XML;
    return;
  }
  destino.XML = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + proc;
  auto& arquivos = ConfiguracoesCTe().Arquivos();
  if (!arquivos.SalvarEvento) return;
  const std::string nome = NomeArquivoProcEvento(item.InfEvento.Id);
  if (nome.empty()) {
    RegistrarLog("Id de evento fora do formato, processado não gravado: " + resposta::Trecho(item.InfEvento.Id), false);
    return;
  }
  // The event is registered whatever happens to the file: a failed write is
  // reported beside the result, never as a failure of the event.
  try {
    const std::string pasta = IncluirBarraFinal(arquivos.GetPathEvento(FEvento.Evento()[0].InfEvento.tpEvento,
                                                                        item.InfEvento.CNPJ,
                                                                        item.InfEvento.detEvento.IE, vx::TDateTime()));
    // The file name is recorded only when the write reports success.
    if (FPCTe.Gravar(nome, proc, pasta, true)) destino.NomeArquivo = pasta + nome;
  } catch (const std::exception& e) {
    RegistrarLog(std::string("Processado do evento não gravado: ") + e.what(), false);
  }
}

std::string TCTeEnvEvento::MontarProcEvento(const std::string& eventoAssinado, const std::string& resultado,
                                            const std::string& versao) {
  // Elements taken from the parsed texts, never cut out of them: whatever the
  // prefixes and spacing of the reply, what is joined are whole elements.
  auto evento = xmlcte::LerDocumento(eventoAssinado, "Evento assinado");
  auto ret = xmlcte::LerDocumento(resultado, "Resultado do evento");
  // The eventoCTe wrapper is rebuilt with the given version. The signature was made over
  // infEvento, which is carried over together with its Signature element.
  const TZORoXmlNode* infEvento = xmlcte::Filho(evento->Root(), "infEvento");
  const TZORoXmlNode* assinatura = xmlcte::Filho(evento->Root(), "Signature");
  const TZORoXmlNode* infRet = ret->Root();
  // The three pieces are checked before joining. RegistrarResultado catches this exception and
  // falls back to the bare result.
  if (infEvento == nullptr || assinatura == nullptr || infRet == nullptr || infRet->LocalName() != "infEvento")
    throw EZORoCTeException("Evento assinado ou resultado da SEFAZ incompleto: processado do evento não montado");
  const std::string v = "versao=\"" + versao + "\"";
  const std::string proc = "<procEventoCTe " + v + " xmlns=\"http://www.portalfiscal.inf.br/cte\"><eventoCTe " + v +
                           ">" + infEvento->OuterXmlAutonomo() + assinatura->OuterXmlAutonomo() +
                           "</eventoCTe><retEventoCTe " + v + ">" + infRet->OuterXmlAutonomo() +
                           "</retEventoCTe></procEventoCTe>";
  // Parsed once more, so that only well-formed XML is stored.
  (void)xmlcte::LerDocumento(proc, "Processado do evento");
  return proc;
}

// With its "ID" removed, an Id has 6 + 44 + 2 = 52 or 6 + 44 + 3 = 53 digits. An Id with a
// two-digit sequence is thus 54 characters long as it comes, and gives a name of 52 digits plus
// the suffix.
std::string TCTeEnvEvento::NomeArquivoProcEvento(const std::string& id) {
  const std::string semPrefixo = id.rfind("ID", 0) == 0 ? id.substr(2) : id;
  // Event code (6), key (44) and a sequence of two or three digits.
  if (semPrefixo.size() != 52 && semPrefixo.size() != 53) return "";
  // The Id becomes part of a path, so anything but digits, separators included, is rejected. The
  // cast is needed because isdigit is undefined for negative char values.
  for (char c : semPrefixo)
    if (!std::isdigit(static_cast<unsigned char>(c))) return "";
  return semPrefixo + "-procEventoCTe.xml";
}

std::string TCTeEnvEvento::GerarMensagemLog() {
  std::string s = "Versão Layout: " + FEventoRetorno->versao + " \r\nAmbiente: " + TpAmbParaTexto(FEventoRetorno->tpAmb) +
                  " \r\nVersão Aplicativo: " + FEventoRetorno->verAplic + " \r\nStatus Código: " +
                  std::to_string(FEventoRetorno->cStat) + " \r\nStatus Descrição: " + FEventoRetorno->xMotivo +
                  " \r\n";
  // A refused request may bring no result element, and then there is no item 0 to read a date
  // from.
  if (FEventoRetorno->retEvento.Count() > 0)
    s += "Recebimento: " + resposta::DataHoraLog(FEventoRetorno->retEvento[0].RetInfEvento.dhRegEvento) + " \r\n";
  return s;
}

std::string TCTeEnvEvento::GerarMensagemErro(const std::exception&) {
  return "WebService Evento:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace cte
