// The status window of the CT-e module's component: the text of each status,
// shown in front while the component works and hidden when it is idle.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <filesystem>

#include "../../../app/AplicacaoQt.h"
#include "cte/management/forms/TfrmStatusCTE.h"
#include "ui_TfrmStatusCTE.h"

namespace {

using cte::gestao::telas::TfrmStatusCTE;

TEST(StatusCTe, TextoDeCadaStatus) {
  const std::pair<cte::TStatusZORoCTe, const char*> casos[] = {
      {cte::stCTeIdle, ""},
      {cte::stCTeStatusServico, "Verificando Status do serviço..."},
      {cte::stCTeRecepcao, "Enviando dados do CT-e..."},
      {cte::stCTeRetRecepcao, "Recebendo dados do CT-e..."},
      {cte::stCTeConsulta, "Consultando CT-e..."},
      {cte::stCTeCancelamento, "Enviando Cancelamento do CT-e..."},
      {cte::stCTeInutilizacao, "Enviando Inutilização..."},
      {cte::stCTeRecibo, "Consultando Recibo de Lote..."},
      {cte::stCTeCadastro, "..."},
      {cte::stCTeEmail, "Enviando Email..."},
      {cte::stCTeCCe, "Enviando CC-e..."},
      {cte::stCTeEvento, "Enviando Evento de CT-e..."},
      {cte::stCTeDistDFeInt, "..."},
      {cte::stCTeEnvioWebService, "..."},
  };
  for (const auto& [status, texto] : casos) EXPECT_EQ(TfrmStatusCTE::Texto(status), texto) << int(status);
}

TEST(StatusCTe, MostraEmFrenteEEscondeNoOcioso) {
  testsupport::AplicacaoQt();
  // The window is kept for the run: one an earlier case of this program showed
  // goes first, so that the case starts as a run that has shown none.
  delete TfrmStatusCTE::Instancia();
  // Idle before any work creates no window.
  TfrmStatusCTE::Exibir(cte::stCTeIdle);
  EXPECT_EQ(TfrmStatusCTE::Instancia(), nullptr);

  TfrmStatusCTE::Exibir(cte::stCTeRecepcao);
  TfrmStatusCTE* janela = TfrmStatusCTE::Instancia();
  ASSERT_NE(janela, nullptr);
  EXPECT_TRUE(janela->isVisible());
  EXPECT_EQ(janela->ui().lblStatus->text().toStdString(), "Enviando dados do CT-e...");
  EXPECT_EQ(janela->ui().lblTitulo->text().toStdString(), "CT-e Fretix");
  EXPECT_TRUE(janela->windowFlags() & Qt::FramelessWindowHint);
  const auto pasta = std::filesystem::path(FX_TEST_TMP) / "cte-telas";
  std::filesystem::create_directories(pasta);
  EXPECT_TRUE(janela->grab().save(QString::fromStdString((pasta / "status-cte.png").string()), "PNG"));

  // The next status reuses the same window.
  TfrmStatusCTE::Exibir(cte::stCTeConsulta);
  EXPECT_EQ(TfrmStatusCTE::Instancia(), janela);
  EXPECT_EQ(janela->ui().lblStatus->text().toStdString(), "Consultando CT-e...");

  TfrmStatusCTE::Exibir(cte::stCTeIdle);
  EXPECT_FALSE(janela->isVisible());
}

}  // namespace
