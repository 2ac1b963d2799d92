/*
 * Carries one document through generation, signing, validation, saving, printing and mailing. The
 * tree is the source: the writer turns it into FXMLOriginal, and the reader fills it from a text.
 * FXMLAssinado follows FXMLOriginal, since storing a text without a signature empties it and the
 * next request for the signed text signs again. Signing runs the writer twice, because the
 * signature values and the QR code enter the tree only after the first pass. Checks leave their
 * messages in the error fields, and some also throw EZORoCTeException.
 */
#include "cte/transmission/Conhecimento.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <strings.h>

#include "cte/model/ConversaoCTeServicos.h"
#include "cte/model/EZORoCTeException.h"
#include "cte/transmission/TZORoCTe.h"
#include "cte/transmission/XmlCTe.h"
#include "dfe/codes/Conversao.h"
#include "dfe/codes/ConversaoLegada.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/security/AssinaturaArvore.h"
#include "dfe/util/Arquivos.h"
#include "dfe/util/Datas.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/TTimeZoneConf.h"
#include "dfe/util/Texto.h"
#include "dfe/xml/XmlHtml.h"

namespace cte {

namespace fs = std::filesystem;

namespace {

constexpr const char* kQuebra = "\r\n";

// Tries each start position with a case-insensitive comparison; an empty p matches any text.
bool ContemSemCaixa(const std::string& s, const std::string& p) {
  if (p.size() > s.size()) return false;
  for (size_t i = 0; i + p.size() <= s.size(); ++i)
    if (strncasecmp(s.c_str() + i, p.c_str(), p.size()) == 0) return true;
  return false;
}

// Binary mode keeps line ends untouched, so the result can be compared byte for byte; a file that
// cannot be opened reads as empty.
std::string LerArquivoBruto(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The reader and the writer are bound to the tree built just before them, so FCTe must stay
// declared ahead of both: members are built in that order and destroyed in reverse.
Conhecimento::Conhecimento(TZORoCTe& componente)
    : FComponente(componente),
      FCTe(std::make_unique<TCTe>()),
      FLeitor(std::make_unique<TCTeXmlReader>(FCTe.get())),
      FEscritor(std::make_unique<TCTeXmlWriter>(*FCTe)) {
  TConfiguracoesCTe& c = Configuracoes();
  FCTe->ide.tpCTe = tcNormal;
  FCTe->ide.verProc = "ZORoCTe";
  FCTe->ide.indGlobalizado = dfe::tiNao;
  FCTe->infCTeNorm.infCteSub.indAlteraToma = dfe::tiNao;
  // Model, version, environment and emission form are copied once from the settings; later changes
  // to the settings do not reach these tree fields through this class.
  FCTe->ide.modelo = c.Geral().ModeloDFCodigo();
  FCTe->infCTe.versao = VersaoCTeParaNumero(c.Geral().VersaoDF);
  FCTe->ide.tpAmb = c.WebServices().Ambiente;
  FCTe->ide.tpEmis = c.Geral().FormaEmissao;
  // The printer component is optional; without it tpImp keeps the tree's own default.
  if (FComponente.DACTE()) FCTe->ide.tpImp = FComponente.DACTE()->TipoDACTE;
}

Conhecimento::~Conhecimento() = default;

TConfiguracoesCTe& Conhecimento::Configuracoes() { return FComponente.Configuracoes(); }

// Storing through SetXMLOriginal also refreshes the signed text: it is kept if the tree already
// carries a signature and emptied otherwise.
std::string Conhecimento::GerarXML() {
  GerarArvore();
  SetXMLOriginal(FEscritor->Document().Xml());
  return FXMLOriginal;
}

void Conhecimento::GerarArvore() {
  // Remembered because writing can change the Id, on which the file name depends.
  const std::string idAnterior = FCTe->infCTe.Id;
  TConfiguracoesCTe& c = Configuracoes();
  // Options are copied on every call, so a changed setting takes effect at the next generation.
  TCTeXmlWriterOptions& o = FEscritor->Opcoes();
  o.FormatoAlerta = c.Geral().FormatoAlerta();
  o.RetirarAcentos = c.Geral().RetirarAcentos;
  o.RetirarEspacos = c.Geral().RetirarEspacos;
  o.IdentarXML = c.Geral().IdentarXML;
  o.QuebraLinha = c.WebServices().QuebradeLinha;
  o.NormatizarMunicipios = c.Arquivos().NormatizarMunicipios;
  o.PathArquivoMunicipios = c.Arquivos().PathArquivoMunicipios;
  dfe::ConfiguracaoFusoHorario().Assign(c.WebServices().TimeZoneConf);
  FEscritor->IdCSRT = c.RespTec().IdCSRT;
  FEscritor->CSRT = c.RespTec().CSRT;
  (void)FEscritor->GerarXml();
  // Only a name already chosen is renewed, and it stays in its folder: a changed key turns
  // "/x/<old key>-cte.xml" into "/x/<new key>-cte.xml".
  if (!NomeArq.empty() && FCTe->infCTe.Id != idAnterior)
    NomeArq = CalcularNomeArquivoCompleto("", fs::path(NomeArq).parent_path().string());
  FAlertas.clear();
  for (const auto& a : FEscritor->ListaDeAlertas()) FAlertas += a + kQuebra;
}

void Conhecimento::SetXMLOriginal(const std::string& valor) {
  FXMLOriginal = dfe::ConverterXmlParaUTF8(valor);
  // Clearing the signed text here is what keeps an outdated signature from outliving a newly
  // generated document.
  FXMLAssinado = ContemSemCaixa(FXMLOriginal, "<signature") ? FXMLOriginal : "";
}

// Signing on demand brings all the effects of Assinar: it can throw, rewrite the tree and save a
// file.
const std::string& Conhecimento::XMLAssinado() {
  if (FXMLAssinado.empty()) Assinar();
  return FXMLAssinado;
}

std::string Conhecimento::ElementoDocumento() const {
  bool ok = false;
  TModeloCTe modelo = TextoParaModeloCTe(ok, std::to_string(FCTe->ide.modelo));
  // The simplified kinds are told by tpCTe, not by the model number, so they override the model
  // found above.
  if (FCTe->ide.tpCTe == tcCTeSimp || FCTe->ide.tpCTe == tcSubstCTeSimpl) modelo = moCTeSimp;
  switch (modelo) {
    case moGTVe: return "GTVe";
    case moCTeOS: return "CTeOS";
    case moCTeSimp: return "CTeSimp";
    default: return "CTe";
  }
}

void Conhecimento::Assinar() {
  dfe::TDFeSSL& ssl = FComponente.SSL();
  // The certificate's CNPJ is compared with the issuer's only when no AntesDeAssinar hook is set.
  if (!ssl.AntesDeAssinar) ssl.ValidarCNPJCertificado(FCTe->emit.CNPJ);
  std::string elemento = "CTe";
  switch (Configuracoes().Geral().ModeloDF()) {
    case moGTVe: elemento = "GTVe"; break;
    case moCTeOS: elemento = "CTeOS"; break;
    case moCTeSimp: elemento = "CTeSimp"; break;
    default: break;
  }
  // The writer's tree is signed as it stands; its text is written and read
  // back only for a tree that would not read back the same.
  GerarArvore();
  if (std::optional<std::string> assinado = dfe::AssinarArvore(ssl, FEscritor->Document(), true, elemento, "infCte")) {
    FXMLAssinado = std::move(*assinado);
  } else {
    SetXMLOriginal(FEscritor->Document().Xml());
    FXMLAssinado = ssl.Assinar(dfe::ConverterXmlParaUTF8(FXMLOriginal), elemento, "infCte");
  }
  // Both texts now hold the first signed version; the second generation below replaces them.
  FXMLOriginal = FXMLAssinado;

  auto doc = xmlcte::LerDocumento(FXMLAssinado, "XML assinado");
  // The signature values are copied into the tree so that the second generation writes them out
  // again; without this step the regenerated text would carry no new signature.
  if (const dfe::TZORoXmlNode* sig = xmlcte::Filho(doc->Root(), "Signature")) {
    const dfe::TZORoXmlNode* ref = xmlcte::Filho(xmlcte::Filho(sig, "SignedInfo"), "Reference");
    FCTe->signature.URI = xmlcte::Atributo(ref, "URI");
    FCTe->signature.DigestValue = xmlcte::TextoFilho(ref, "DigestValue");
    FCTe->signature.SignatureValue = xmlcte::TextoFilho(sig, "SignatureValue");
    FCTe->signature.X509Certificate =
        xmlcte::TextoFilho(xmlcte::Filho(xmlcte::Filho(sig, "KeyInfo"), "X509Data"), "X509Certificate");
  }
  // Built once the signature values are in the tree, and before the second generation, which has
  // to write it.
  FCTe->infCTeSupl.qrCodCTe = FComponente.GetURLQRCode(*FCTe);
  (void)GerarXML();

  // The text is written a second time from the tree, trusting that infCte
  // comes out the same; a document whose signature no longer holds would be
  // refused by the authority, so it is never saved or sent.
  std::string erro;
  // FXMLAssinado is empty here when the second text came out without a signature, and the message
  // then says so instead of quoting a check error.
  if (FXMLAssinado.empty() || !ssl.VerificarAssinatura(FXMLAssinado, erro, "infCte")) {
    FErroValidacao = "Falha na validação da assinatura do Conhecimento: " + std::to_string(FCTe->ide.nCT) + kQuebra +
                     (erro.empty() ? "documento gerado sem assinatura" : erro);
    throw EZORoCTeException(FErroValidacao);
  }
  auto& a = Configuracoes().Arquivos();
  // An already known NomeArq wins over a calculated name, so signing again writes to the same
  // file.
  if (a.Salvar && !a.SalvarApenasCTeProcessados)
    SalvarAssinado(NomeArq.empty() ? CalcularNomeArquivoCompleto() : NomeArq);
}

bool Conhecimento::ArquivoProcessado(const std::string& caminho) {
  std::ifstream in(caminho, std::ios::binary);
  // A missing or unreadable file counts as not processed, which lets a first save go ahead.
  if (!in) return false;
  std::string inicio(4096, '\0');
  in.read(inicio.data(), static_cast<std::streamsize>(inicio.size()));
  inicio.resize(static_cast<size_t>(in.gcount()));
  size_t i = 0;
  // Skips the declaration, comments and doctype until an element opens. For "<?xml ...?><cteProc
  // versao=...>" the first "<" is passed over and the second yields "cteProc".
  while ((i = inicio.find('<', i)) != std::string::npos) {
    if (inicio.compare(i, 2, "<?") == 0 || inicio.compare(i, 2, "<!") == 0) {
      ++i;
      continue;
    }
    size_t fim = i + 1;
    while (fim < inicio.size() && !std::isspace(static_cast<unsigned char>(inicio[fim])) && inicio[fim] != '>' &&
           inicio[fim] != '/')
      ++fim;
    std::string nome = inicio.substr(i + 1, fim - i - 1);
    // Drops a namespace prefix, so "n:cteProc" is compared as "cteProc".
    if (const size_t dois = nome.find(':'); dois != std::string::npos) nome = nome.substr(dois + 1);
    return nome == "cteProc" || nome == "cteOSProc";
  }
  return false;
}

void Conhecimento::SalvarAssinado(const std::string& nome) {
  const fs::path destino(nome);
  std::error_code ec;
  // The authorised document is what the authority protocolled: a new
  // signature never moves it aside.
  if (ArquivoProcessado(nome))
    throw EZORoCTeException("O arquivo \"" + nome +
                            "\" já é o CT-e autorizado (com protocolo) e não será substituído por um novo XML assinado.");
  if (fs::exists(destino, ec)) {
    const std::string anterior = LerArquivoBruto(destino);
    // Identical content needs no copy, so saving the same signed text twice leaves no extra file
    // behind.
    if (anterior != dfe::ConverterXmlParaUTF8(FXMLAssinado)) {
      struct stat st {};
      // The current time serves as fallback when the file's modification time cannot be read.
      vx::TDateTime quando(vx::TDayCount::Now());
      if (::stat(destino.c_str(), &st) == 0) {
        std::tm t{};
        localtime_r(&st.st_mtime, &t);
        // std::tm counts years from 1900 and months from 0, hence the two corrections.
        quando = vx::TDateTime::Encode(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
      }
      const std::string base = (destino.parent_path() / destino.stem()).string() + "-" +
                               dfe::DataHoraParaTextoCompacto(quando);
      std::string alvo = base + destino.extension().string();
      // Looks for a free name: if "k-cte-<time>.xml" is taken it tries "k-cte-<time>-1.xml", then
      // "-2", so an earlier copy is not overwritten.
      for (int i = 1; fs::exists(alvo, ec); ++i) alvo = base + "-" + std::to_string(i) + destino.extension().string();
      fs::rename(destino, alvo);
    }
  }
  (void)FComponente.Gravar(nome, FXMLAssinado, "", true);
}

// Takes the signed text when there is one, cuts out the document element and checks it against the
// schema for its model. Documents with a modal group have that group checked first against its own
// schema. The first failure ends the run with an exception.
void Conhecimento::Validar() {
  const std::string xml = FXMLAssinado.empty() ? FXMLOriginal : FXMLAssinado;
  bool ok = false;
  TModeloCTe modelo = TextoParaModeloCTe(ok, std::to_string(FCTe->ide.modelo));
  // Same override as in ElementoDocumento; the layout and the element name must agree on the
  // simplified kinds.
  if (FCTe->ide.tpCTe == tcCTeSimp || FCTe->ide.tpCTe == tcSubstCTeSimpl) modelo = moCTeSimp;
  TLayOutCTe layout = LayCTeRecepcao;
  switch (modelo) {
    case moGTVe: layout = LayCTeRecepcaoGTVe; break;
    case moCTeOS: layout = LayCTeRecepcaoOS; break;
    case moCTeSimp: layout = LayCTeRecepcaoSimp; break;
    default: break;
  }
  const std::string elemento = ElementoDocumento();
  const std::string nCT = std::to_string(FCTe->ide.nCT);
  const bool exibir = Configuracoes().Geral().ExibirErroSchema;
  // Fills both messages and always throws, so the code after a call to it can rely on the
  // condition having held. The short message has the number and the alerts, the full one adds the
  // detail, and ExibirErroSchema picks which is thrown.
  auto falhar = [&](const std::string& inicio, const std::string& texto) {
    FErroValidacao = inicio + nCT + kQuebra + FAlertas;
    FErroValidacaoCompleto = FErroValidacao + kQuebra + texto;
    throw EZORoCTeException(exibir ? FErroValidacaoCompleto : FErroValidacao);
  };

  std::string docTexto;
  std::unique_ptr<dfe::TZORoXmlDocument> doc;
  if (!xml.empty()) {
    try {
      doc = xmlcte::LerDocumento(xml, "XML do Conhecimento");
    } catch (const EZORoCTeException& e) {
      falhar("Falha na validação dos dados do Conhecimento: ", e.what());
    }
  }
  dfe::TZORoXmlNode* no = doc ? xmlcte::Procurar(doc->Root(), elemento) : nullptr;
  // Also reached with an empty text, where no document was parsed; past this line no is not null.
  if (!no) falhar("Falha na validação dos dados do Conhecimento: ", elemento + " não encontrada no XML");
  docTexto = no->OuterXmlAutonomo();

  dfe::TDFeSSL& ssl = FComponente.SSL();
  const auto tp = FCTe->ide.tpCTe;
  const bool tipoComModal = tp == tcNormal || tp == tcSubstituto || tp == tcCTeSimp || tp == tcSubstCTeSimpl;
  // Model 57 always qualifies here; model 67 does so only for road transport that is not
  // tsTranspValores.
  const bool modeloComModal = FCTe->ide.modelo == 57 || (FCTe->ide.modelo == 67 && FCTe->ide.modal == dfe::mdRodoviario &&
                                                          FCTe->ide.tpServ != tsTranspValores);
  std::string msg;
  if (tipoComModal && modeloComModal) {
    const dfe::TZORoXmlNode* infModal = xmlcte::Procurar(no, "infModal");
    // The modal schema describes the element inside infModal, not infModal itself, so the first
    // child is cut out and given its own declaration.
    const dfe::TZORoXmlNode* modal = xmlcte::PrimeiroElemento(infModal);
    const std::string modalTexto = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>") +
                                   (modal ? modal->OuterXmlAutonomo() : "");
    if (!ssl.Validar(modalTexto, FComponente.GerarNomeArqSchemaModal(docTexto, FCTe->infCTe.versao), msg))
      falhar("Falha na validação do Modal do Conhecimento: ", msg);
  }
  if (!ssl.Validar(docTexto, FComponente.GerarNomeArqSchema(layout, FCTe->infCTe.versao), msg))
    falhar("Falha na validação dos dados do Conhecimento: ", msg);
}

bool Conhecimento::VerificarAssinatura() {
  // May sign first; a failure there is thrown, whereas an unreadable text or a missing element
  // below is reported as false with a message.
  const std::string xml = XMLAssinado();
  const std::string elemento = ElementoDocumento();
  std::string erro;
  bool ok = false;
  std::unique_ptr<dfe::TZORoXmlDocument> doc;
  try {
    doc = xmlcte::LerDocumento(xml, "XML do Conhecimento");
  } catch (const EZORoCTeException& e) {
    erro = e.what();
  }
  dfe::TZORoXmlNode* no = doc ? xmlcte::Procurar(doc->Root(), elemento) : nullptr;
  if (!no) {
    if (erro.empty()) erro = elemento + " não encontrada no XML";
  } else {
    // Only the document element is passed on, so a protocol wrapper around it stays out of the
    // check.
    ok = FComponente.SSL().VerificarAssinatura(no->OuterXmlAutonomo(), erro, "infCte");
  }
  if (!ok) FErroValidacao = "Falha na validação da assinatura do Conhecimento: " + std::to_string(FCTe->ide.nCT) +
                            kQuebra + erro;
  return ok;
}

// Runs every rule without stopping at the first failure and gathers the messages, one per line, in
// FErroRegrasdeNegocios; that text is emptied when all rules pass.
bool Conhecimento::ValidarRegrasdeNegocios() {
  TCTe& c = *FCTe;
  auto& ws = Configuracoes().WebServices();
  std::string erros;
  auto regra = [&](bool falha, const std::string& texto) {
    if (falha) erros += texto + kQuebra;
  };
  // The key's own order of fields; the issuer's number is padded on the left,
  // as the key itself pads it.
  const std::string id = c.infCTe.Id;
  const vx::TDateParts dh = c.ide.dhEmi.Parts();
  // With fields in range this gives 2+2+2+14+2+3+9+1+8 = 43 characters, the key without its check
  // digit; the year 2031, for instance, contributes "31".
  const std::string esperado = dfe::InteiroComZeros(c.ide.cUF, 2) + dfe::InteiroComZeros(dh.year % 100, 2) +
                               dfe::InteiroComZeros(dh.month, 2) +
                               dfe::ZerosAEsquerda(dfe::FiltrarLetrasDigitosMaiusculas(c.emit.CNPJ), 14) +
                               std::to_string(c.ide.modelo) + dfe::InteiroComZeros(c.ide.serie, 3) +
                               dfe::InteiroComZeros(c.ide.nCT, 9) + dfe::TpEmisParaTexto(c.ide.tpEmis) +
                               dfe::InteiroComZeros(c.ide.cCT, 8);
  // The comparison starts at position 3, after the "CTe" prefix, and leaves the 44th digit out.
  // Testing the length first (at least 46) keeps compare from throwing on a short or empty Id.
  regra(id.size() < 3 + esperado.size() || id.compare(3, esperado.size(), esperado) != 0,
        "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes");
  regra(!dfe::CodigoNumericoAceito(c.ide.cCT, c.ide.nCT, 8), "897-Rejeição: Código numérico em formato inválido ");
  regra(c.ide.tpAmb != ws.Ambiente,
        "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente do CT-e difere do "
        "ambiente do Web Service)");
  // Series 889 passes and 890 is refused.
  regra(c.ide.serie >= 890, "503-Rejeição: Série utilizada fora da faixa permitida no Web Service (0-889)");
  // The first two digits of a municipality code are its state: 3550308 gives "35", which must
  // equal the configured state code.
  regra(std::to_string(c.emit.enderEmit.cMun).substr(0, 2) != std::to_string(ws.UFCodigo()),
        "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora");
  FErroRegrasdeNegocios =
      erros.empty() ? "" : "Erro(s) nas Regras de negócios do Conhecimento: " + std::to_string(c.ide.nCT) + kQuebra + erros;
  return erros.empty();
}

bool Conhecimento::LerXML(const std::string& xml) {
  // A text that arrives with a signature also becomes the signed XML, so it is not signed again on
  // request.
  SetXMLOriginal(xml);
  FLeitor->Arquivo = FXMLOriginal;
  // Emptied before reading, so alerts of an earlier write or read are not mixed with the new ones.
  FAlertas.clear();
  FLeitor->LerXml();
  // What the read kept as it came (codes outside the program's tables) is told
  // beside the document.
  for (const auto& a : FLeitor->ListaDeAlertas()) FAlertas += a + kQuebra;
  return true;
}

// Removes the prefix and outer spaces; an Id with nothing else in it gives an empty string, which
// CalcularNomeArquivo refuses.
std::string Conhecimento::NumID() const {
  std::string k = dfe::ChaveAcessoSemPrefixo(FCTe->infCTe.Id);
  const size_t a = k.find_first_not_of(' ');
  return a == std::string::npos ? "" : k.substr(a, k.find_last_not_of(' ') - a + 1);
}

// These three judge the status code held in the tree's protocol group and do not query the
// authority.
bool Conhecimento::Confirmado() const { return TZORoCTe::cStatConfirmado(FCTe->procCTe.cStat); }
bool Conhecimento::Processado() const { return TZORoCTe::cStatProcessado(FCTe->procCTe.cStat); }
bool Conhecimento::Cancelado() const { return TZORoCTe::cStatCancelado(FCTe->procCTe.cStat); }

std::string Conhecimento::CalcularNomeArquivo() const {
  const std::string id = NumID();
  if (id.empty()) throw EZORoCTeException("ID Inválido. Impossível Salvar XML");
  return id + "-cte.xml";
}

std::string Conhecimento::CalcularPathArquivo() {
  auto& a = Configuracoes().Arquivos();
  // EmissaoPathCTe chooses whether the folder follows the issue date or the day of saving.
  const vx::TDateTime data = a.EmissaoPathCTe ? FCTe->ide.dhEmi : vx::TDateTime(vx::TDayCount::Now());
  return dfe::IncluirBarraFinal(a.GetPathCTe(data, FCTe->emit.CNPJ, FCTe->emit.IE, 0));
}

// A nome that already has a folder is returned unchanged and pasta is ignored. Otherwise "a.xml"
// with pasta "/x" gives "/x/a.xml", and an empty pasta falls back to the configured folder.
std::string Conhecimento::CalcularNomeArquivoCompleto(std::string nome, std::string pasta) {
  if (nome.empty()) nome = CalcularNomeArquivo();
  if (!fs::path(nome).parent_path().empty()) return nome;
  pasta = pasta.empty() ? CalcularPathArquivo() : dfe::IncluirBarraFinal(pasta);
  return pasta + nome;
}

bool Conhecimento::GravarXML(const std::string& nomeArquivo, const std::string& pasta) {
  // Generation happens only when no text exists, so changes made to the tree since then need a
  // GerarXML call first. It also precedes the naming, which needs the key.
  if (FXMLOriginal.empty()) (void)GerarXML();
  // The name is kept, and later generations and signatures follow it.
  NomeArq = CalcularNomeArquivoCompleto(nomeArquivo, pasta);
  return FComponente.Gravar(NomeArq, FXMLOriginal, "", true);
}

void Conhecimento::Imprimir() {
  if (!FComponente.DACTE()) throw EZORoCTeException("Componente DACTE não associado.");
  // Printing works from the tree, not from the stored XML text.
  FComponente.DACTE()->ImprimirDACTe(FCTe.get());
}

void Conhecimento::ImprimirPDF() {
  if (!FComponente.DACTE()) throw EZORoCTeException("Componente DACTE não associado.");
  FComponente.DACTE()->ImprimirDACTePDF(FCTe.get());
}

void Conhecimento::EnviarEmail(const std::string& para, const std::string& assunto,
                               const std::vector<std::string>& mensagem, bool enviaPDF,
                               const std::vector<std::string>* cc, const std::vector<std::string>* anexos,
                               const std::vector<std::string>* responderPara, bool manterPDF,
                               const std::vector<std::string>* cco) {
  // Attachments are gathered in a copy, so the caller's list does not gain the PDF.
  std::vector<std::string> lista;
  if (anexos != nullptr) lista = *anexos;
  std::string pdf;
  if (enviaPDF) {
    // Throws when no printer is associated, so DACTE() can be used without a test on the next
    // line.
    ImprimirPDF();
    pdf = FComponente.DACTE()->ArquivoPDF();
    if (!pdf.empty()) lista.push_back(pdf);
  }
  // A stored text is sent as it stands; the document is generated only when there is none.
  std::string xml = XMLOriginal().empty() ? GerarXML() : XMLOriginal();
  try {
    FComponente.EnviarEmail(para, assunto, &mensagem, cc, &lista, &xml, NumID() + "-cte.xml", responderPara, cco);
  } catch (...) {
    if (!manterPDF && !pdf.empty()) {
      std::error_code ec;
      // The non-throwing overload is used so that a failed removal cannot replace the mail error
      // rethrown below.
      std::filesystem::remove(pdf, ec);
    }
    throw;
  }
  if (!manterPDF && !pdf.empty()) std::filesystem::remove(pdf);
}

}  // namespace cte
