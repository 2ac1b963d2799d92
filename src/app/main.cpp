// Start of the program:
//   1. the application, titled "Fretix CT-e", and the alert interface of its windows;
//   2. the data folder (FX_DATA_DIR, else the executable's folder): created,
//      proved writable, and given what an earlier run left beside the executable;
//   3. the server of arquivo.ini (or the libpq variables);
//   4. the login window: company list, activation of the chosen company
//      (schema update, reform rules, configuration, issuing company), the
//      first administrator of an empty database, the user's password;
//   5. after a good login the schema check once more, then the main window and
//      the message loop until it closes. A cancelled login ends the program.
//   fretixcte [--smoke]   --smoke: no windows; activates the preselected company,
//                         prints the login caption and that database, and quits
// This is the one place that names every module: it hands each window of the
// application base what it takes from the feature modules (hooks, commands).
// Linking the reports brings the layout layer's switch-off of Qt's keyword macros;
// the kit's headers included here still use them.
#include "app/reports/PalavrasQt.h"
#include <QTimer>
#include <cstring>
#include <iostream>

#include "app/TAlertaJanelas.h"
#include "app/TFEmitente.h"
#include "app/TFLogin.h"
#include "app/TFPrincipal.h"
#include "app/TFSugestao.h"
#include "app/forms/TFListaPadrao.h"
#include "app/ordenacao/TFListaOrdenacao.h"
#include "app/ordenacao/TOrdenacaoLista.h"
#include "app/reports/TFuncoesRelatorio.h"
#include "app/atualizacao/TAtualizacaoAPI.h"
#include "app/kit/TAplicacao.h"
#include "app/kit/TFSelecionaCertificado.h"
#include "app/shell/TAtivacaoEmpresa.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TConfiguracaoBanco.h"
#include "app/shell/TListaEmpresas.h"
#include "app/shell/TPastaDados.h"
#include "app/shell/TShell.h"
#include "cte/management/core/TDMvxCte.h"
#include "cte/management/forms/TFExportarCTeParticipante.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "cte/management/core/TFuncoesModuloCTE.h"
#include "cte/management/core/TvxCTe.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/memoria/RetencaoMemoria.h"
#include "registers/banco/TFuncoesModuloBanco.h"
#include "print/TZORoCTeDACTeRL.h"
#include "registers/cfop/TFuncoesModuloCFOP.h"
#include "registers/cidade/TFuncoesModuloCidade.h"
#include "registers/documentos/TFuncoesDocumentos.h"
#include "registers/modeloserie/TFuncoesModuloModelo_Serie.h"
#include "registers/participante/TFuncoesModuloParticipante.h"
#include "registers/planoconta/TFuncoesModuloPlano_de_Contas.h"
#include "registers/regimetributario/TFuncoesModuloRegime_Tributario.h"
#include "tax/forms/TAtualizacaoTabelasRT.h"
#include "tax/forms/TFuncoesModuloRT_Aliquota.h"
#include "tax/forms/TFuncoesModuloRT_Anexo.h"
#include "tax/forms/TFuncoesModuloRT_CCredPres.h"
#include "tax/forms/TFuncoesModuloRT_CST.h"
#include "tax/forms/TFuncoesModuloRT_Classificacao.h"
#include "tax/forms/TFuncoesModuloRT_IndOper.h"
#include "tax/forms/TFuncoesModuloTipoOperacao.h"

