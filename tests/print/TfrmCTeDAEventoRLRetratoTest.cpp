/*
 * Checks the event page that TfrmCTeDAEventoRLRetrato::SalvarPDF writes for CT-e events such as
 * cancellations, correction letters and failed deliveries. A test fills an event, usually with
 * PreencherEvento, changes the fields it cares about and saves it through the fixture's Pdf, with
 * or without the CT-e; the file is then read back as text, page count, metadata or barcode. Contem
 * ignores differences in spacing, so column padding is tested apart from the PDF, on the string
 * from LinhasCondicoes. The Casos table drives the test of the printed kinds, and later tests take
 * up single bands, paging and a sample file.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <functional>
#include <set>

#include "FerramentasPdf.h"
#include "FixturasCTe.h"
#include "FixturasEvento.h"
#include "core/CTeSubstituto.h"
#include "cte/transmission/TEventoCTe.h"
#include "dfe/core/ChaveAcesso.h"
#include "print/TZORoCTeDACTeRL.h"
#include "print/TfrmCTeDAEventoRLRetrato.h"

using fxtest::TCTeSubstituto;
using print::TfrmCTeDAEventoRLRetrato;
using print::TZORoCTeDACTeRL;

namespace {

// Compacts both sides, so expected text can keep its padding: "Valor do ICMS      : 12,50" and
// "Valor do ICMS : 12,50" match the same PDF text. Line breaks have to fall away too, since some
// expected strings run from one printed line into the next. An empty parte would match anything.
bool Contem(const std::string& texto, const std::string& parte) {
  return fxtest::CompactarEspacos(texto).find(fxtest::CompactarEspacos(parte)) != std::string::npos;
}

int Paginas(const std::string& pdf) {
  const std::string info = fxtest::PdfInfo(pdf);
  const auto i = info.find("Pages:");
  // stoi skips the blanks after the colon, so "Pages:           2" gives 2; i + 6 steps over the
  // label. -1 means the label was not in the output.
  return i == std::string::npos ? -1 : std::stoi(info.substr(i + 6));
}

// dacte holds a pointer to componente, so componente is declared first and destroyed last. cteBase
// is shared by the helpers of one test and stays unchanged; a test that alters the document makes
// its own.
class TfrmCTeDAEventoRLRetratoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fxtest::AppQt();
    dacte.MostraStatus = false;
    dacte.Usuario = "MARIA";
    dacte.SetZORoCTE(&componente);
    cteBase = fxtest::NovoCTe();
  }

  // doc may be null, which prints the event without its CT-e. nome becomes the file name in the
  // evento folder, so two calls need different names to keep both files.
  std::string Pdf(cte::TInfEventoCollectionItem& ev, cte::TCTe* doc, const std::string& nome) {
    const std::string arquivo = std::string(FX_TEST_TMP) + "/evento/" + nome + ".pdf";
    TfrmCTeDAEventoRLRetrato::SalvarPDF(dacte, ev, arquivo, doc);
    return arquivo;
  }

  TCTeSubstituto componente;
  TZORoCTeDACTeRL dacte;
  std::unique_ptr<cte::TCTe> cteBase;
};

using Preencher = std::function<void(cte::TDetEvento&)>;

// preencher adds the fields of one kind to an event already filled by PreencherEvento. linhas
// holds the expected beginnings of the text lines, in print order, so an entry may stop at its
// label, as with the cancelled key.
struct CasoTipo {
  const char* nome;
  dfe::TZORoTipoEvento tipo;
  const char* titulo;
  const char* legenda;
  const char* legendaCondicoes;
  Preencher preencher;
  std::vector<std::string> linhas;
};

// Each printed kind: its title line, event caption, caption of the text area and lines.
const std::vector<CasoTipo>& Casos() {
  static const std::vector<CasoTipo> casos = {
      {"cancelamento", dfe::teCancelamento, "CANCELAMENTO", "CANCELAMENTO", "DESCRIÇÃO",
       [](cte::TDetEvento& d) {
         d.nProt = "342260000012345";
         d.xJust = "ERRO NA DIGITACAO DO VALOR";
       },
       {"Protocolo do CTe Cancelado: 342260000012345", "Motivo do Cancelamento    : ERRO NA DIGITACAO DO VALOR",
        "Chave do CTe Cancelado    : "}},
      {"epec", dfe::teEPEC, "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC",
       "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA", "DESCRIÇÃO",
       [](cte::TDetEvento& d) {
         d.xJust = "SERVICO DA SEFAZ FORA DO AR";
         // Amounts print with a decimal comma, two places and no thousands separator: 12.5 becomes
         // 12,50 and 1500.5 becomes 1500,50.
         d.vICMS = vx::Currency::FromDouble(12.5);
         d.vTPrest = vx::Currency::FromDouble(1500.5);
         d.vCarga = vx::Currency::FromDouble(25000);
         d.UFIni = "SC";
         d.UFFim = "PR";
       },
       {"Motivo do EPEC     : SERVICO DA SEFAZ FORA DO AR", "Valor do ICMS      : 12,50",
        "Valor da Prestação : 1500,50", "Valor da Carga     : 25000,00", "UF de inicio/fim da prestação: SC / PR"}},
      {"multimodal", dfe::teMultiModal, "REGISTROS DO MULTIMODAL", "REGISTROS DO MULTIMODAL", "DESCRIÇÃO",
       [](cte::TDetEvento& d) {
         d.xRegistro = "TRECHO FERROVIARIO CONCLUIDO";
         d.nDoc = "778899";
       },
       {"Registro : TRECHO FERROVIARIO CONCLUIDO", "Documento: 778899"}},
      {"desacordo", dfe::tePrestDesacordo, "PRESTAÇÃO DE SERVIÇO EM DESACORDO", "PRESTAÇÃO DE SERVIÇO EM DESACORDO",
       "JUSTIFICATIVA", [](cte::TDetEvento& d) { d.xOBS = "MERCADORIA NAO CONTRATADA COM ESTA TRANSPORTADORA"; },
       {"MERCADORIA NAO CONTRATADA COM ESTA TRANSPORTADORA"}},
      {"gtv", dfe::teGTV, "INFORMAÇÕES DA GTV", "INFORMAÇÕES DA GTV", "INFORMAÇÕES DO GTV",
       [](cte::TDetEvento& d) {
         // Two entries go in but the expected lines name GTV-001 alone; the second lets the test
         // see that it does not print.
         auto& g1 = d.infGTV.New();
         g1.nDoc = "GTV-001";
         g1.id = "ABC123";
         auto& g2 = d.infGTV.New();
         g2.nDoc = "GTV-002";
         g2.id = "XYZ999";
       },
       {"Documento    : GTV-001", "Identificador: ABC123"}},
      {"comprovante", dfe::teComprEntrega, "COMPROVANTE DE ENTREGA", "COMPROVANTE DE ENTREGA", "DESCRIÇÃO",
       [](cte::TDetEvento& d) {
         d.nDoc = "12345678901";
         d.xNome = "JOSE RECEBEDOR";
         // Six decimals are printed, so the seventh digit is rounded away: -27.5953778 becomes
         // -27,595378.
         d.latitude = -27.5953778;
         d.longitude = -48.548049;
       },
       {"Documento: 12345678901", "Nome     : JOSE RECEBEDOR", "Latitude : -27,595378", "Longitude: -48,548049"}},
      {"canc_comprovante", dfe::teCancComprEntrega, "CANCELAMENTO DO COMPROVANTE DE ENTREGA",
       "CANCELAMENTO DO COMPROVANTE DE ENTREGA", "DESCRIÇÃO", [](cte::TDetEvento& d) { d.nProtCE = "342260000055555"; },
       {"Protocolo do Evento de Cancelamento: 342260000055555"}},
      {"canc_desacordo", dfe::teCancPrestDesacordo, "CANCELAMENTO PRESTAÇÃO DE SERVIÇO EM DESACORDO",
       "CANCELAMENTO PRESTAÇÃO DE SERVIÇO EM DESACORDO", "DESCRIÇÃO",
       [](cte::TDetEvento& d) { d.nProt = "342260000066666"; },
       {"Protocolo do Evento de Prestação Cancelado: 342260000066666"}},
      {"insucesso", dfe::teInsucessoEntregaCTe, "INSUCESSO NA ENTREGA", "INSUCESSO NA ENTREGA", "DESCRIÇÃO",
       [](cte::TDetEvento& d) {
         d.nProt = "342260000077777";
         d.dhTentativaEntrega = vx::TDateTime::Encode(2026, 12, 11, 8, 5, 9);
         d.nTentativa = 2;
         d.latitude = -25.4284;
         d.longitude = -49.2733;
         // tmRecusa has its own wording, Recusa, so the free text in xJustMotivo must not take its
         // place; the next case uses tmOutro, where that text is what prints.
         d.tpMotivo = cte::tmRecusa;
         d.xJustMotivo = "NAO DEVE APARECER";
       },
       {"Protocolo: 342260000077777", "Data/Hora: 11/12/2026 08:05:09", "Tentativa: 2", "Latitude : -25,428400",
        "Longitude: -49,273300", "Motivo   : Recusa"}},
      {"insucesso_outro", dfe::teInsucessoEntregaCTe, "INSUCESSO NA ENTREGA", "INSUCESSO NA ENTREGA", "DESCRIÇÃO",
       [](cte::TDetEvento& d) {
         // Only the reason is filled here, so the lines before it are left out of the expected
         // list. The test knows this case by its kind and its single line, and compares the last
         // line alone.
         d.tpMotivo = cte::tmOutro;
         d.xJustMotivo = "PORTARIA FECHADA";
       },
       {"Motivo   : PORTARIA FECHADA"}},
      {"canc_insucesso", dfe::teCancInsucessoEntregaCTe, "CANCELAMENTO DO INSUCESSO NA ENTREGA",
       "CANCELAMENTO DO INSUCESSO NA ENTREGA", "DESCRIÇÃO", [](cte::TDetEvento& d) { d.nProt = "342260000088888"; },
       {"Protocolo do Evento de Cancelamento: 342260000088888"}},
      {"cce", dfe::teCCe, "CARTA DE CORREÇÃO ELETRÔNICA", "CARTA DE CORREÇÃO ELETRÔNICA", "CONDIÇÕES DE USO",
       [](cte::TDetEvento&) {},
       {"A Carta de Correção e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a utilizacao de "
        "carta de correcao, para regularização",
        "de erro ocorrido na emissão de documentos fiscais relativos a prestação de serviço de transporte, desde que o "
        "erro nao esteja relacionado com:",
        "I - as variaveis que determinam o valor do imposto tais como: base de calculo, alíquota, diferença de preço, "
        "quantidade, valor da prestação;",
        "II - a correção de dados cadastrais que implique mudanca do emitente, tomador, remetente ou do destinatário;",
        "III - a data de emissão ou de saída."}},
  };
  return casos;
}

}  // namespace

// Every printed kind with a CT-e: one page with its title line, caption, the text
// area's caption and lines, the registration data, the document and both parties.
TEST_F(TfrmCTeDAEventoRLRetratoTest, CadaTipoComSeusTextos) {
  const std::string chave = fxtest::Chave(*cteBase);
  for (const auto& caso : Casos()) {
    SCOPED_TRACE(caso.nome);
    cte::TInfEventoCollectionItem ev;
    fxtest::PreencherEvento(ev, caso.tipo, chave, 2);
    caso.preencher(ev.InfEvento.detEvento);

    // The exact padded lines, which pdftotext cannot show blank for blank.
    std::vector<std::string> linhas;
    const std::string texto = TfrmCTeDAEventoRLRetrato::LinhasCondicoes(ev);
    // Splits by hand so that empty lines are kept. f is set in the body before i = f + 1 uses it,
    // and the <= lets a final line break yield one last empty entry: two lines joined by a break
    // give two entries, and a further break at the end makes it three, which changes the count
    // checked below.
    for (std::size_t i = 0, f; i <= texto.size(); i = f + 1) {
      f = texto.find('\n', i);
      if (f == std::string::npos) f = texto.size();
      linhas.push_back(texto.substr(i, f - i));
    }
    // ASSERT, because the loop below indexes linhas by the positions of caso.linhas and must not
    // run past its end.
    ASSERT_GE(linhas.size(), caso.linhas.size());
    if (caso.tipo != dfe::teInsucessoEntregaCTe || caso.linhas.size() > 1) {
      EXPECT_EQ(linhas.size(), caso.linhas.size());
      // rfind with position 0 can match only at the start, so this is a starts-with test: a value
      // after the expected part is allowed, a changed pad width within it is not.
      for (std::size_t i = 0; i < caso.linhas.size(); ++i) EXPECT_EQ(linhas[i].rfind(caso.linhas[i], 0), 0u) << linhas[i];
    } else {
      EXPECT_EQ(linhas.back(), caso.linhas.back());
    }

    const std::string arquivo = Pdf(ev, cteBase.get(), caso.nome);
    EXPECT_EQ(Paginas(arquivo), 1);
    const std::string pdf = fxtest::PdfTexto(arquivo);
    EXPECT_TRUE(Contem(pdf, caso.titulo)) << pdf;
    EXPECT_TRUE(Contem(pdf, std::string("Não possui valor fiscal, simples representação do evento indicado abaixo.")));
    EXPECT_TRUE(Contem(pdf, "CONSULTE A AUTENTICIDADE DO EVENTO NO SITE DA SEFAZ AUTORIZADORA."));
    EXPECT_TRUE(Contem(pdf, caso.legenda)) << pdf;
    EXPECT_TRUE(Contem(pdf, caso.legendaCondicoes)) << pdf;
    for (const auto& l : caso.linhas) EXPECT_TRUE(Contem(pdf, l)) << l << "\n" << pdf;
    EXPECT_FALSE(Contem(pdf, "AMBIENTE DE HOMOLOGAÇÃO"));
    EXPECT_TRUE(Contem(pdf, "PRODUÇÃO"));
    EXPECT_TRUE(Contem(pdf, "135 - Evento registrado e vinculado a CT-e"));
    EXPECT_TRUE(Contem(pdf, "342260000099999 11/12/2026 09:15:30"));
    EXPECT_TRUE(Contem(pdf, "11/12/2026 09:10:00"));
    EXPECT_TRUE(Contem(pdf, ev.InfEvento.TipoEvento()));
    EXPECT_TRUE(Contem(pdf, ev.InfEvento.DescEvento()));
    // Document, issuer and taker bands.
    EXPECT_TRUE(Contem(pdf, "CONHECIMENTO DE TRANSPORTE ELETRÔNICO - CT-e"));
    EXPECT_TRUE(Contem(pdf, "000.001.234"));
    EXPECT_TRUE(Contem(pdf, "10/12/2026 14:35:20"));
    EXPECT_TRUE(Contem(pdf, "TRANSPORTES EXEMPLO LTDA"));
    EXPECT_TRUE(Contem(pdf, "TOMADOR DO SERVIÇO"));
    // The correction band belongs to the correction letter alone.
    EXPECT_EQ(Contem(pdf, "ITEM GRUPO CAMPO VALOR"), caso.tipo == dfe::teCCe);
    EXPECT_TRUE(Contem(pdf, "DATA E HORA DA IMPRESSÃO: "));
    EXPECT_TRUE(Contem(pdf, dacte.Sistema + " - MARIA"));
    // Only the first GTV prints.
    EXPECT_FALSE(Contem(pdf, "GTV-002"));
  }
}

TEST_F(TfrmCTeDAEventoRLRetratoTest, CartaDeCorrecaoComTresCorrecoes) {
  cte::TInfEventoCollectionItem ev;
  fxtest::PreencherEvento(ev, dfe::teCCe, fxtest::Chave(*cteBase));
  struct {
    const char *grupo, *campo, *valor;
    // 0 marks a field outside a list and must print as blank; the 2 in the third row prints as it
    // is.
    int item;
  } correcoes[] = {{"compl", "xObs", "ENTREGAR SOMENTE PELA MANHA", 0},
                   {"rem", "xNome", "REMETENTE CORRIGIDO SA", 0},
                   {"infQ", "qCarga", "1500.0000", 2}};
  for (const auto& c : correcoes) {
    auto& item = ev.InfEvento.detEvento.infCorrecao().New();
    item.grupoAlterado = c.grupo;
    item.campoAlterado = c.campo;
    item.valorAlterado = c.valor;
    item.nroItemAlterado = c.item;
  }
  const std::string pdf = fxtest::PdfTexto(Pdf(ev, cteBase.get(), "cce_tres"));
  EXPECT_TRUE(Contem(pdf, "CORREÇÃO"));
  EXPECT_TRUE(Contem(pdf, "ITEM GRUPO CAMPO VALOR")) << pdf;
  // Each correction on its own line, columns in order; a correction outside a list
  // leaves its item blank.
  EXPECT_TRUE(Contem(pdf, "VALOR compl xObs ENTREGAR SOMENTE PELA MANHA")) << pdf;
  // The search starts with the last word of the row before, so it also proves that nothing, such
  // as a 0 for the item, stands between the two rows.
  EXPECT_TRUE(Contem(pdf, "MANHA rem xNome REMETENTE CORRIGIDO SA"));
  EXPECT_TRUE(Contem(pdf, "SA 2 infQ qCarga 1500.0000"));
  EXPECT_FALSE(Contem(pdf, "0 compl"));
  EXPECT_FALSE(Contem(pdf, "0 rem"));
  EXPECT_TRUE(Contem(pdf, "III - a data de emissão ou de saída."));
}

// Corrections past what the band holds continue on a second page, none lost; a long
// value wraps within its column.
TEST_F(TfrmCTeDAEventoRLRetratoTest, CorrecoesAlemDaBandaContinuamNaPagina2) {
  cte::TInfEventoCollectionItem ev;
  fxtest::PreencherEvento(ev, dfe::teCCe, fxtest::Chave(*cteBase));
  // 70 rows are more than one page holds. Adding 1000 gives the values equal length, so VALOR1007
  // is not found inside VALOR1070, as VALOR7 would be inside VALOR70.
  for (int i = 1; i <= 70; ++i) {
    auto& item = ev.InfEvento.detEvento.infCorrecao().New();
    item.grupoAlterado = "infNFe";
    item.campoAlterado = "chave";
    item.valorAlterado = "VALOR" + std::to_string(1000 + i);
  }
  // Replaces the first value, which was VALOR1001, with one too long for its column; the search
  // loop below therefore starts at 2.
  ev.InfEvento.detEvento.infCorrecao()[0].valorAlterado =
      "OBSERVACAO MUITO LONGA QUE NAO CABE NA LARGURA DA COLUNA DE VALOR E PRECISA SER QUEBRADA EM VARIAS LINHAS "
      "PARA QUE NADA SE PERCA NA IMPRESSAO DO EVENTO FIM";
  const std::string arquivo = Pdf(ev, cteBase.get(), "cce_longa");
  EXPECT_EQ(Paginas(arquivo), 2);
  const std::string pdf = fxtest::PdfTexto(arquivo);
  for (int i = 2; i <= 70; ++i) EXPECT_TRUE(Contem(pdf, "VALOR" + std::to_string(1000 + i))) << i;
  EXPECT_TRUE(Contem(pdf, "IMPRESSAO DO EVENTO FIM"));
  EXPECT_TRUE(Contem(pdf, "OBSERVACAO MUITO LONGA"));
}

// Without the CT-e the document band still names it by the event's key: the key in
// groups of four, its barcode, and the model, series and number the key holds; the
// emission time, the issuer and the taker stay out. An event without a key has no
// document band.
TEST_F(TfrmCTeDAEventoRLRetratoTest, EventoSemCTeMostraAChave) {
  const std::string chave = fxtest::Chave(*cteBase);
  struct Caso {
    const char* nome;
    dfe::TZORoTipoEvento tipo;
    std::string chCTe;
    bool documento;
  } casos[] = {
      {"cancelamento_sem_cte", dfe::teCancelamento, chave, true},
      {"cce_sem_cte", dfe::teCCe, chave, true},
      {"evento_sem_chave", dfe::teCancelamento, "", false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    cte::TInfEventoCollectionItem ev;
    fxtest::PreencherEvento(ev, caso.tipo, chave);
    // Set after PreencherEvento, which was given the full key, so the third case really has none.
    ev.InfEvento.chCTe = caso.chCTe;
    ev.InfEvento.detEvento.nProt = "342260000012345";
    ev.InfEvento.detEvento.xJust = "DESISTENCIA DO TOMADOR DO SERVICO";
    // The watermark path names an image that is not expected to exist, and the page must still
    // come out complete. dacte belongs to the fixture, so the path also stays in force for the
    // print after the loop.
    dacte.MarcadAgua = std::string(FX_TEST_TMP) + "/nao_existe.png";
    const std::string arquivo = Pdf(ev, nullptr, caso.nome);
    const std::string pdf = fxtest::PdfTexto(arquivo);
    EXPECT_TRUE(Contem(pdf, "DATA E HORA DA IMPRESSÃO"));
    EXPECT_EQ(Contem(pdf, "CONHECIMENTO DE TRANSPORTE ELETRÔNICO - CT-e"), caso.documento) << pdf;
    // The full key is searched for even in the case without one, where it must be absent. The
    // caption in front sets this apart from the key in the cancellation's own lines.
    EXPECT_EQ(Contem(pdf, "Chave de acesso " + dfe::FormatarChaveAcesso(chave)), caso.documento) << pdf;
    // Model 57, series 1 and number 1234 from the key; no emission time.
    EXPECT_EQ(Contem(pdf, "MODELO SÉRIE NÚMERO DATA E HORA DE EMISSÃO 57 1 000.001.234"), caso.documento) << pdf;
    EXPECT_FALSE(Contem(pdf, "10/12/2026 14:35:20"));
    for (const char* fora : {"EMITENTE", "TOMADOR DO SERVIÇO", "TRANSPORTES EXEMPLO"})
      EXPECT_FALSE(Contem(pdf, fora)) << fora;
    const auto pngs = fxtest::PdfParaPng(arquivo, std::string(FX_TEST_TMP) + "/evento/" + caso.nome, 300);
    ASSERT_EQ(pngs.size(), 1u);
    const auto lidos = fxtest::LerCodigos(pngs[0], "Code128");
    // An empty list is expected when the event has no key, so a readable barcode with any other
    // content fails as well.
    EXPECT_EQ(lidos, caso.documento ? std::vector<std::string>{chave} : std::vector<std::string>{});
    EXPECT_TRUE(fxtest::PdfInfo(arquivo).find("Evento: 000.000.001") != std::string::npos);
  }
  // The cancellation's own lines, its key grouped as everywhere else.
  cte::TInfEventoCollectionItem ev;
  fxtest::PreencherEvento(ev, dfe::teCancelamento, chave);
  ev.InfEvento.detEvento.nProt = "342260000012345";
  ev.InfEvento.detEvento.xJust = "DESISTENCIA DO TOMADOR DO SERVICO";
  const std::string pdf = fxtest::PdfTexto(Pdf(ev, nullptr, "cancelamento_linhas"));
  EXPECT_TRUE(Contem(pdf, "Protocolo do CTe Cancelado: 342260000012345"));
  EXPECT_TRUE(Contem(pdf, "Motivo do Cancelamento : DESISTENCIA DO TOMADOR DO SERVICO"));
  EXPECT_TRUE(Contem(pdf, "Chave do CTe Cancelado : " + dfe::FormatarChaveAcesso(chave))) << pdf;
  EXPECT_TRUE(Contem(pdf, "CANCELAMENTO"));
  EXPECT_FALSE(Contem(pdf, "CORREÇÃO"));
}

// A kind outside the printed table keeps the correction letter's captions; in
// homologation the conditions band shows only its label, in production it stays out.
TEST_F(TfrmCTeDAEventoRLRetratoTest, TipoForaDaTabela) {
  // ambienteImpresso is the environment name printed with the event data; rotulo tells whether the
  // separate label in the conditions band is expected, which here depends on the environment
  // alone.
  struct {
    const char* nome;
    dfe::TZORoTipoAmbiente ambiente;
    bool rotulo;
    const char* ambienteImpresso;
  } casos[] = {{"fora_homologacao", dfe::taHomologacao, true, "HOMOLOGAÇÃO - SEM VALOR FISCAL"},
               {"fora_producao", dfe::taProducao, false, "PRODUÇÃO"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    cte::TInfEventoCollectionItem ev;
    // teRegistroPassagem has no entry in Casos, so it shows what an unlisted kind gets: the
    // correction letter's title without its conditions text or correction table.
    fxtest::PreencherEvento(ev, dfe::teRegistroPassagem, fxtest::Chave(*cteBase));
    ev.InfEvento.tpAmb = caso.ambiente;
    // Gives the event a text, so that its absence from the page shows it is held back and not
    // merely empty.
    ev.InfEvento.detEvento.xJust = "TEXTO QUE NAO SE IMPRIME";
    const std::string pdf = fxtest::PdfTexto(Pdf(ev, cteBase.get(), caso.nome));
    EXPECT_TRUE(Contem(pdf, "CARTA DE CORREÇÃO ELETRÔNICA"));
    EXPECT_EQ(Contem(pdf, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), caso.rotulo);
    EXPECT_TRUE(Contem(pdf, caso.ambienteImpresso));
    for (const char* fora : {"CONDIÇÕES DE USO", "TEXTO QUE NAO SE IMPRIME", "Art. 58-B", "ITEM GRUPO"})
      EXPECT_FALSE(Contem(pdf, fora)) << fora;
  }
}

// A homologation event of a printed kind shows both the label and its text.
TEST_F(TfrmCTeDAEventoRLRetratoTest, HomologacaoDeTipoDaTabela) {
  cte::TInfEventoCollectionItem ev;
  fxtest::PreencherEvento(ev, dfe::teEPEC, fxtest::Chave(*cteBase));
  // Has to follow PreencherEvento to win over any environment set there; the amount then shows
  // that the label does not push out the EPEC text.
  ev.InfEvento.tpAmb = dfe::taHomologacao;
  ev.InfEvento.detEvento.vICMS = vx::Currency::FromDouble(12.5);
  const std::string pdf = fxtest::PdfTexto(Pdf(ev, cteBase.get(), "epec_homologacao"));
  EXPECT_TRUE(Contem(pdf, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"));
  EXPECT_TRUE(Contem(pdf, "Valor do ICMS : 12,50"));
}

// The key's barcode reads back as the 44 digits; the key prints in groups of four; the
// issuing state stands for an organ of 0.
TEST_F(TfrmCTeDAEventoRLRetratoTest, CodigoDeBarrasDaChave) {
  cte::TInfEventoCollectionItem ev;
  const std::string chave = fxtest::Chave(*cteBase);
  fxtest::PreencherEvento(ev, dfe::teCancelamento, chave);
  // With an organ of 0 the check below expects 42, the state of the issuer, between the caption
  // and the environment.
  ev.InfEvento.SetcOrgao(0);
  const std::string arquivo = Pdf(ev, cteBase.get(), "barras");
  const auto pngs = fxtest::PdfParaPng(arquivo, std::string(FX_TEST_TMP) + "/evento/barras");
  ASSERT_EQ(pngs.size(), 1u);
  const auto lidos = fxtest::LerCodigos(pngs[0], "Code128");
  ASSERT_EQ(lidos.size(), 1u);
  EXPECT_EQ(lidos[0], chave);
  const std::string pdf = fxtest::PdfTexto(arquivo);
  std::string grupos;
  // Built here and not with FormatarChaveAcesso, so the check does not lean on that function. 44
  // digits give 11 groups, with a blank before each but the first.
  for (std::size_t i = 0; i < chave.size(); i += 4) grupos += (i ? " " : "") + chave.substr(i, 4);
  EXPECT_TRUE(Contem(pdf, grupos));
  EXPECT_TRUE(Contem(pdf, "DATA E HORA DE EMISSÃO DO EVENTO 42 PRODUÇÃO")) << pdf;
  fxtest::PdfParaPng(arquivo, std::string(FX_TEST_TMP) + "/evento/olhar_cancelamento", 80);
}

// The taker by model: a named toma4, the party chosen by toma03, the CT-e OS's own taker,
// and nothing for another model; issuer and taker in the shared formats.
TEST_F(TfrmCTeDAEventoRLRetratoTest, TomadorPorModelo) {
  struct Caso {
    const char* nome;
    std::function<void(cte::TCTe&)> ajuste;
    const char* esperado;  // null: the band stays empty
  };
  const Caso casos[] = {
      {"toma4",
       [](cte::TCTe& c) {
         c.ide.toma4.xNome = "TOMADOR OUTROS LTDA";
         c.ide.toma4.CNPJCPF = "12345678909";
         c.ide.toma4.enderToma.xLgr = "AV BRASIL";
         c.ide.toma4.enderToma.nro = "50";
         // CEP is a number, so its leading zero cannot be stored and is put back when printed:
         // 1310100 becomes 01310-100, eight digits.
         c.ide.toma4.enderToma.CEP = 1310100;
       },
       "TOMADOR OUTROS LTDA"},
      {"recebedor",
       [](cte::TCTe& c) {
         // This case sets no toma4 name, so the choice in toma03 decides and the taker's data
         // comes from receb; the destinatario case works the same way with the party NovoCTe
         // filled.
         c.ide.toma03.Toma = cte::tmRecebedor;
         c.receb.xNome = "RECEBEDOR DA CARGA SA";
       },
       "RECEBEDOR DA CARGA SA"},
      {"destinatario", [](cte::TCTe& c) { c.ide.toma03.Toma = cte::tmDestinatario; }, "DESTINATARIO EXEMPLO LTDA"},
      {"os",
       [](cte::TCTe& c) {
         // For model 67 the expected taker comes from toma, outside ide, and not from toma03 or
         // toma4.
         c.ide.modelo = 67;
         c.toma.xNome = "TOMADOR DO SERVICO OS";
       },
       "TOMADOR DO SERVICO OS"},
      {"modelo_64", [](cte::TCTe& c) { c.ide.modelo = 64; }, nullptr},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    auto doc = fxtest::NovoCTe();
    // Runs before Chave is called, so the event's key is taken from the changed document.
    caso.ajuste(*doc);
    cte::TInfEventoCollectionItem ev;
    fxtest::PreencherEvento(ev, dfe::teCancelamento, fxtest::Chave(*doc));
    const std::string pdf = fxtest::PdfTexto(Pdf(ev, doc.get(), std::string("tomador_") + caso.nome));
    EXPECT_TRUE(Contem(pdf, "11.222.333/0001-81"));
    EXPECT_TRUE(Contem(pdf, "RUA DAS FLORES, 123"));
    EXPECT_TRUE(Contem(pdf, "88015-100"));
    EXPECT_TRUE(Contem(pdf, "FLORIANOPOLIS - SC"));
    EXPECT_TRUE(Contem(pdf, "(48)3234-5678"));
    EXPECT_TRUE(Contem(pdf, "254789631"));
    if (caso.esperado) {
      EXPECT_TRUE(Contem(pdf, caso.esperado)) << pdf;
    } else {
      // Neither party may stand in for the taker when the model has none.
      EXPECT_FALSE(Contem(pdf, "REMETENTE EXEMPLO"));
      EXPECT_FALSE(Contem(pdf, "DESTINATARIO EXEMPLO"));
    }
    // These values are set by the toma4 case alone. A number of 11 digits takes the CPF format:
    // 12345678909 prints as 123.456.789-09.
    if (std::string(caso.nome) == "toma4") {
      EXPECT_TRUE(Contem(pdf, "123.456.789-09"));
      EXPECT_TRUE(Contem(pdf, "AV BRASIL, 50"));
      EXPECT_TRUE(Contem(pdf, "01310-100"));
    }
  }
}

// Title and keywords of the PDF name the CT-e; without it, the event's title.
TEST_F(TfrmCTeDAEventoRLRetratoTest, MetadadosDoPdf) {
  cte::TInfEventoCollectionItem ev;
  fxtest::PreencherEvento(ev, dfe::teCancelamento, fxtest::Chave(*cteBase), 3);
  const std::string arquivo = Pdf(ev, cteBase.get(), "metadados");
  const std::string info = fxtest::PdfInfo(arquivo);
  EXPECT_NE(info.find("DACTE - Conhecimento nº 000.001.234"), std::string::npos) << info;
  EXPECT_NE(info.find("A4"), std::string::npos);
  // The keywords are read from a second call, with true as its second argument; the CNPJ in them
  // is plain digits, without the punctuation used on the page.
  const std::string meta = fxtest::PdfInfo(arquivo, true);
  EXPECT_NE(meta.find("Número:000.001.234; Data de emissão: 10/12/2026; Destinatário: DESTINATARIO EXEMPLO LTDA; "
                      "CNPJ: 11444777000161"),
            std::string::npos)
      << meta;
}

// The processed correction letter of the samples, read by the event reader.
TEST_F(TfrmCTeDAEventoRLRetratoTest, AmostraDeCartaDeCorrecao) {
  cte::TEventoCTe leitor;
  ASSERT_TRUE(leitor.LerXML(std::string(FX_SHARED_DIR) +
                            "/samples/cte/05_procEventoCTe_v300_cce110110_signature-elided_sped-da.xml"));
  // ASSERT, because Evento()[0] is printed next. The entry belongs to leitor, which has to outlive
  // the Pdf call.
  ASSERT_EQ(leitor.Evento().Count(), 1);
  const std::string arquivo = Pdf(leitor.Evento()[0], nullptr, "amostra05");
  EXPECT_EQ(Paginas(arquivo), 1);
  const std::string pdf = fxtest::PdfTexto(arquivo);
  // Here the organ prints as 35 after the caption that ends in EVENTO, where CodigoDeBarrasDaChave
  // expects the 42 of the state. Correction rows are matched as group, field and value, so "rem
  // nro 170" is one row.
  for (const char* t : {"CARTA DE CORREÇÃO ELETRÔNICA", "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL",
                        "EVENTO 35 HOMOLOGAÇÃO - SEM VALOR FISCAL", "110110", "26/01/2017",
                        "135 - Evento registrado e vinculado a CT-e", "135170004447087 15/01/2017",
                        "rem nro 170", "enderRem fone 14991001000", "CONDIÇÕES DE USO"})
    EXPECT_TRUE(Contem(pdf, t)) << t << "\n" << pdf;
  fxtest::PdfParaPng(arquivo, std::string(FX_TEST_TMP) + "/evento/olhar_amostra05", 80);
}
