/*
 * Lays out and prints variants of one base transport document and compares the outcome with tables
 * of expectations. A case adjusts a fresh document, the print settings or the substitute
 * component; the result is then checked either as prepared bands, with names, heights and order,
 * or as a finished PDF read back as text, metadata, barcodes or pixels. The settings and the
 * component live in the fixture and are shared by the cases of a loop, so the loops put back the
 * fields their cases change before applying the next adjustment.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <functional>
#include <set>

#include "FerramentasPdf.h"
#include "FixturasCTe.h"
#include "core/CTeSubstituto.h"
#include "dfe/core/ChaveAcesso.h"
#include "print/TZORoCTeDACTeRL.h"
#include "print/TfrmDACTeRLRetrato.h"

using fxtest::TCTeSubstituto;
using platform::report::TPaginaPreparada;
using print::TfrmDACTeRLRetrato;
using print::TZORoCTeDACTeRL;

namespace {

// A fake contingency key: 36 digits.
const std::string kChaveFS = "421114222333000181000000150050110101";

using Ajuste = std::function<void(cte::TCTe&, TZORoCTeDACTeRL&, TCTeSubstituto&)>;

// Connects the print settings to a substitute component whose contingency key is known in advance.
// Pdf takes the route through a real file and Preparar stops at the laid-out pages; the tests
// choose according to whether they check content or geometry.
class TfrmDACTeRLRetratoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fxtest::AppQt();
    // Must match the value the FSDA cases expect, both as printed groups of four digits and as a
    // barcode.
    componente.chaveContingencia = kChaveFS;
    dacte.MostraStatus = false;
    dacte.SetZORoCTE(&componente);
  }

  // The tests of this fixture write into one common folder, so a name used in one test must not be
  // used in another. That is why the barcode cases carry the prefix barras_.
  std::string Pdf(cte::TCTe& c, const std::string& nome) {
    const std::string arquivo = std::string(FX_TEST_TMP) + "/dacte/" + nome + ".pdf";
    TfrmDACTeRLRetrato::SalvarPDF(dacte, c, arquivo);
    return arquivo;
  }

  // Keeps the form together with its pages, since callers also ask the form for its printable
  // height, observations text and status mark. Retrato downcasts without a check: it relies on
  // form having been created by TfrmDACTeRLRetrato::Novo, as Preparar does, and must not be called
  // while form is empty.
  struct Preparado {
    std::unique_ptr<print::TfrmDACTeRL> form;
    std::vector<TPaginaPreparada> paginas;
    TfrmDACTeRLRetrato& Retrato() { return static_cast<TfrmDACTeRLRetrato&>(*form); }
  };
  // The form stores the addresses of c and dacte, so the document must stay alive as long as the
  // returned object is used. The steps depend on one another: assign the data, let Montar fill the
  // bands, then let Preparar divide them into pages.
  Preparado Preparar(cte::TCTe& c) {
    Preparado p;
    p.form = TfrmDACTeRLRetrato::Novo();
    p.form->fpCTe = &c;
    p.form->fpDACTe = &dacte;
    p.form->Montar();
    p.paginas = p.form->RLCTe.Preparar();
    return p;
  }

  TCTeSubstituto componente;
  TZORoCTeDACTeRL dacte;
};

// Encodes the picture in memory, without a file. The result is binary and may hold zero bytes, so
// it has to be handled by its length and not as a C string.
std::string Png(const QImage& img) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes.toStdString();
}

// The page cut at 150 and 560 layout units: the barcode stub at the top, the header,
// and the rest of the page (a stub at the bottom).
std::vector<std::string> Faixas(const std::string& png) {
  QImage img(QString::fromStdString(png));
  // Layout units are 96 to the inch and the picture is taken as 300 dots to the inch: 150 units
  // become 468 pixels (468.75 cut down) and 560 become 1750. A page rendered at another resolution
  // would be cut in the wrong places.
  const int k1 = static_cast<int>(150 * 300 / 96.0), k2 = static_cast<int>(560 * 300 / 96.0);
  std::vector<std::string> r;
  // Four limits make three strips without gap or overlap, the last one reaching down to the
  // picture's real height.
  const int limites[] = {0, k1, k2, img.height()};
  for (int i = 0; i < 3; ++i) {
    QDir().mkpath(QString(FX_TEST_TMP) + "/dacte_faixas");
    // The strip's name is the page picture's name plus its index, so strips of different cases do
    // not overwrite each other.
    const std::string nome = std::string(FX_TEST_TMP) + "/dacte_faixas/" +
                             QFileInfo(QString::fromStdString(png)).completeBaseName().toStdString() + "_" +
                             std::to_string(i) + ".png";
    img.copy(0, limites[i], img.width(), limites[i + 1] - limites[i]).save(QString::fromStdString(nome));
    r.push_back(nome);
  }
  return r;
}

// Counts the pixels close to a colour. A null area means the whole picture. An area that runs past
// the right or lower edge is cut there, but it has to start inside the picture.
int ContarCor(const std::string& png, QRgb cor, QRect area = QRect()) {
  QImage img(QString::fromStdString(png));
  if (area.isNull()) area = img.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom() && y < img.height(); ++y)
    for (int x = area.left(); x <= area.right() && x < img.width(); ++x) {
      const QRgb p = img.pixel(x, y);
      // Each channel may differ by up to 39, which allows for scaling and smoothing: for pure red,
      // a red value from 216 and green and blue values up to 39 still count.
      if (std::abs(qRed(p) - qRed(cor)) < 40 && std::abs(qGreen(p) - qGreen(cor)) < 40 && std::abs(qBlue(p) - qBlue(cor)) < 40)
        ++n;
    }
  return n;
}

}  // namespace

TEST_F(TfrmDACTeRLRetratoTest, CabecalhoObservacoesEMarcaDeSituacao) {
  // The key is computed from a throwaway document of the same kind. The cases build theirs with
  // the same defaults, so the expected text follows the fixture without being written out here.
  const std::string chaveGrupos = [] {
    auto c = fxtest::NovoCTe();
    return dfe::FormatarChaveAcesso(fxtest::Chave(*c));
  }();
  struct Caso {
    const char* nome;
    Ajuste ajuste;
    std::vector<std::string> presentes;
    std::vector<std::string> ausentes;
    int paginas = 1;
  } casos[] = {
      {"autorizado",
       [](auto&, auto&, auto&) {},
       {"DACTE", "Documento Auxiliar do Conhecimento de Transporte Eletrônico", "MODAL", "RODOVIÁRIO", "MODELO", "SÉRIE",
        "NÚMERO", "000.001.234", "FOLHA", "1/1", "DATA E HORA DE EMISSÃO", "10/12/2026 14:35:20", "Chave de acesso",
        chaveGrupos, "PROTOCOLO DE AUTORIZAÇÃO DE USO", "342260000012345 10/12/2026 14:36:01",
        "TRANSPORTES EXEMPLO LTDA", "RUA DAS FLORES, 123", "SALA 2", "CENTRO", "CEP: 88015-100 - FLORIANOPOLIS - SC",
        "CNPJ: 11.222.333/0001-81", "INSCRIÇÃO ESTADUAL: 254789631", "TELEFONE: (48)3234-5678", "TIPO DO CT-E",
        "TIPO DO SERVIÇO", "INDICADOR DO CT-E GLOBALIZADO", "NÃO", "INSC. SUFRAMA DO DESTINATÁRIO",
        "Consulta de autenticidade no portal nacional do CT-e, no site da Sefaz",
        "Autorizadora, ou em http://www.cte.fazenda.gov.br", "OBSERVAÇÕES", "ENTREGA EM HORARIO COMERCIAL",
        "DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO", "CHEGADA DATA/HORA", "SAÍDA DATA/HORA",
        "ASSINATURA / CARIMBO", "N. 000.001.234", "SÉRIE: 1", "CT-E"},
       {"SEM VALOR FISCAL", "CANCELADO", "DENEGADO", "Contingência", "DADOS DO CT-E", "SITE:", "E-MAIL:", "DACTE OS",
        "DATA / HORA DA IMPRESSÃO"}},
      {"homologacao_com_protocolo",
       [](auto& c, auto&, auto&) { c.ide.tpAmb = dfe::taHomologacao; },
       {"CT-e SEM VALOR FISCAL - AMBIENTE DE HOMOLOGAÇÃO"},
       {"NÃO ENVIADO"}},
      {"homologacao_sem_protocolo",
       [](auto& c, auto&, auto&) {
         // A test-environment document that was never sent gets its own wording, which ends in
         // HOMOLOGAÇÃO. The phrase AMBIENTE DE HOMOLOGAÇÃO belongs to the sent one in the case
         // above and is listed as absent.
         c.ide.tpAmb = dfe::taHomologacao;
         c.procCTe.nProt.clear();
         c.procCTe.cStat = 0;
       },
       {"CT-e NÃO ENVIADO, SEM VALOR FISCAL - HOMOLOGAÇÃO", "N. PROTOCOLO"},
       {"AMBIENTE DE HOMOLOGAÇÃO"}},
      // Authorised out of time counts as authorised.
      {"autorizado_fora_de_prazo",
       [](auto& c, auto&, auto&) {
         c.procCTe.cStat = 150;
         // The reason is filled so that its absence can be checked: with status 150 the page shows
         // the authorisation caption and number, not this sentence.
         c.procCTe.xMotivo = "Autorizado o uso do CT-e, autorizacao fora de prazo";
       },
       {"PROTOCOLO DE AUTORIZAÇÃO DE USO", "342260000012345"},
       {"autorizacao fora de prazo", "Contingência", "N. PROTOCOLO"}},
      {"cancelado_101",
       [](auto& c, auto&, auto&) { c.procCTe.cStat = 101; },
       {"CT-e CANCELADO", "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO"},
       {"Autorizado o uso"}},
      {"denegado_110",
       [](auto& c, auto& d, auto&) {
         c.procCTe.cStat = 110;
         d.Cancelada = true;  // denial wins
       },
       {"CT-e DENEGADO", "PROTOCOLO DE DENEGAÇÃO DE USO"},
       {"CANCELADO"}},
      {"cancelada_pelo_componente",
       [](auto&, auto& d, auto&) { d.Cancelada = true; },
       {"CT-e CANCELADO", "PROTOCOLO DE AUTORIZAÇÃO DE USO"},
       {}},
      {"nao_enviado",
       [](auto& c, auto&, auto&) {
         // Removes the whole reply, status, number, reason and date, as for a document still
         // waiting to be sent. Production is left unchanged, so the wording must not mention
         // HOMOLOGAÇÃO.
         c.procCTe.cStat = 0;
         c.procCTe.nProt.clear();
         c.procCTe.xMotivo.clear();
         c.procCTe.dhRecbto = {};
       },
       {"CT-e NÃO ENVIADO, SEM VALOR FISCAL", "N. PROTOCOLO"},
       {"HOMOLOGAÇÃO"}},
      {"rejeitado",
       [](auto& c, auto&, auto&) {
         // A refused document did get an answer, so the reason is printed and the wording for
         // unsent ones must stay away, although there is no protocol number either.
         c.procCTe.cStat = 204;
         c.procCTe.xMotivo = "Rejeicao: Duplicidade de CT-e";
         c.procCTe.nProt.clear();
       },
       {"Rejeicao: Duplicidade de CT-e", "N. PROTOCOLO"},
       {"NÃO ENVIADO"}},
      {"fsda_nao_autorizado",
       [](auto& c, auto&, auto&) {
         // Contingency without authorisation: the 36 digits supplied by the component appear in
         // nine groups of four, in place of the portal notice and the protocol.
         c.ide.tpEmis = dfe::teFSDA;
         c.procCTe.cStat = 0;
         c.procCTe.nProt.clear();
       },
       {"DACTE em Contingência - Impresso em decorrência de problemas técnicos.", "DADOS DO CT-E",
        "4211 1422 2333 0001 8100 0000 1500 5011 0101"},
       {"Consulta de autenticidade", "PROTOCOLO"}},
      {"fsda_autorizado_fora_de_prazo",
       [](auto& c, auto&, auto&) {
         // The same emission type once authorised. The protocol and the portal notice are back and
         // the contingency texts are gone, so the status outweighs the emission type.
         c.ide.tpEmis = dfe::teFSDA;
         c.procCTe.cStat = 150;
       },
       {"PROTOCOLO DE AUTORIZAÇÃO DE USO", "342260000012345", "Consulta de autenticidade"},
       {"Contingência", "DADOS DO CT-E"}},
      {"epec_recebida",
       [](auto& c, auto& d, auto&) {
         // This contingency wording needs both sides: the emission type in the document and the
         // flag on the print settings that says the event was sent.
         c.ide.tpEmis = dfe::teDPEC;
         c.procCTe.cStat = 0;
         d.EPECEnviado = true;
       },
       {"EPEC regularmente recebida pela Receita Federal do Brasil", "DACTE em Contingência", "DADOS DO CT-E"},
       {}},
      {"cte_os",
       [](auto& c, auto&, auto&) { c.ide.modelo = 67; },
       {"DACTE OS", "Documento Auxiliar do Conhecimento de Transporte Eletrônico para Outros Serviços",
        "CÓDIGO FISCAL DE OPERAÇÕES E PRESTAÇÕES - NATUREZA DA OPERAÇÃO", "5353 - PRESTACAO DE SERVICO DE TRANSPORTE",
        "CT-E OS"},
       {"FORMA DE PAGAMENTO", "INDICADOR DO CT-E GLOBALIZADO"}},
      {"versao_200",
       [](auto& c, auto&, auto&) {
         // Version 2.00 prints the form of payment and leaves out the indicator for globalised
         // documents, the reverse of what the first case expects from the unchanged fixture.
         c.infCTe.versao = 2.00;
         c.ide.forPag = cte::fpAPagar;
         c.ide.toma03.Toma = cte::tmDestinatario;
       },
       {"TOMADOR DO SERVIÇO", "DESTINATÁRIO", "FORMA DE PAGAMENTO", "A PAGAR"},
       {"GLOBALIZADO"}},
      {"globalizado",
       [](auto& c, auto&, auto&) {
         c.ide.indGlobalizado = dfe::tiSim;
         c.infCTeNorm.infGlobalizado.xObs = "CARGA GLOBALIZADA";
       },
       {"INFORMAÇÕES DO CT-E GLOBALIZADO", "SIM", "CARGA GLOBALIZADA"},
       {}},
      {"emitente_sem_numero_com_site",
       [](auto& c, auto& d, auto&) {
         // A number of 0 stands for no number, so the street must not be followed by a comma and
         // zero. The cleared complement likewise has to leave no SALA 2 behind.
         c.emit.enderEmit.nro = "0";
         c.emit.enderEmit.xCpl.clear();
         d.Site = "www.exemplo.com.br";
         d.Email = "contato@exemplo.com.br";
       },
       {"RUA DAS FLORES", "SITE: www.exemplo.com.br", "E-MAIL: contato@exemplo.com.br"},
       {"FLORES, 0", "SALA 2"}},
      // An issuer with a CPF prints it as a CPF, not padded into a CNPJ.
      {"emitente_cpf",
       [](auto& c, auto&, auto&) { c.emit.CNPJ = "11144477735"; },
       {"CNPJ: 111.444.777-35"},
       {"00.011.144"}},
      {"observacoes_com_quebras",
       [](auto& c, auto&, auto& comp) {
         comp.quebra = ";";
         // Both kinds of break in one text: the escaped tag and the component's own character, set
         // to a semicolon just above. Three separate lines are expected, with neither mark left in
         // them.
         c.compl_.xObs = "LINHA UM&lt;br&gt;LINHA DOIS;LINHA TRES";
       },
       {"LINHA UM", "LINHA DOIS", "LINHA TRES"},
       {"&lt;", "LINHA DOIS;", "LINHA UM LINHA"}},
      {"rodape_com_hora_e_usuario",
       [](auto&, auto& d, auto&) {
         d.ImprimirHoraSaida = true;
         d.Usuario = "maria";
         d.Sistema = "Sistema de teste";
       },
       {"DATA / HORA DA IMPRESSÃO: ", " - maria", "Sistema de teste"},
       {}},
      {"protocolo_substituido",
       [](auto&, auto&, auto&) { TfrmDACTeRLRetrato::ProtocoloCTe("PROTOCOLO INFORMADO 123"); },
       {"PROTOCOLO INFORMADO 123"},
       {"342260000012345"}},
      {"canhoto_com_barras_e_resumo",
       [](auto&, auto& d, auto&) {
         // The barcode stub with its summary line replaces the signature stub, so the arrival and
         // departure fields must be gone.
         d.PosCanhotoLayout = dfe::prlBarra;
         d.ExibeResumoCanhoto = true;
       },
       {"DATA DE RECEBIMENTO", "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", "Nº 000.001.234", "SÉRIE 1",
        "EMIT: TRANSPORTES EXEMPLO LTDA - EMISSÃO: 10/12/2026 - TOMADOR: REMETENTE EXEMPLO SA - VALOR A RECEBER: R$",
        "1.500,50"},
       {"CHEGADA DATA/HORA"}},
      {"aereo",
       [](auto& c, auto&, auto&) { c.ide.modal = dfe::mdAereo; },
       {"AÉREO", "EXPEDIDOR / REMETENTE", "DESTINATÁRIO / RECEBEDOR", "código Brasileiro de Aeronáutica", "1/1"},
       {"CHEGADA DATA/HORA"},
       // Without cargo quantities the quantities band is short enough for the air stub,
       // cargo flow and air band to share the page with the last bands.
       1},
  };
  // Cases run one after the other on the same dacte and component, while the document is new for
  // each. A case that changes a further setting needs that setting restored in the lines below, or
  // later cases will inherit it.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto doc = fxtest::NovoCTe();
    TZORoCTeDACTeRL d;
    d.MostraStatus = false;
    dacte.Cancelada = false;
    dacte.EPECEnviado = false;
    dacte.ImprimirHoraSaida = false;
    dacte.Usuario.clear();
    dacte.Site.clear();
    dacte.Email.clear();
    dacte.Sistema = TZORoCTeDACTeRL::SistemaPadrao;
    dacte.PosCanhotoLayout = dfe::prlPadrao;
    dacte.ExibeResumoCanhoto = false;
    componente.quebra = "|";
    // Comes after the resets, which would otherwise undo the settings a case has just chosen.
    c.ajuste(*doc, dacte, componente);
    const std::string arquivo = Pdf(*doc, c.nome);
    // The protocol text is set on the class and not on dacte, so it would pass into the next case.
    // Emptying it has to wait until the PDF is written, because the case sets it inside ajuste.
    TfrmDACTeRLRetrato::ProtocoloCTe("");
    const std::string info = fxtest::PdfInfo(arquivo);
    // The labels and blanks must match the tool's column layout exactly, as in the title and page
    // count below.
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           DACTE - Conhecimento nº 000.001.234"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           " + std::to_string(c.paginas)), std::string::npos) << info;
    // Runs of blanks are squeezed but line breaks have to survive: the case with breaks expects
    // LINHA UM LINHA to be absent, which a break turned into a blank would contradict.
    const std::string texto = fxtest::CompactarBrancos(fxtest::PdfTexto(arquivo));
    for (const auto& t : c.presentes) EXPECT_NE(texto.find(t), std::string::npos) << "missing: " << t << "\n" << texto;
    for (const auto& t : c.ausentes) EXPECT_EQ(texto.find(t), std::string::npos) << "present: " << t << "\n" << texto;
  }
}

TEST_F(TfrmDACTeRLRetratoTest, PalavrasChaveDoPdf) {
  auto doc = fxtest::NovoCTe();
  // The second argument asks for the metadata instead of the summary, since the keywords are read
  // from there. The CNPJ is expected as bare digits, unlike on the page.
  const std::string meta = fxtest::PdfInfo(Pdf(*doc, "metadados"), true);
  EXPECT_NE(meta.find("Número:000.001.234; Data de emissão: 10/12/2026; Destinatário: DESTINATARIO EXEMPLO LTDA; "
                      "CNPJ: 11444777000161"),
            std::string::npos)
      << meta;
}

// Decodes the symbols from the rendered page, which checks that they can be read and not merely
// that they were drawn. The Code128 comparison is exact, so an extra or missing barcode fails too.
TEST_F(TfrmDACTeRLRetratoTest, CodigosDeBarrasLidosDeVolta) {
  struct Caso {
    const char* nome;
    Ajuste ajuste;
    int tipoEmissao;
    std::vector<std::string> code128;  // besides the key, read from the header
    bool qr;
  } casos[] = {
      {"barras_autorizado", [](auto&, auto&, auto&) {}, 1, {}, true},
      {"barras_sem_qr", [](auto& c, auto&, auto&) { c.infCTeSupl.qrCodCTe = "  "; }, 1, {}, false},
      {"barras_canhoto", [](auto&, auto& d, auto&) { d.PosCanhotoLayout = dfe::prlBarra; }, 1, {"chave"}, true},
      {"barras_canhoto_resumo_rodape",
       [](auto&, auto& d, auto&) {
         d.PosCanhotoLayout = dfe::prlBarra;
         d.ExibeResumoCanhoto = true;
         d.PosCanhoto = dfe::prRodape;
       },
       1,
       {"chave"},
       true},
      {"barras_fsda",
       [](auto& c, auto&, auto&) {
         // An unauthorised FSDA document carries two different barcodes, its own key and the
         // contingency key.
         c.ide.tpEmis = dfe::teFSDA;
         c.procCTe.cStat = 0;
       },
       5,
       {kChaveFS},
       true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // The emission type is handed to the fixture because it is part of the key; setting ide.tpEmis
    // in the adjustment alone would leave a key built for another type.
    auto doc = fxtest::NovoCTe(57, fxtest::kNumeroCTe, c.tipoEmissao);
    dacte.PosCanhotoLayout = dfe::prlPadrao;
    dacte.PosCanhoto = dfe::prCabecalho;
    dacte.ExibeResumoCanhoto = false;
    c.ajuste(*doc, dacte, componente);
    const std::string chave = fxtest::Chave(*doc);
    const std::string arquivo = Pdf(*doc, c.nome);
    const auto pngs = fxtest::PdfParaPng(arquivo, std::string(FX_TEST_TMP) + "/dacte/" + c.nome);
    ASSERT_EQ(pngs.size(), 1u);
    // A multiset, because the same key can be due twice: with the barcode stub the expected
    // content is the key from the header and the key again from the stub.
    std::multiset<std::string> esperados{chave};
    // The word chave stands for the document's key, which is not known when the table is written;
    // other entries are taken literally.
    for (const auto& e : c.code128) esperados.insert(e == "chave" ? chave : e);
    // The reader merges equal symbols of one picture into one result: the stub and the
    // header are read from separate strips of the page.
    std::multiset<std::string> lidos;
    // The stub at the top falls in the first strip and the one at the foot in the last, so neither
    // shares a picture with the header's equal symbol.
    for (const auto& faixa : Faixas(pngs[0]))
      for (const auto& t : fxtest::LerCodigos(faixa, "Code128")) lidos.insert(t);
    EXPECT_EQ(lidos, esperados);
    const auto qr = fxtest::LerCodigos(pngs[0], "QRCode");
    // The case without a QR code sets its text to two blanks, and blank text has to print no
    // symbol at all.
    if (c.qr)
      EXPECT_EQ(qr, std::vector<std::string>{doc->infCTeSupl.qrCodCTe});
    else
      EXPECT_TRUE(qr.empty());
  }
}

// Checks which bands the model, transport mode and document type switch on, and how tall they are,
// on the prepared pages without a PDF. The names are the form's band names, so renaming a band
// means changing these tables.
TEST_F(TfrmDACTeRLRetratoTest, BandasPorModeloModalETipo) {
  struct Caso {
    const char* nome;
    Ajuste ajuste;
    std::vector<std::pair<std::string, double>> presentes;  // band and height (0: any)
    std::vector<std::string> ausentes;
  } casos[] = {
      {"rodoviario",
       [](auto&, auto&, auto&) {},
       {{"rlb_01_Recibo", 72}, {"rlb_DivisaoRecibo", 12}, {"rlb_02_Cabecalho", 184}, {"rlb_03_DadosDACTe", 202},
        {"rlb_04_DadosNotaFiscal", 0}, {"rlb_06_ValorPrestacao", 117}, {"rlb_07_HeaderItens", 81}, {"rlb_09_Obs", 0},
        {"rlb_10_ModRodFracionado", 44}, {"rlb_16_DadosExcEmitente", 69}, {"rlb_17_Sistema", 16}},
       {"rlb_01_ReciboBarra", "rlb_01_Recibo_Aereo", "rlb_03_DadosDACTe_OS", "rlb_05_Complemento",
        "rlb_06_ProdutosPerigosos", "rlb_CTeOS_PrestacaoServico", "rlb_Cte_Anulado_Substituido", "rlb_Fluxo_Carga",
        "rlb_06_VeiculosNovos", "rlb_Dados_Seguradora", "rlb_11_ModRodLot103", "rlb_11_ModRodLot104"}},
      {"lotacao_atual",
       [](auto& c, auto&, auto&) { c.infCTeNorm.rodo.lota = cte::ltSim; },
       {{"rlb_10_ModRodFracionado", 44}},
       {"rlb_11_ModRodLot103", "rlb_11_ModRodLot104"}},
      {"lotacao_antiga",
       [](auto& c, auto&, auto&) {
         c.infCTeNorm.rodo.lota = cte::ltSim;
         // The full-load band needs both the flag and the old version: the case before sets the
         // flag alone and expects neither of the two bands.
         c.infCTe.versao = 2.00;
       },
       {{"rlb_10_ModRodFracionado", 44}, {"rlb_11_ModRodLot104", 107}},
       {"rlb_11_ModRodLot103"}},
      {"cte_os",
       [](auto& c, auto&, auto&) { c.ide.modelo = 67; },
       {{"rlb_03_DadosDACTe_OS", 50}, {"rlb_CTeOS_PrestacaoServico", 77}, {"rlb_06_ValorPrestacao", 144},
        {"rlb_Dados_Seguradora", 44}},
       {"rlb_03_DadosDACTe", "rlb_07_HeaderItens", "rlb_04_DadosNotaFiscal"}},
      {"aereo",
       [](auto& c, auto&, auto&) { c.ide.modal = dfe::mdAereo; },
       {{"rlb_01_Recibo_Aereo", 116}, {"rlb_Fluxo_Carga", 44}, {"rlb_12_ModAereo", 97}},
       {"rlb_01_Recibo", "rlb_10_ModRodFracionado"}},
      {"aquaviario",
       [](auto& c, auto&, auto&) { c.ide.modal = dfe::mdAquaviario; },
       {{"rlb_13_ModAquaviario", 92}},
       {"rlb_10_ModRodFracionado", "rlb_12_ModAereo"}},
      {"ferroviario",
       [](auto& c, auto&, auto&) { c.ide.modal = dfe::mdFerroviario; },
       {},
       {"rlb_14_ModFerroviario", "rlb_10_ModRodFracionado"}},
      // The multimodal transport's own row follows its insurance.
      {"multimodal",
       [](auto& c, auto&, auto&) { c.ide.modal = dfe::mdMultimodal; },
       {{"rlb_Dados_Seguradora", 75}},
       {"rlb_10_ModRodFracionado"}},
      {"complemento",
       [](auto& c, auto&, auto&) { c.ide.tpCTe = cte::tcComplemento; },
       {{"rlb_05_Complemento", 81}, {"rlb_07_HeaderItens", 81}, {"rlb_01_Recibo", 72}},
       {"rlb_04_DadosNotaFiscal", "rlb_10_ModRodFracionado"}},
      {"anulacao",
       [](auto& c, auto&, auto&) { c.ide.tpCTe = cte::tcAnulacao; },
       {{"rlb_Cte_Anulado_Substituido", 81}},
       {"rlb_01_Recibo", "rlb_07_HeaderItens", "rlb_04_DadosNotaFiscal"}},
      {"substituto",
       [](auto& c, auto&, auto&) { c.ide.tpCTe = cte::tcSubstituto; },
       {{"rlb_Cte_Anulado_Substituido", 81}, {"rlb_04_DadosNotaFiscal", 0}, {"rlb_07_HeaderItens", 81}},
       {"rlb_01_Recibo"}},
      {"perigosos_e_veiculos",
       [](auto& c, auto&, auto&) {
         // An empty entry is enough to bring up the dangerous goods band, and the same holds for
         // new vehicles on the next line. The heights are left open with 0.
         c.infCTeNorm.peri.New();
         c.infCTeNorm.veicNovos.New();
       },
       {{"rlb_06_ProdutosPerigosos", 0}, {"rlb_06_VeiculosNovos", 0}},
       {}},
      {"canhoto_barras",
       [](auto&, auto& d, auto&) { d.PosCanhotoLayout = dfe::prlBarra; },
       {{"rlb_01_ReciboBarra", 65}},
       {"rlb_01_Recibo"}},
      {"canhoto_barras_resumo",
       [](auto&, auto& d, auto&) {
         d.PosCanhotoLayout = dfe::prlBarra;
         // The summary line makes the stub 20 units taller, 85 instead of 65.
         d.ExibeResumoCanhoto = true;
       },
       {{"rlb_01_ReciboBarra", 85}},
       {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto doc = fxtest::NovoCTe();
    // The two settings the stub cases change; the rest of dacte is untouched in this table.
    dacte.PosCanhotoLayout = dfe::prlPadrao;
    dacte.ExibeResumoCanhoto = false;
    c.ajuste(*doc, dacte, componente);
    auto p = Preparar(*doc);
    // The lines below index the first page, so the test must stop here if there is none; a second
    // page would hide bands from the check.
    ASSERT_EQ(p.paginas.size(), 1u);
    std::map<std::string, double> bandas;
    for (const auto& b : p.paginas[0].bandas) bandas[b.nome] = b.altura;
    for (const auto& [nome, altura] : c.presentes) {
      // Has to stop the test before bandas[nome] is read: the map's operator would insert a
      // missing band with height 0, and a later lookup would then find it.
      ASSERT_TRUE(bandas.count(nome)) << nome;
      if (altura > 0) {
        EXPECT_DOUBLE_EQ(bandas[nome], altura) << nome;
      }
    }
    for (const auto& nome : c.ausentes) EXPECT_FALSE(bandas.count(nome)) << nome;
  }
}

// Tests the order of the bands for the three stub positions. On the left the divider comes before
// the stub; at the foot it comes between the system line and the stub.
TEST_F(TfrmDACTeRLRetratoTest, PosicaoDoCanhoto) {
  struct Caso {
    dfe::TPosRecibo pos;
    std::vector<std::string> inicio;
    std::vector<std::string> fim;
  } casos[] = {
      {dfe::prCabecalho, {"rlb_01_Recibo", "rlb_DivisaoRecibo", "rlb_02_Cabecalho"}, {"rlb_17_Sistema"}},
      {dfe::prEsquerda, {"rlb_DivisaoRecibo", "rlb_01_Recibo", "rlb_02_Cabecalho"}, {"rlb_17_Sistema"}},
      {dfe::prRodape, {"rlb_02_Cabecalho"}, {"rlb_17_Sistema", "rlb_DivisaoRecibo", "rlb_01_Recibo"}},
  };
  for (const auto& c : casos) {
    auto doc = fxtest::NovoCTe();
    dacte.PosCanhoto = c.pos;
    auto p = Preparar(*doc);
    // A reference into p, which therefore has to live until the end of the loop body.
    const auto& bandas = p.paginas[0].bandas;
    for (std::size_t i = 0; i < c.inicio.size(); ++i) EXPECT_EQ(bandas[i].nome, c.inicio[i]) << c.pos;
    // Compares from the end: with 12 bands and 3 expected names the indexes are 9, 10 and 11. The
    // number of bands in between is free.
    for (std::size_t i = 0; i < c.fim.size(); ++i)
      EXPECT_EQ(bandas[bandas.size() - c.fim.size() + i].nome, c.fim[i]) << c.pos;
    if (c.pos == dfe::prRodape) {
      // The stub ends at the bottom of the printable frame.
      EXPECT_NEAR(bandas.back().topo + bandas.back().altura, p.form->RLCTe.AlturaUtil(), 1e-6);
    }
  }
  // Rendered at the bottom: the stub's text below the header's.
  auto doc = fxtest::NovoCTe();
  dacte.PosCanhoto = dfe::prRodape;
  const std::string texto = fxtest::PdfTexto(Pdf(*doc, "canhoto_rodape"));
  // The text is extracted from top to bottom, so a smaller position means higher on the page.
  EXPECT_LT(texto.find("OBSERVAÇÕES"), texto.find("DECLARO QUE RECEBI"));
}

// The status mark is drawn over the observations, which then need a minimum height of 68 units;
// without a mark the band has to stay below that. The test environment also asks for at least six
// lines of text.
TEST_F(TfrmDACTeRLRetratoTest, AlturaDasObservacoes) {
  struct Caso {
    const char* nome;
    Ajuste ajuste;
    int linhasMinimas;
    double alturaMinima;
    bool marca;
  } casos[] = {
      {"producao", [](auto&, auto&, auto&) {}, 1, 0, false},
      {"homologacao", [](auto& c, auto&, auto&) { c.ide.tpAmb = dfe::taHomologacao; }, 6, 68, true},
      {"cancelado", [](auto& c, auto&, auto&) { c.procCTe.cStat = 101; }, 1, 68, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto doc = fxtest::NovoCTe();
    c.ajuste(*doc, dacte, componente);
    auto p = Preparar(*doc);
    const auto& r = p.Retrato();
    // Lines are the breaks plus one, so a text without a break counts as one line.
    const auto linhas = std::count(r.TextoObservacoes().begin(), r.TextoObservacoes().end(), '\n') + 1;
    EXPECT_GE(linhas, c.linhasMinimas);
    EXPECT_EQ(!r.MarcaDAguaStatus().empty(), c.marca);
    for (const auto& b : p.paginas[0].bandas)
      if (b.nome == "rlb_09_Obs") {
        EXPECT_GE(b.altura, c.alturaMinima);
        if (!c.marca) {
          EXPECT_LT(b.altura, 68);
        }
      }
  }
}

// Tells the two pictures apart by colour, a red logo and a blue watermark, and looks for the
// issuer's name to see whether the logo has taken its place. Missing picture files must not stop
// the printing.
TEST_F(TfrmDACTeRLRetratoTest, LogoMarcaDaguaELogoExpandido) {
  const std::string pasta = fxtest::PastaTeste("dacte_imagens");
  QImage vermelha(200, 100, QImage::Format_RGB32);
  vermelha.fill(QColor(255, 0, 0));
  QImage azul(300, 200, QImage::Format_RGB32);
  azul.fill(QColor(0, 0, 255));
  // The watermark is given as a file path, so it is saved first; the logo is passed as the PNG
  // bytes themselves.
  const std::string marca = pasta + "/marca.png";
  azul.save(QString::fromStdString(marca));

  struct Caso {
    const char* nome;
    std::function<void(TZORoCTeDACTeRL&)> ajuste;
    bool vermelho, azul, razaoSocial;
  } casos[] = {
      {"sem_imagens", [](auto&) {}, false, false, true},
      {"logo", [&](auto& d) { d.Logo = Png(vermelha); }, true, false, true},
      {"logo_expandido",
       [&](auto& d) {
         d.Logo = Png(vermelha);
         // The expanded logo fills the issuer's block, so the company name is expected to vanish
         // from the text.
         d.ExpandeLogoMarca = true;
       },
       true, false, false},
      {"marca_dagua", [&](auto& d) { d.MarcadAgua = marca; }, false, true, true},
      {"marca_dagua_ausente", [&](auto& d) { d.MarcadAgua = pasta + "/nao_ha.png"; }, false, false, true},
      {"logo_invalido", [&](auto& d) { d.Logo = pasta + "/nao_ha.png"; }, false, false, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // New settings for each case, so nothing needs resetting. No component is attached here, and
    // the document still has to print.
    TZORoCTeDACTeRL d;
    d.MostraStatus = false;
    c.ajuste(d);
    auto doc = fxtest::NovoCTe();
    const std::string arquivo = pasta + "/" + c.nome + ".pdf";
    TfrmDACTeRLRetrato::SalvarPDF(d, *doc, arquivo);
    // A low resolution is enough to find coloured areas and keeps the pixel scan short.
    const auto pngs = fxtest::PdfParaPng(arquivo, pasta + "/" + c.nome, 50);
    ASSERT_EQ(pngs.size(), 1u);
    // More than 100 matching pixels count as the picture being there; the margin keeps a few stray
    // ones from deciding. The comparison works both ways, so a picture that should be missing is
    // noticed as well.
    EXPECT_EQ(ContarCor(pngs[0], qRgb(255, 0, 0)) > 100, c.vermelho);
    EXPECT_EQ(ContarCor(pngs[0], qRgb(0, 0, 255)) > 100, c.azul);
    const std::string texto = fxtest::PdfTexto(arquivo);
    EXPECT_EQ(texto.find("TRANSPORTES EXEMPLO LTDA") != std::string::npos, c.razaoSocial);
  }
}
