#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <functional>
#include <filesystem>
#include <map>

#include "FerramentasPdf.h"
#include "FixturasCTe.h"
#include "FixturasEvento.h"
#include "core/CTeSubstituto.h"
#include "dfe/core/ChaveAcesso.h"
#include "print/TZORoCTeDACTeRL.h"
#include "cte/model/EZORoCTeException.h"

using fxtest::TCTeSubstituto;
using print::TZORoCTeDACTeRL;

namespace {

// A key that no loaded document has.
const std::string kChaveAvulsa = "42261211222333000181570010000099991123456780";

class TZORoCTeDACTeRLEventosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fxtest::AppQt();
    dacte.MostraStatus = false;
    dacte.MostraPreview = false;
    dacte.SetZORoCTE(&componente);
    // One folder per test: ctest runs the tests side by side.
    pasta = fxtest::PastaTeste(std::string("eventos_pdf_") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    dacte.SetPathPDF(pasta);
  }

  cte::TCTe& Carregar(int numero) { return componente.Adicionar(fxtest::NovoCTe(57, numero)); }
  cte::TInfEventoCollectionItem& Evento(const std::string& chave, int seq = 1) {
    auto& ev = componente.eventos.New();
    fxtest::PreencherEvento(ev, dfe::teCancelamento, chave, seq);
    return ev;
  }
  std::string Arquivo(const cte::TInfEventoCollectionItem& ev) const {
    return pasta + "/" + dfe::ChaveAcessoSemPrefixo(ev.InfEvento.Id) + "-procEventoCTe.pdf";
  }
  // The document data printed on the page, judged by the issuer band and the number.
  static std::string NumeroImpresso(const std::string& pdf) {
    const std::string texto = fxtest::PdfTexto(pdf);
    if (texto.find("EMITENTE") == std::string::npos) return "";
    for (const char* n : {"000.000.011", "000.000.022", "000.000.033"})
      if (texto.find(n) != std::string::npos) return n;
    return "?";
  }
  static int Paginas(const std::string& pdf) {
    const std::string info = fxtest::PdfInfo(pdf);
    const auto i = info.find("Pages:");
    return i == std::string::npos ? -1 : std::stoi(info.substr(i + 6));
  }

  TCTeSubstituto componente;
  TZORoCTeDACTeRL dacte;
  std::string pasta;
};

}  // namespace

// Three events, two loaded documents: each event's PDF is named by its Id and carries
// the document whose key it names, or none; ArquivoPDF lists the three by CR LF.
TEST_F(TZORoCTeDACTeRLEventosTest, PdfDeCadaEventoComSeuDocumento) {
  cte::TCTe& a = Carregar(11);
  cte::TCTe& b = Carregar(22);
  auto& e1 = Evento(fxtest::Chave(b));
  auto& e2 = Evento(kChaveAvulsa);
  auto& e3 = Evento(fxtest::Chave(a), 2);
  dacte.ImprimirEVENTOPDF(nullptr);
  EXPECT_EQ(dacte.ArquivoPDF(), Arquivo(e1) + "\r\n" + Arquivo(e2) + "\r\n" + Arquivo(e3));
  const std::pair<cte::TInfEventoCollectionItem*, std::string> esperados[] = {
      {&e1, "000.000.022"}, {&e2, ""}, {&e3, "000.000.011"}};
  for (const auto& [ev, numero] : esperados) {
    ASSERT_TRUE(std::filesystem::exists(Arquivo(*ev))) << Arquivo(*ev);
    EXPECT_EQ(Paginas(Arquivo(*ev)), 1);
    EXPECT_EQ(NumeroImpresso(Arquivo(*ev)), numero) << Arquivo(*ev);
  }
}

