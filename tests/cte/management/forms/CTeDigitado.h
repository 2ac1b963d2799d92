#pragma once
// A road CT-e entered through the entry form alone, as the office does it:
// "Novo" of the module, every tab typed or chosen through its controls, rows
// of the sub-record kinds added through the embedded lists' dialogs. The
// issuer, its certificate, a series with one CT-e (the next save numbers
// without asking) and the test's clock are set up; the tests save and build
// what the form stored.

// The document tree before any Qt header: its issuer group is named "emit".
#include "DocumentoBase.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "CadastroCTeTeste.h"
#include "app/forms/TModuloSubRegistro.h"
#include "app/kit/TDBMemoC.h"
#include "app/kit/TDBRadioGroupC.h"
#include "cte/management/forms/TFuncoesFinanceiroCTE.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "cte/management/forms/TGanchosModuloCTE.h"
#include "cte/management/forms/TFuncoesModuloCTE_NF.h"
#include "cte/management/forms/TFuncoesModuloCTE_Outros_Valores.h"
#include "cte/management/forms/TFuncoesModuloOBS_CTe.h"
#include "cte/management/forms/TFuncoesModuloQTD_Carga_CTE.h"
#include "ui_TFCadastroCTE.h"
#include "ui_TFCadastroPadrao.h"

