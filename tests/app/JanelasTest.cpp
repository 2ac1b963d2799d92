// The two small windows of the shell and the alert interface of the windows,
// under the offscreen platform. Each window is saved as a PNG in the build
// folder (test-tmp/janelas) to be looked at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <filesystem>

#include "AplicacaoQt.h"
#include "app/TAlertaJanelas.h"
#include "app/TFAtualizacaoBanco.h"
#include "app/TFCopiaSeguranca.h"

namespace {

// One application object for the whole program: both test files of this
// program need one, and a second one, or one destroyed among the exit
// handlers, brings the program down when it ends.
QApplication& Application() { return testsupport::AplicacaoQt(); }

std::filesystem::path Pasta() {
  const auto p = std::filesystem::path(FX_TEST_TMP) / "janelas";
  std::filesystem::create_directories(p);
  return p;
}

TEST(Janelas, SchemaUpdateProgress) {
  Application();
  app::TAlertaJanelas alerta;
  alerta.ProgressoAtualizacaoInicio(2467, "Atualizando Banco de Dados");
  auto* janela = alerta.JanelaAtualizacao();
  ASSERT_NE(janela, nullptr);
  EXPECT_TRUE(janela->isVisible());
  EXPECT_EQ(janela->Titulo(), "Aguarde Realizando Atualização do Sistema.");
  alerta.ProgressoAtualizacao(2461, "Atualizando Banco de Dados Etapa : 2461 De : 2466");
  EXPECT_EQ(janela->Texto(), "Atualizando Banco de Dados Etapa : 2461 De : 2466");
  EXPECT_EQ(janela->Posicao(), 2461);
  EXPECT_EQ(janela->Maximo(), 2467);
  QApplication::processEvents();
  const auto png = Pasta() / "atualizacao-banco.png";
  ASSERT_TRUE(janela->grab().save(QString::fromStdString(png.string()), "PNG"));
  alerta.ProgressoAtualizacaoFim();
  EXPECT_FALSE(janela->isVisible());
}

TEST(Janelas, BackupWindow) {
  Application();
  app::TAlertaJanelas alerta;
  alerta.CopiaSegurancaInicio();
  auto* janela = alerta.JanelaCopia();
  ASSERT_NE(janela, nullptr);
  EXPECT_EQ(janela->windowTitle(), "Cópia de Segurança");
  EXPECT_EQ(janela->size(), QSize(277, 294));
  EXPECT_EQ(janela->Texto(), "Cópia de segurança em andamento,\n... Aguarde sua finalização");
  QApplication::processEvents();
  const auto png = Pasta() / "copia-seguranca.png";
  ASSERT_TRUE(janela->grab().save(QString::fromStdString(png.string()), "PNG"));

  // The screenshot of the error log takes the program's own windows only.
  const auto bmp = Pasta() / "foto.bmp";
  ASSERT_TRUE(alerta.SalvarFoto(bmp.string()));
  QImage foto(QString::fromStdString(bmp.string()));
  EXPECT_GE(foto.width(), 277);
  alerta.CopiaSegurancaFim();
  EXPECT_FALSE(janela->isVisible());
  EXPECT_FALSE(alerta.SalvarFoto((Pasta() / "nada.bmp").string())) << "no window shown: no picture";
}

TEST(Janelas, LoadingWindow) {
  Application();
  app::TAlertaJanelas alerta;
  alerta.AtualizaTextoCarregando("antes");  // no window yet: nothing happens
  EXPECT_EQ(alerta.JanelaCarregando(), nullptr);
  alerta.Carregando(app::TTipoCarregando::TCInicio);
  ASSERT_NE(alerta.JanelaCarregando(), nullptr);
  EXPECT_EQ(alerta.JanelaCarregando()->text(), "Processando...");
  alerta.AtualizaTextoCarregando("");
  EXPECT_EQ(alerta.JanelaCarregando()->text(), "Processando...") << "an empty text changes nothing";
  alerta.AtualizaTextoCarregando("Importando tabelas da reforma tributária");
  EXPECT_EQ(alerta.JanelaCarregando()->text(), "Importando tabelas da reforma tributária");
  const auto png = Pasta() / "carregando.png";
  ASSERT_TRUE(alerta.JanelaCarregando()->grab().save(QString::fromStdString(png.string()), "PNG"));
  alerta.Carregando(app::TTipoCarregando::TCFim);
  EXPECT_EQ(alerta.JanelaCarregando(), nullptr);
  alerta.Carregando(app::TTipoCarregando::TCFim);  // closing twice is harmless
}

}  // namespace
