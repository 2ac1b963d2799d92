// The composition: the one place that names every module. It hands each window
// of the application base what it takes from the feature modules (hooks,
// commands), so that the program and the end-to-end tests start the same
// program.
// Linking the reports brings the layout layer's switch-off of Qt's keyword macros;
// the kit's headers included here still use them.
#include "app/reports/PalavrasQt.h"
#include "composicao/TComposicao.h"

#include <QApplication>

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
#include "cte/management/core/TArquivoConfigCTe.h"
#include "cte/management/core/TDMvxCte.h"
#include "cte/management/forms/TCartasCorrecaoCTe.h"
#include "cte/management/forms/TFCadastroCTE.h"
#include "cte/management/forms/TFExportarCTeParticipante.h"
#include "cte/management/forms/TFuncoesBoletoCTE.h"
#include "cte/management/forms/TFuncoesModuloCET_Doc_Anterior.h"
#include "cte/management/forms/TFuncoesFinanceiroCTE.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "cte/management/forms/TGanchosModuloCTE.h"
#include "cte/management/forms/TSubstituicaoCTe.h"
#include "cte/management/core/TFuncoesModuloCTE.h"
#include "cte/management/core/TvxCTe.h"
#include "platform/crypto/TokenStore.h"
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


namespace app {

void TComposicao::LigarModulos(QApplication& aplicacao) {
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
  app::TAtualizacaoAPI::ExecutarNaPrincipal = [&aplicacao](std::function<void()> f) {
    QMetaObject::invokeMethod(&aplicacao, std::move(f), Qt::QueuedConnection);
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
  // The previous documents of a CT-e name their issuer among the participants.
  cte::gestao::telas::TFuncoesModuloCET_Doc_Anterior::ListaParticipante = [](app::kit::TDBLookupComboBoxC& combo) {
    registers::TFuncoesModuloParticipante::Lista(combo);
  };
  cte::gestao::telas::TFuncoesModuloCET_Doc_Anterior::PesquisaParticipante = [](app::kit::TDBLookupComboBoxC& combo) {
    return registers::TFuncoesModuloParticipante::Pesquisa(combo);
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
  app::TFPrincipal::Comandos()["BtnCTe"] = [] { cte::gestao::telas::TFuncoesModuloCTE::ChamaLista(); };
  app::TFPrincipal::Comandos()["ParametrosdoSistema1"] = [] { cte::gestao::telas::TFuncoesModuloCTE::ChamaConfiguracao(); };
  // The CT-e list's correction letters and its substitution and complement CT-e.
  {
    using cte::gestao::telas::TGanchosModuloCTE;
    using cte::gestao::telas::TSubstituicaoCTe;
    TGanchosModuloCTE::CartaCorrecao = [](platform::dataset::DataSet* lista) {
      cte::gestao::telas::TCartasCorrecaoCTe::ChamaListaCCe(lista->FieldByName("codcte").AsInteger());
    };
    TGanchosModuloCTE::GerarCTeSubstituicao = [](const std::string& modelo, platform::dataset::DataSet* lista) {
      TSubstituicaoCTe::GerarCTeSubstitutoComplementar(modelo, lista, true);
    };
    TGanchosModuloCTE::GerarCTeComplemento = [](const std::string& modelo, platform::dataset::DataSet* lista) {
      TSubstituicaoCTe::GerarCTeSubstitutoComplementar(modelo, lista, false);
    };
  }
  // The entry form's XML imports: the previous carrier's CT-e and NF-e files.
  cte::gestao::telas::TFCadastroCTE::ImportarCTeAnterior = [](cte::gestao::telas::TFCadastroCTE& f) {
    cte::gestao::telas::TImportacaoXmlCTe::ImportarCTeAnterior(
        f.CodigoCTe(),
        [&f](const cte::gestao::telas::TDadosCTeAnterior& d) { f.AplicarCTeAnterior(d); });
  };
  cte::gestao::telas::TFCadastroCTE::ImportarXMLNFe = [](long long codcte) {
    return cte::gestao::telas::TImportacaoXmlCTe::ImportarXMLNFe(static_cast<int32_t>(codcte));
  };
  cte::gestao::telas::TGanchosModuloCTE::CriarCadastro = [](app::forms::TModuloRegistro& modulo,
                                                            const std::string& modelo) {
    return std::unique_ptr<app::forms::TFCadastroRegistro>(
        std::make_unique<cte::gestao::telas::TFCadastroCTE>(modulo, modelo));
  };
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
  // Smart cards and tokens: the modules this workstation names in configcte.ini
  // (read at each look-up), and a PIN the token refused is not offered again.
  platform::crypto::SetTokenModulesSource([] { return cte::gestao::TArquivoConfigCTe::LerModulosPKCS11(); });
  platform::crypto::SetPinRefusedHook([] { app::kit::TFSelecionaCertificado::EsquecerSenha(); });
  app::TFPrincipal::LerNumeroSerieCertificado = [] {
    return cte::gestao::TFuncoesModuloCTE::LerNumeroSerieCertificado();
  };
  // Saving a CT-e records its receivable instalments or its cash-book entry.
  cte::gestao::telas::TGanchosModuloCTE::GerarFinanceiroCTe = &cte::gestao::telas::TFuncoesFinanceiroCTE::GerarFinanceiroCTe;
  cte::gestao::telas::TGanchosModuloCTE::CTeCancelado = &cte::gestao::telas::TFuncoesFinanceiroCTE::CTeCancelado;
  // The CT-e list's "Boleto" menu: a boleto of the CT-e, its remittance file, the boleto list.
  {
    using cte::gestao::telas::TFuncoesBoletoCTE;
    using cte::gestao::telas::TGanchosModuloCTE;
    auto codcte = [](platform::dataset::DataSet* lista) {
      return static_cast<int32_t>(lista->FieldByName("codcte").AsInteger());
    };
    TGanchosModuloCTE::GerarBoleto = [codcte](platform::dataset::DataSet* lista) {
      if (lista && lista->RecordCount() > 0) (void)TFuncoesBoletoCTE::GerarBoleto(codcte(lista));
    };
    TGanchosModuloCTE::GerarRemessa = [codcte](platform::dataset::DataSet* lista) {
      if (lista && lista->RecordCount() > 0) TFuncoesBoletoCTE::GerarArquivoRemessa(codcte(lista));
    };
    TGanchosModuloCTE::ListaBoletos = [](platform::dataset::DataSet*) { TFuncoesBoletoCTE::ChamaListaBoleto(); };
  }
}

}  // namespace app