namespace ctedigitado {

namespace t = cte::gestao::telas;
using app::forms::TModuloSubRegistro;
using namespace cadastrocte;
using namespace registrostest;




// A valid access key of an NF-e of the sender.
inline std::string ChaveNFe() {
  return dfe::MontarChaveAcesso(35, vx::TDateTime::Encode(2026, 11, 20), "11111111000191", 1, 3210, 1, 12345678,
                                55);
}

class CTeDigitado : public CadastroCTeTeste {
 protected:
  void SetUp() override {
    CadastroCTeTeste::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The issuer as a carrier's office registers it, with the test certificate's CNPJ.
    conn().ExecuteRaw(
        "update emitente set nomefantasia = 'FRETIX', cep = '03012-000', logradouro = 'RUA DAS CARGAS', numero = "
        "'500', bairro = 'BRAS', telefone = '(11) 3333-4444', inscricaoestadualrg = '110.042.490.114', email = "
        "'fiscal@fretix.example'");
    conn().ExecuteRaw("update participante set inscricaoestadualrg = '110042490114' where codparticipante = " +
                      std::to_string(remetenteSP));
    // The consignee and the shipper with CNPJs of valid check digits: the
    // document's own checks refuse the shared fixture's.
    conn().ExecuteRaw("update participante set cnpjcpf = '22.222.222/0001-91' where codparticipante = " +
                      std::to_string(destinatarioRJ));
    conn().ExecuteRaw("update participante set cnpjcpf = '33.333.333/0001-91' where codparticipante = " +
                      std::to_string(tomadorTO));
    // A plain delete: a truncate would cascade to the issuer, whose last model
    // refers to the series, and the document would have no issuer.
    conn().ExecuteRaw("delete from modeloserie");
    serie = Id("insert into modeloserie (modelo, serie) values ('57', '1') returning codmodeloserie");
    // The series already has a CT-e, so the first save takes the next number without asking.
    (void)Id("insert into cte (codmodeloserie, numerocte, codcfop) values (" + std::to_string(serie) + ", 41, " +
             std::to_string(codCfop) + ") returning codcte");
    Configurar("ultcodmodeloseriecte = '" + std::to_string(serie) + "', rntrc = '12345678', caminhoxml = '" +
               (programa.pasta() / "xml").string() +
               "', ufambiente = 'SP', tipoambiente = 'Homologação', tipodanfe = 'Retrato', formaemissao = 'Normal'");
    ctetest::InstalarCertificadoTeste(programa.pasta() / "certs");
    app::TRelogio::Fixar(vx::TDateTime::Encode(2026, 12, 1, 9, 30, 0));
    for (TModuloSubRegistro* m : Subregistros()) m->aoCriarJanela = [this](QWidget& w) { Dialogo(w); };
    // The module's edit form, as the program composes it.
    t::TGanchosModuloCTE::CriarCadastro = [](app::forms::TModuloRegistro& m, const std::string& modelo) {
      return std::unique_ptr<app::forms::TFCadastroRegistro>(std::make_unique<t::TFCadastroCTE>(m, modelo));
    };
  }
  void TearDown() override {
    for (TModuloSubRegistro* m : Subregistros()) {
      m->LiberaLista();
      m->aoCriarJanela = nullptr;
    }
    t::TFuncoesModuloCTE::aoCriarJanela = nullptr;
    t::TFuncoesModuloCTE::Registro().aoCriarJanela = nullptr;
    t::TGanchosModuloCTE::CriarCadastro = nullptr;
    cte::gestao::TvxCTe::DefinirSenhaCertificado(nullptr);
    app::TRelogio::Liberar();
    CadastroCTeTeste::TearDown();
  }
  static std::vector<TModuloSubRegistro*> Subregistros() {
    return {&t::TFuncoesModuloCTE_NF::CriarDM(), &t::TFuncoesModuloCTE_Outros_Valores::CriarDM(),
            &t::TFuncoesModuloQTD_Carga_CTE::CriarDM(), &t::TFuncoesModuloOBS_CTe::CriarDM()};
  }
  // Sub-record dialogs take the queued fillings in order, then Confirmar.
  void Dialogo(QWidget& w) {
    auto* d = qobject_cast<QDialog*>(&w);
    if (d == nullptr || preencher.empty()) return;
    auto acao = std::move(preencher.front());
    preencher.pop_front();
    QTimer::singleShot(0, d, [d, acao] {
      acao(*d);
      Filho<QPushButton>(*d, "BtnConfirmar").click();
      if (d->isVisible()) d->done(QDialog::Rejected);
    });
  }
  // A new row through the list the tab embeds.
  void NovaLinha(TModuloSubRegistro& m, std::function<void(QWidget&)> acao) {
    ASSERT_NE(m.Lista(), nullptr);
    preencher.push_back(std::move(acao));
    m.Lista()->BtnNovo->click();
    EXPECT_TRUE(preencher.empty());
  }
  // An item the combo must offer.
  static void Item(QComboBox& combo, const QString& texto) {
    ASSERT_GE(combo.findText(texto), 0) << combo.objectName().toStdString() << ": " << texto.toStdString();
    EscolherItem(combo, texto);
  }
  static void Escolher(app::kit::TDBLookupComboBoxC& combo, int chave) {
    Focar(combo);
    int i = combo.count() - 1;
    while (i >= 0 && combo.itemData(i).toLongLong() != chave) --i;
    ASSERT_GE(i, 0) << combo.objectName().toStdString();
    combo.setCurrentIndex(i);
    emit combo.activated(i);
  }
  // Every tab of the form filled as a user does.
  void Preencher(t::TFCadastroCTE& form) {
    PreencherCabecalhoEPartes(form);
    PreencherValores(form);
    PreencherCargaEDocumentos(form);
    FotografarAbas(form, "cte57_digitado");
  }
  // Header and parties (the sender is the taker, in SP).
  void PreencherCabecalhoEPartes(t::TFCadastroCTE& form) {
    auto& p = form.painel();
    // Header.
    Escolher(*p.dblCidadeInicio, codSP);
    Escolher(*p.dblCidadeFim, codRJ);
    Item(*p.dbcTipoServico, "Normal");
    Escolher(*p.dblCFOP, codCfop);
    Item(*p.dbcIndicadorPagamento, "A Pagar");
    // Parties.
    p.pcPrincipal->setCurrentWidget(p.tabEnvolvidos);
    p.pcEnvolvidos->setCurrentWidget(p.tabRemetenteDestinatario);
    Item(*p.dbcTipoRemetente, "Com Remetente");
    Escolher(*p.dblRemetente, remetenteSP);
    Item(*p.dbcTipoDestinatario, "Com Destinatário");
    Escolher(*p.dblDestinatario, destinatarioRJ);
    Item(*p.dbcTipoTomador, "Remetente");
    p.pcEnvolvidos->setCurrentWidget(p.tabExpeditorRecebedor);
    Item(*p.dbcTipoExpeditor, "Com Expeditor");
    Escolher(*p.dblExpeditor, tomadorTO);
  }
  // Services and taxes: CST 00, "Valor CTE" 1500 and a toll.
  void PreencherValores(t::TFCadastroCTE& form) {
    auto& p = form.painel();
    p.pcPrincipal->setCurrentWidget(p.tabServicosImpostos);
    Item(*p.dbcTipoCST, "00 - Tributação Normal ICMS");
    Digitar(*p.DBEditC11, "1500");
    Focar(*p.edValorReceber);
    NovaLinha(t::TFuncoesModuloCTE_Outros_Valores::CriarDM(), [](QWidget& d) {
      Digitar(Filho<QLineEdit>(d, "edDescricao"), "PEDAGIO");
      Digitar(Filho<QLineEdit>(d, "edValorTotal"), "35,5");
    });
  }
  // Cargo, its NF-e and the remarks.
  void PreencherCargaEDocumentos(t::TFCadastroCTE& form) {
    auto& p = form.painel();
    // Cargo.
    p.pcPrincipal->setCurrentWidget(p.tabCTeNormal);
    p.pcCTENormal->setCurrentWidget(p.tabInfoCarga);
    Digitar(*p.edValorCarga, "25000,5");
    Digitar(*p.edProdutoPredominante, "PECAS AUTOMOTIVAS");
    // Money reads as the grids show it once left.
    EXPECT_EQ(p.edValorCarga->text().toStdString(), "25.000,50");
    Digitar(*p.edOutrasCaracteristicas, "CAIXAS");
    NovaLinha(t::TFuncoesModuloQTD_Carga_CTE::CriarDM(), [](QWidget& d) {
      EscolherItem(Filho<QComboBox>(d, "cbUnidade"), "KG");
      Digitar(Filho<QLineEdit>(d, "edTipoMedida"), "PESO BRUTO");
      Digitar(Filho<QLineEdit>(d, "edQuantidade"), "500");
    });
    // Documents.
    p.pcCTENormal->setCurrentWidget(p.tabDocumentos);
    for (auto* r : p.rgTipoDocumentos->findChildren<QRadioButton*>())
      if (r->text() == "NF-e") r->click();
    // Every field the NF-e dialog requires, not the key alone.
    NovaLinha(t::TFuncoesModuloCTE_NF::CriarDM(), [](QWidget& d) {
      Digitar(Filho<QLineEdit>(d, "edModelo"), "55");
      Digitar(Filho<QLineEdit>(d, "edSerie"), "1");
      Digitar(Filho<QLineEdit>(d, "edNumero"), "3210");
      Digitar(Filho<QLineEdit>(d, "edDataEmissao"), "20112026");
      Digitar(Filho<QLineEdit>(d, "edValorTotal"), "25000,5");
      Digitar(Filho<QLineEdit>(d, "edChaveAcesso"), QString::fromStdString(ChaveNFe()));
    });
    // Remarks.
    p.pcPrincipal->setCurrentWidget(p.tabOutros);
    p.pcOutros->setCurrentWidget(p.tabObsGerais);
    Focar(*p.mmObservacoesGerais);
    QTest::keyClicks(p.mmObservacoesGerais, "ENTREGAR NO PERIODO DA MANHA");
    p.pcOutros->setCurrentWidget(p.tabObsContribuinte);
    NovaLinha(t::TFuncoesModuloOBS_CTe::CriarDM(), [](QWidget& d) {
      Digitar(Filho<QLineEdit>(d, "edCampo"), "PEDIDO");
      Focar(Filho<QPlainTextEdit>(d, "mmTexto"));
      QTest::keyClicks(&Filho<QPlainTextEdit>(d, "mmTexto"), "PEDIDO 4471 DO CLIENTE");
    });
  }
  int serie = 0;
  std::deque<std::function<void(QWidget&)>> preencher;
};

}  // namespace ctedigitado