// Which document an event prints with, by what is loaded and what is given.
TEST_F(TZORoCTeDACTeRLEventosTest, DocumentoDoEventoPorCaso) {
  struct Caso {
    const char* nome;
    int carregados;         // documents 11 and 22, the first N
    int dado;               // 0: none given; else the number of a document built apart (33)
    const char* chave;      // "11", "22", "33" or "avulsa"
    const char* esperado;   // number printed, "" for no document
  } casos[] = {
      {"nada_carregado_sem_dado", 0, 0, "33", ""},
      {"nada_carregado_com_dado", 0, 33, "avulsa", "000.000.033"},
      {"dado_vence_carregados", 2, 33, "11", "000.000.033"},
      {"carregado_casa", 2, 0, "22", "000.000.022"},
      {"carregado_nao_casa", 2, 0, "33", ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    componente.documentos.clear();
    componente.nomesPdf.clear();
    componente.eventos.Clear();
    std::map<std::string, std::string> chaves;
    if (caso.carregados >= 1) chaves["11"] = fxtest::Chave(Carregar(11));
    if (caso.carregados >= 2) chaves["22"] = fxtest::Chave(Carregar(22));
    auto avulso = fxtest::NovoCTe(57, 33);
    chaves["33"] = fxtest::Chave(*avulso);
    chaves["avulsa"] = kChaveAvulsa;
    auto& ev = Evento(chaves.at(caso.chave));
    dacte.ImprimirEVENTOPDF(caso.dado ? avulso.get() : nullptr);
    EXPECT_EQ(dacte.ArquivoPDF(), Arquivo(ev));
    EXPECT_EQ(NumeroImpresso(Arquivo(ev)), caso.esperado);
  }
}

// The key comparison is exact text: a blank after the event key matches nothing.
TEST_F(TZORoCTeDACTeRLEventosTest, ChaveComparadaSemAparar) {
  cte::TCTe& a = Carregar(11);
  auto& ev = Evento(fxtest::Chave(a) + " ");
  EXPECT_EQ(dacte.DocumentoDoEvento(fxtest::Chave(a) + " "), nullptr);
  EXPECT_EQ(dacte.DocumentoDoEvento(fxtest::Chave(a)), &a);
  ev.InfEvento.Id = "ID110111" + fxtest::Chave(a) + "001";
  dacte.ImprimirEVENTOPDF(nullptr);
  EXPECT_EQ(NumeroImpresso(Arquivo(ev)), "");
}

// A set document name gives every event the same file, each write replacing the last.
TEST_F(TZORoCTeDACTeRLEventosTest, NomeDocumentoParaTodosOsEventos) {
  cte::TCTe& a = Carregar(11);
  cte::TCTe& b = Carregar(22);
  Evento(fxtest::Chave(a));
  Evento(fxtest::Chave(b));
  dacte.SetNomeDocumento("evento_unico");
  dacte.ImprimirEVENTOPDF(nullptr);
  const std::string arquivo = pasta + "/evento_unico.pdf";
  EXPECT_EQ(dacte.ArquivoPDF(), arquivo + "\r\n" + arquivo);
  EXPECT_EQ(NumeroImpresso(arquivo), "000.000.022");
}

TEST_F(TZORoCTeDACTeRLEventosTest, SemEventosNadaEscrito) {
  Carregar(11);
  dacte.ImprimirEVENTOPDF(nullptr);
  EXPECT_EQ(dacte.ArquivoPDF(), "");
  EXPECT_TRUE(std::filesystem::is_empty(pasta));
  std::string fluxo;
  dacte.ImprimirEVENTOPDF(&fluxo, nullptr);
  EXPECT_TRUE(fluxo.empty());
}

TEST_F(TZORoCTeDACTeRLEventosTest, PastaQueNaoPodeSerCriada) {
  Evento(kChaveAvulsa);
  const std::string arquivoComum = fxtest::PastaTeste("eventos_bloqueio") + "/arquivo";
  QFile f(QString::fromStdString(arquivoComum));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  dacte.SetPathPDF(arquivoComum + "/sub");
  try {
    dacte.ImprimirEVENTOPDF(nullptr);
    FAIL() << "esperava exceção";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Erro ao gerar PDF. Diretório: " + arquivoComum + "/sub/ não pode ser criado");
  }
}

// The stream: a null one is refused; the events chosen go in as one PDF, a page each.
TEST_F(TZORoCTeDACTeRLEventosTest, EventosNoFluxo) {
  EXPECT_THROW(
      {
        try {
          dacte.ImprimirEVENTOPDF(static_cast<std::string*>(nullptr), nullptr);
        } catch (const cte::EZORoCTeException& e) {
          EXPECT_STREQ(e.what(), "AStream precisa estar definido");
          throw;
        }
      },
      cte::EZORoCTeException);

  cte::TCTe& a = Carregar(11);
  cte::TCTe& b = Carregar(22);
  Evento(fxtest::Chave(b));
  Evento(kChaveAvulsa, 2);
  Evento(fxtest::Chave(a), 3);
  auto gravar = [this](const std::string& nome, const std::string& bytes) {
    const std::string arquivo = pasta + "/" + nome + ".pdf";
    QFile f(QString::fromStdString(arquivo));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return arquivo;
  };

  // Every event with its matching document, as three pages of one PDF.
  std::string fluxo;
  dacte.ImprimirEVENTOPDF(&fluxo, nullptr);
  ASSERT_EQ(fluxo.rfind("%PDF", 0), 0u);
  const std::string todos = gravar("todos", fluxo);
  EXPECT_EQ(Paginas(todos), 3);
  const std::string texto = fxtest::PdfTexto(todos);
  const auto p22 = texto.find("000.000.022"), p11 = texto.find("000.000.011");
  ASSERT_NE(p22, std::string::npos);
  ASSERT_NE(p11, std::string::npos);
  EXPECT_LT(p22, p11);

  // A given document: the first event about it, with it.
  auto avulso = fxtest::NovoCTe(57, 33);
  Evento(fxtest::Chave(*avulso), 4);
  Evento(fxtest::Chave(*avulso), 5);
  fluxo.clear();
  dacte.ImprimirEVENTOPDF(&fluxo, avulso.get());
  const std::string dado = gravar("dado", fluxo);
  EXPECT_EQ(Paginas(dado), 1);
  EXPECT_EQ(NumeroImpresso(dado), "000.000.033");
  EXPECT_NE(fxtest::PdfInfo(dado).find("Evento - Nota fiscal nº 000.000.033"), std::string::npos);

  // A given document no event is about: the first event, without a document.
  auto outro = fxtest::NovoCTe(57, 44);
  fluxo.clear();
  dacte.ImprimirEVENTOPDF(&fluxo, outro.get());
  const std::string primeiro = gravar("primeiro", fluxo);
  EXPECT_EQ(Paginas(primeiro), 1);
  EXPECT_EQ(NumeroImpresso(primeiro), "");
  EXPECT_NE(fxtest::PdfTexto(primeiro).find("Chave do CTe Cancelado    : " + dfe::FormatarChaveAcesso(fxtest::Chave(b))), std::string::npos);
}

// Printing without preview goes through the printer, here writing a file, once per event.
TEST_F(TZORoCTeDACTeRLEventosTest, ImprimirEventoNaImpressora) {
  cte::TCTe& a = Carregar(11);
  Carregar(22);
  Evento(kChaveAvulsa);
  Evento(fxtest::Chave(a), 2);
  dacte.ArquivoImpressao = pasta + "/impressao.pdf";
  dacte.SetNumCopias(1);
  dacte.ImprimirEVENTO(nullptr);
  // The last event printed replaces the file: it is the one about document 11.
  EXPECT_EQ(NumeroImpresso(dacte.ArquivoImpressao), "000.000.011");
}

// With the preview on, each event opens its own modal preview of one page.
TEST_F(TZORoCTeDACTeRLEventosTest, VisualizacaoDeCadaEvento) {
  cte::TCTe& a = Carregar(11);
  Evento(fxtest::Chave(a), 7);
  Evento(kChaveAvulsa, 8);
  dacte.MostraPreview = true;
  std::vector<std::pair<QString, int>> vistos;
  std::function<void()> fechar = [&] {
    auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    if (!dlg) {
      QTimer::singleShot(100, fechar);
      return;
    }
    auto* w = dlg->findChild<QPrintPreviewWidget*>();
    vistos.emplace_back(dlg->windowTitle(), w ? w->pageCount() : -1);
    dlg->resize(900, 1000);
    if (vistos.size() == 1) dlg->grab().save(QString(FX_TEST_TMP) + "/visualizacao_evento.png");
    dlg->reject();
    if (vistos.size() < 2) QTimer::singleShot(100, fechar);
  };
  QTimer::singleShot(300, fechar);
  dacte.ImprimirEVENTO(nullptr);
  ASSERT_EQ(vistos.size(), 2u);
  EXPECT_EQ(vistos[0].first, "Evento: 000.000.007");
  EXPECT_EQ(vistos[1].first, "Evento: 000.000.008");
  EXPECT_EQ(vistos[0].second, 1);
  EXPECT_EQ(vistos[1].second, 1);
}

// The watermark picture shows behind the taker's data when its file exists.
TEST_F(TZORoCTeDACTeRLEventosTest, MarcaDAguaAtrasDoTomador) {
  cte::TCTe& a = Carregar(11);
  Evento(fxtest::Chave(a));
  QImage vermelho(200, 60, QImage::Format_RGB32);
  vermelho.fill(QColor(255, 0, 0));
  const std::string figura = pasta + "/marca.png";
  ASSERT_TRUE(vermelho.save(QString::fromStdString(figura)));
  auto vermelhos = [this](const std::string& nome) {
    dacte.ImprimirEVENTOPDF(nullptr);
    const auto pngs = fxtest::PdfParaPng(dacte.ArquivoPDF(), pasta + "/" + nome, 50);
    if (pngs.empty()) return -1;
    QImage img(QString::fromStdString(pngs[0]));
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QColor c = img.pixelColor(x, y);
        n += c.red() > 200 && c.green() < 80 && c.blue() < 80;
      }
    return n;
  };
  EXPECT_EQ(vermelhos("sem_marca"), 0);
  dacte.MarcadAgua = figura;
  EXPECT_GT(vermelhos("com_marca"), 500);
}