namespace {

// Without windows: the company the login would preselect is activated.
int Verificar(const app::TConfiguracaoBanco& configuracao) {
  auto empresas = app::TListaEmpresas::NovaLista();
  if (!app::TListaEmpresas::ListaEmpresas(configuracao, *empresas, app::TShell::Alerta())) return 1;
  if (empresas->Eof()) empresas->First();
  if (!app::TAtivacaoEmpresa::AtivarDB(*empresas)) return 1;
  app::TAtivacaoEmpresa::VerificaAtualizacao();
  std::cout << QApplication::applicationDisplayName().toStdString() << ": "
            << empresas->FieldByName("banco").AsString() << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::memoria::ReterMemoriaLiberada();
  // No exception ever crosses the event loop: the application object logs and shows it.
  app::kit::TAplicacao application(argc, argv);
  app::kit::TFSelecionaCertificado::Instalar();
  QApplication::setApplicationDisplayName("Fretix CT-e");
  const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
  app::TAlertaJanelas alerta(smoke);
  app::TShell::DefinirAlerta(&alerta);
  auto& principal = app::TConexaoPrincipal::Instancia();
  auto encerrar = [&](int status) {
    app::TAtualizacaoAPI::Reiniciar();  // a running download is stopped, not left behind
    app::TAtualizacaoAPI::ExecutarNaPrincipal = nullptr;
    app::TAtivacaoEmpresa::ChamaEmitente = nullptr;
    principal.Desconectar();
    app::TShell::DefinirAlerta(nullptr);
    return status;
  };

  try {
    (void)app::TPastaDados::Preparar();
  } catch (const std::exception& e) {
    // Nothing the program writes could be kept: stop before the user works.
    std::cerr << "fretixcte: " << e.what() << '\n';
    (void)app::TShell::Alerta().Alerta(e.what(), app::TTipoAlerta::TAPressioneESC);
    return encerrar(1);
  }

  const auto configuracao = app::TConfiguracaoBanco::LerDoPrograma();
  try {
    principal.ConectarServidor(configuracao);
  } catch (const std::exception& e) {
    std::cerr << "fretixcte: " << e.what() << '\n';
    (void)app::TShell::Alerta().Alerta("Não foi possível Conectar ao Banco de Dados.", app::TTipoAlerta::TAPressioneESC);
    return encerrar(1);
  }
  if (smoke) return encerrar(Verificar(configuracao));

  app::TAtivacaoEmpresa::ChamaEmitente = [] { app::TFEmitente::ChamaEmitente(); };
  app::TFEmitente::ListaCidade = registers::TFuncoesModuloCidade::Lista;
  app::TFEmitente::ListaRegimeTributario = registers::TFuncoesModuloRegime_Tributario::Lista;
  app::TFEmitente::PesquisaCidade = [](app::kit::TDBLookupComboBoxC& combo) {
    (void)registers::TFuncoesModuloCidade::Pesquisa(combo);
  };
  app::TFEmitente::PesquisaRegimeTributario = [](app::kit::TDBLookupComboBoxC& combo) {
    (void)registers::TFuncoesModuloRegime_Tributario::Pesquisa(combo);
  };
  app::TFEmitente::ValidaDocumentoCampo = registers::TFuncoesDocumentos::ValidaDocumentoCampo;
  // The updater's download ends on its worker; what follows runs on the UI thread.
  app::TAtualizacaoAPI::ExecutarNaPrincipal = [&application](std::function<void()> f) {
    QMetaObject::invokeMethod(&application, std::move(f), Qt::QueuedConnection);
  };
  app::TFLogin::TemAtualizacao = [] { return app::TAtualizacaoAPI::TemAtualizacao(); };
  app::TFLogin::ExecutarAtualizador = [] { app::TAtualizacaoAPI::ExecutarAtualizador(); };
  app::forms::TFListaPadrao::ChamaSugestao = [] { app::TFSugestao::ChamaSugestao(); };
  app::TOrdenacaoLista::ChamaListaOrdenacao = [](const std::string& modulo, app::kit::TDBGridC& grid) {
    app::TFListaOrdenacao::ChamaListaOrdenacao(modulo, grid);
  };
  app::TOrdenacaoLista::Instalar();
  // The lists' "Relatório" and the search forms' "Imprimir" appear once the reports register them.
  app::reports::TFuncoesRelatorio::Registrar();
  app::TFPrincipal::Comandos()["DownloadAtualizador1"] = [] { app::TAtualizacaoAPI::DownloadAtualizador(); };
  app::TFPrincipal::Comandos()["Cidade1"] = [] { registers::TFuncoesModuloCidade::ChamaLista(); };
  app::TFPrincipal::Comandos()["ModeloSerie1"] = [] { registers::TFuncoesModuloModelo_Serie::ChamaLista(); };
  app::TFPrincipal::Comandos()["PlanodeContas1"] = [] { registers::TFuncoesModuloPlano_de_Contas::ChamaLista(); };
  registers::TFuncoesModuloPlano_de_Contas::PesquisaBanco = [](app::kit::TDBLookupComboBoxC& combo) {
    return registers::TFuncoesModuloBanco::Pesquisa(combo);
  };
  registers::TFuncoesModuloBanco::PesquisaCidade = [](app::kit::TDBLookupComboBoxC& combo) {
    return registers::TFuncoesModuloCidade::Pesquisa(combo);
  };
  registers::TFuncoesModuloCFOP::ListaPlanoConta = [](app::kit::TDBLookupComboBoxC& combo) {
    registers::TFuncoesModuloPlano_de_Contas::Lista(combo);
  };
  registers::TFuncoesModuloCFOP::PesquisaPlanoConta = [](app::kit::TDBLookupComboBoxC& combo) {
    return registers::TFuncoesModuloPlano_de_Contas::Pesquisa(combo);
  };
  registers::TFuncoesModuloParticipante::PesquisaCidade = [](app::kit::TDBLookupComboBoxC& combo) {
    return registers::TFuncoesModuloCidade::Pesquisa(combo);
  };
  app::TFPrincipal::Comandos()["BtnParticipante"] = [] { registers::TFuncoesModuloParticipante::ChamaLista(); };
  app::TFPrincipal::Comandos()["CFOP1"] = [] { registers::TFuncoesModuloCFOP::ChamaLista(); };
  // Configurações > Fiscais > Reforma Tributária, and the official-table update.
  app::TFPrincipal::Comandos()["RTClassificacao1"] = [] { tax::forms::TFuncoesModuloRT_Classificacao::ChamaLista(); };
  app::TFPrincipal::Comandos()["RTCST1"] = [] { tax::forms::TFuncoesModuloRT_CST::ChamaLista(); };
  app::TFPrincipal::Comandos()["RTAnexo1"] = [] { tax::forms::TFuncoesModuloRT_Anexo::ChamaLista(); };
  app::TFPrincipal::Comandos()["RTCCredPres1"] = [] { tax::forms::TFuncoesModuloRT_CCredPres::ChamaLista(); };
  app::TFPrincipal::Comandos()["RTIndOper1"] = [] { tax::forms::TFuncoesModuloRT_IndOper::ChamaLista(); };
  app::TFPrincipal::Comandos()["RTAliquota1"] = [] { tax::forms::TFuncoesModuloRT_Aliquota::ChamaLista(); };
  app::TFPrincipal::Comandos()["TipoOperacao1"] = [] { tax::forms::TFuncoesModuloTipoOperacao::ChamaLista(); };
  app::TFPrincipal::AtualizarTabelasReforma = &tax::forms::TAtualizacaoTabelasRT::AtualizarTabelasReforma;
  app::TFPrincipal::Comandos()["ParametrosdoSistema1"] = [] { cte::gestao::telas::TFuncoesModuloCTE::ChamaConfiguracao(); };
  // Configurações > Gerar PDF por Participante, with the participant register's list and search.
  app::TFPrincipal::Comandos()["GerarPDFporParticipante1"] = [] {
    cte::gestao::telas::TFExportarCTeParticipante::Executar();
  };
  cte::gestao::telas::TFExportarCTeParticipante::ListaParticipante = [](app::kit::TDBLookupComboBoxC& combo) {
    registers::TFuncoesModuloParticipante::Lista(combo);
  };
  cte::gestao::telas::TFExportarCTeParticipante::PesquisaParticipante = [](app::kit::TDBLookupComboBoxC& combo) {
    return registers::TFuncoesModuloParticipante::Pesquisa(combo);
  };
  // The CT-e service prints with the DACTE printer, opens the store's certificate
  // files with the password asked once per run, and names the issuer's certificate
  // for the official-table update.
  cte::gestao::TDMvxCte::DefinirFabricaDACTE([] { return std::make_unique<print::TZORoCTeDACTeRL>(); });
  cte::gestao::TvxCTe::DefinirSenhaCertificado([] { return app::kit::TFSelecionaCertificado::SenhaDaSessao(); });
  app::TFPrincipal::LerNumeroSerieCertificado = [] {
    return cte::gestao::TFuncoesModuloCTE::LerNumeroSerieCertificado();
  };
  {
    app::TFLogin login;
    if (login.exec() != QDialog::Accepted) return encerrar(login.ServidorInacessivel() ? 1 : 0);
  }
  app::TAtivacaoEmpresa::VerificaAtualizacao();
  app::TFPrincipal janela;
  janela.show();
  return encerrar(application.exec());
}
