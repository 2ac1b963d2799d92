// The CT-e entry form laid out by model and driven as a user does: tabs,
// pick lists and required fields of each model, the party, CST and chartering
// rules, the locked substitution, the totals run on leaving a value, and the
// sub-record lists embedded and released by tab. Every tab of both models is
// saved as a PNG.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QTabWidget>
#include <functional>
#include <set>

#include "CadastroCTeTeste.h"
#include "app/forms/TModuloSubRegistro.h"
#include "app/forms/TVerificaFormulario.h"
#include "app/kit/IControleDados.h"
#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "cte/management/forms/TFuncoesModuloCTE_Outros_Valores.h"
#include "ui_TFCadastroCTE.h"
#include "ui_TFCadastroPadrao.h"

namespace {

using app::kit::IControleDados;
using cte::gestao::telas::TFCadastroCTE;
using namespace cadastrocte;
using namespace registrostest;

// Hidden tabs still count in a QTabWidget, so each index is asked whether it shows. Captions come
// out in bar order, which means the exact vector comparisons in the tests fail on a moved tab as
// well as on a missing or extra one.
std::vector<std::string> AbasVisiveis(const QTabWidget& t) {
  std::vector<std::string> r;
  for (int i = 0; i < t.count(); ++i)
    if (t.isTabVisible(i)) r.push_back(t.tabText(i).toStdString());
  return r;
}

// The captions of the required controls that show nothing.
std::set<std::string> FaltandoObrigatorios(TFCadastroCTE& f) {
  // Controls that share a caption collapse into one entry, so the result says which captions are
  // still missing, not how many controls. "Participante" can therefore stand once for several
  // empty lookups.
  std::set<std::string> r;
  // findChildren goes down through every level, pages that are not current included, so no tab has
  // to be opened first. The cast yields null for plain widgets, and that test comes before the
  // calls on c.
  for (QWidget* w : f.findChildren<QWidget*>())
    if (auto* c = dynamic_cast<IControleDados*>(w); c != nullptr && c->Obrigatorio() && c->Vazio())
      r.insert(c->Rotulo().toStdString());
  return r;
}

// Adds nothing to the shared fixture; it gives these tests their suite name.
class CadastroCTe : public CadastroCTeTeste {};

TEST_F(CadastroCTe, Modelo57LayoutEAbas) {
  // The switch is set before the form is opened, because the layout is checked right after
  // opening. The model 67 test leaves this call out and expects the same panel and operation type
  // hidden.
  Reforma(true);
  auto& f = Abrir(Cte("rntrc, codremetente, coddestinatario", "'12345678', " + std::to_string(remetenteSP) + ", " +
                                                                  std::to_string(destinatarioRJ)),
                  "57");
  auto& p = f.painel();
  EXPECT_EQ(f.windowTitle(), "Cadastro CTE");
  EXPECT_EQ(AbasVisiveis(*p.pcPrincipal),
            (std::vector<std::string>{"Envolvidos", "Serviços e Impostos", "CT-e Normal", "Outros", "CTE Anterior"}));
  EXPECT_EQ(AbasVisiveis(*p.pcEnvolvidos),
            (std::vector<std::string>{"Remetente / Destinatário", "Expeditor / Recebedor"}));
  EXPECT_EQ(AbasVisiveis(*p.pcCTENormal), (std::vector<std::string>{"Info. da Carga", "Documentos"}));
  EXPECT_EQ(p.pcCTENormal->currentWidget(), p.tabInfoCarga);
  EXPECT_EQ(ItensDe(*p.dbcTipoModal), (std::vector<std::string>{"Rodoviário", "Aéreo", "Aquaviário", "Ferroviário",
                                                                 "Dutoviário", "Multimodal"}));
  EXPECT_EQ(p.dbcTipoModal->currentText(), "Rodoviário");
  EXPECT_EQ(p.dbcTipoServico->count(), 5);
  EXPECT_EQ(p.dbcTipoServico->currentText(), "Normal");
  EXPECT_TRUE(p.pn57->isVisible());
  EXPECT_FALSE(p.pn67->isVisible());
  // isVisible() is false for any widget on a page that is not current, whatever the layout
  // decided. isHidden() looks at the widget's own flag alone, so boxes on other tabs can be
  // checked without opening them.
  EXPECT_TRUE(p.gbTributosFederais->isHidden());
  EXPECT_FALSE(p.gbReforma->isHidden());
  EXPECT_FALSE(p.caixaTipoOperacao->isHidden());
  EXPECT_TRUE(p.edtOutrosValores->isEnabled());
  EXPECT_TRUE(p.edXCaracAd->isHidden());
  EXPECT_FALSE(f.ui().BtnPrimeiro->isVisible());
  EXPECT_TRUE(p.dbcTipoTomador->isEnabled());
  // The parties chosen show their details; the read-only columns stay read-only.
  EXPECT_EQ(p.edCidadeRemetente->text(), "São Paulo - SP");
  EXPECT_EQ(p.edCnpjDestinatario->text(), "22.222.222/0001-72");
  // Enabled and read-only are separate states: this edit was found enabled above and still takes
  // no typing. Its amount comes from the component rows, as ComponentesSomadosNosTotais shows.
  EXPECT_TRUE(p.edtOutrosValores->isReadOnly());
  EXPECT_TRUE(p.edTotalIbs->isReadOnly());
  FotografarAbas(f, "cte57");
}

TEST_F(CadastroCTe, Modelo67LayoutEAbas) {
  auto& f = Abrir(Cte("tipotomador, codtomador", "'Outros', " + std::to_string(tomadorTO)), "67");
  auto& p = f.painel();
  EXPECT_EQ(AbasVisiveis(*p.pcPrincipal), (std::vector<std::string>{"Envolvidos", "Serviços e Impostos",
                                                                    "CT-e Normal", "Outros", "CTE Anterior",
                                                                    "Percurso"}));
  EXPECT_EQ(AbasVisiveis(*p.pcEnvolvidos), (std::vector<std::string>{"Remetente / Destinatário"}));
  EXPECT_EQ(AbasVisiveis(*p.pcCTENormal), (std::vector<std::string>{"Informações do Servico Prestado",
                                                                    "Documentos referenciados", "Seguro da Carga"}));
  EXPECT_EQ(p.pcCTENormal->currentWidget(), p.tabServicoPrestado);
  for (QGroupBox* g : {p.gbRemetente, p.gbDestinatario, p.gbExpeditor, p.gbRecebedor}) EXPECT_TRUE(g->isHidden());
  EXPECT_FALSE(p.gbTomador->isHidden());
  // The taker alone, its type fixed to what is stored, its participant required.
  EXPECT_FALSE(p.dbcTipoTomador->isEnabled());
  EXPECT_EQ(p.dbcTipoTomador->currentText(), "Outros");
  EXPECT_TRUE(p.dblTomador->Obrigatorio());
  EXPECT_EQ(p.edCidadeTomador->text(), "Palmas - TO");
  // A new CT-e OS keeps the column's "Normal", none of its three services.
  EXPECT_EQ(ItensDe(*p.dbcTipoServico),
            (std::vector<std::string>{"Transporte de Pessoas", "Transporte de Valores", "Excesso de Bagagem"}));
  // Index -1 is an empty choice: the stored text is not among the three items, and opening the
  // form must leave the column as it was. This is also why "Tipo Serviço" is among the missing
  // captions of model 67 in ObrigatoriosPorModelo.
  EXPECT_EQ(p.dbcTipoServico->currentIndex(), -1);
  EXPECT_EQ(Valor("tiposervico"), "Normal");
  EXPECT_EQ(p.dbcTipoModal->count(), 4);
  EXPECT_FALSE(p.pn57->isVisible());
  EXPECT_TRUE(p.pn67->isVisible());
  EXPECT_FALSE(p.gbTributosFederais->isHidden());
  EXPECT_FALSE(p.edtOutrosValores->isEnabled());
  EXPECT_FALSE(p.edValorTotal->isEnabled());
  EXPECT_FALSE(p.edXCaracAd->isHidden());
  // Reform switch off: no reform panel, no operation type to give.
  EXPECT_TRUE(p.gbReforma->isHidden());
  EXPECT_TRUE(p.caixaTipoOperacao->isHidden());
  EXPECT_FALSE(p.dblTipoOperacaoCTe->Obrigatorio());
  FotografarAbas(f, "cte67");
}

// The same rule is checked from two sides: the controls are asked directly, which gives the full
// set of missing captions, and then the form's own verification is run, which must stop at one of
// them.
TEST_F(CadastroCTe, ObrigatoriosPorModelo) {
  struct Caso {
    const char* modelo;
    std::set<std::string> faltando;
  };
  const Caso casos[] = {
      {"57",
       {"Cidade Início Prestação", "Cidade Término Prestação", "RNTRC", "Indicador de Pagamento", "Valor CTE",
        "Valor a Receber", "Valor da Carga", "Produto Predominante", "Participante"}},
      {"67",
       {"Cidade Início Prestação", "Cidade Término Prestação", "Tipo Serviço", "Valor CTE", "Valor a Receber",
        "Descrição do Serviço prestado", "Participante"}},
  };
  for (const auto& c : casos) {
    auto& f = Abrir(Cte(), c.modelo);
    EXPECT_EQ(FaltandoObrigatorios(f), c.faltando) << c.modelo;
    programa.alerta.Limpar();
    // Five or more fields are empty here, yet one message is expected. The test does not fix which
    // field is named, just that its caption belongs to the case's set, so a change of checking
    // order does not break it.
    EXPECT_FALSE(app::forms::TVerificaFormulario::VerificaCamposObrigatorios(f));
    ASSERT_EQ(programa.alerta.Mensagens().size(), 1u);
    const std::string m = programa.alerta.Mensagens().back();
    // The caption is whatever stands before the suffix: a message beginning "RNTRC Não Informado"
    // gives "RNTRC". The assertion that follows matters because substr with npos would return the
    // whole message and hide the real cause of the failure.
    const auto fim = m.find(" Não Informado");
    ASSERT_NE(fim, std::string::npos) << m;
    EXPECT_EQ(c.faltando.count(m.substr(0, fim)), 1u) << m;
    // The form is closed and then destroyed before the next model opens its own. The reference f
    // dangles after the reset, so nothing may use it from there on.
    f.done(0);
    form.reset();
  }
}

TEST_F(CadastroCTe, RegrasDosTiposDeParte) {
  auto& f = Abrir(Cte("codremetente, coddestinatario, codtomador, codexpeditor, codrecebedor",
                      std::to_string(remetenteSP) + ", " + std::to_string(destinatarioRJ) + ", " +
                          std::to_string(tomadorTO) + ", null, null"),
                  "57");
  auto& p = f.painel();
  // One row for each party: the combo that picks the kind, the lookup it governs and the column
  // behind the lookup. The text in com calls for a participant, the one in sem rules it out.
  struct Caso {
    app::kit::TDBComboBoxC* tipo;
    app::kit::TDBLookupComboBoxC* parte;
    const char* campo;
    const char* sem;
    const char* com;
  };
  const Caso casos[] = {
      {p.dbcTipoRemetente, p.dblRemetente, "codremetente", "Serviço Vinculado a Multimodal", "Com Remetente"},
      {p.dbcTipoDestinatario, p.dblDestinatario, "coddestinatario", "Redespacho Intermediário", "Com Destinatário"},
      {p.dbcTipoTomador, p.dblTomador, "codtomador", "Expeditor", "Outros"},
      {p.dbcTipoExpeditor, p.dblExpeditor, "codexpeditor", "Sem Expeditor", "Com Expeditor"},
      {p.dbcTipoRecebedor, p.dblRecebedor, "codrecebedor", "Sem Recebedor", "Com Recebedor"},
  };
  // The kind with a participant goes first, so that a value is really stored when the kind without
  // one is chosen. Otherwise the null check would pass on a column that had been empty all along,
  // as the sender's counterpart for expeditor and recebedor is here.
  for (const auto& c : casos) {
    EscolherItem(*c.tipo, c.com);
    EXPECT_TRUE(c.parte->isEnabled()) << c.campo;
    EXPECT_TRUE(c.parte->Obrigatorio()) << c.campo;
    // Qt emits activated for a choice made by the user, not for one set from code, so the test
    // emits it itself to run what the form does when a participant is picked.
    c.parte->SetKeyValue(remetenteSP);
    emit c.parte->activated(c.parte->currentIndex());
    EXPECT_EQ(Numero(c.campo), remetenteSP) << c.campo;
    EscolherItem(*c.tipo, c.sem);
    EXPECT_TRUE(Nulo(c.campo)) << c.campo;
    EXPECT_FALSE(c.parte->isEnabled()) << c.campo;
    EXPECT_FALSE(c.parte->Obrigatorio()) << c.campo;
  }
  // Choosing again the type with a party makes the lookup required again.
  EscolherItem(*p.dbcTipoRemetente, "Com Remetente");
  EXPECT_TRUE(p.dblRemetente->isEnabled());
  EXPECT_TRUE(p.dblRemetente->Obrigatorio());
  // The details follow the last choice.
  EscolherItem(*p.dbcTipoRecebedor, "Com Recebedor");
  // Two participants are chosen in a row and the checks expect the second one's city and CNPJ.
  // Details left over from the first choice would show up here.
  for (int parte : {destinatarioRJ, tomadorTO}) {
    p.dblRecebedor->SetKeyValue(parte);
    emit p.dblRecebedor->activated(p.dblRecebedor->currentIndex());
  }
  EXPECT_EQ(p.edCidadeRecebedor->text(), "Palmas - TO");
  EXPECT_EQ(p.edCnpjRecebedor->text(), "33.333.333/0001-53");
  EXPECT_EQ(Numero("codrecebedor"), tomadorTO);
}

TEST_F(CadastroCTe, SaidaDoCst) {
  // The default rate differs from the 12 stored in the cases, so the result tells whether the
  // default was applied or the stored rate was kept.
  Configurar("aliquotaicmspadra = 17");
  // guardado is the CST the record starts with and escolhido the one in the field when the combo
  // is left; equal texts mean it was left without a change. editar selects edit or browse mode,
  // and naAba whether the tab holding the ICMS fields is current. An empty foco means the focus is
  // not checked.
  struct Caso {
    const char* nome;
    const char* guardado;
    const char* escolhido;
    bool editar;
    bool naAba;
    // reducao, base, aliquota, valor, credito afterwards
    double valores[5];
    bool reducaoHabilitada, baseHabilitada;
    const char* foco;
  };
  // Each case starts from total 1000, reduction 10, base 900, rate 12, value 108 and credit 5.
  // Keeping CST 20 moves the rate to 17 and leaves the base, so the value becomes 900 x 17% = 153.
  // Changing to CST 00 drops the reduction and credit, takes the base from the total and gives
  // 1000 x 17% = 170. CST 40 ends with all five at 0.
  const Caso casos[] = {
      {"00 to 40 zeroes and locks", "00 - Tributação Normal ICMS", "40 - ICMS Isenção", true, true, {0, 0, 0, 0, 0},
       false, false, ""},
      // The typed reduction and credit stay; the default rate comes, and the value shown follows it.
      {"unchanged 20 keeps the typed values", "20 - Tributação Com BC Reduzida do ICMS",
       "20 - Tributação Com BC Reduzida do ICMS", true, true, {10, 900, 17, 153, 5}, true, true, "edReducao"},
      // Zeroed, then base and value computed at the default rate at once.
      {"changed to 00 zeroes, default rate", "20 - Tributação Com BC Reduzida do ICMS", "00 - Tributação Normal ICMS",
       true, true, {0, 1000, 17, 170, 0}, false, true, "dbBaseICMS"},
      // The fields stay as the CT-e's CST 00 left them when it opened.
      {"another tab changes nothing", "00 - Tributação Normal ICMS", "40 - ICMS Isenção", true, false,
       {10, 900, 12, 108, 5}, false, true, ""},
      {"browsing changes nothing", "00 - Tributação Normal ICMS", "00 - Tributação Normal ICMS", false, true,
       {10, 900, 12, 108, 5}, true, true, ""},
  };
  for (const auto& c : casos) {
    auto& f = Abrir(Cte("valortotal, reducao, baseicms, aliquotaicms, valoricms, creditopresumido",
                        "1000, 10, 900, 12, 108, 5"),
                    "57", c.editar);
    // The stored CST is written past the form, straight to the database, and without a where
    // clause it reaches each cte row. It has to precede the call to Tab, which is given the same
    // CT-e in the case's mode.
    conn().ExecuteRaw("update cte set cst = '" + std::string(c.guardado) + "'");
    Tab(static_cast<int>(modulo->Tab().FieldByName("codcte").AsInteger()), c.editar);
    auto& p = f.painel();
    // The current tab decides the outcome: the case that leaves "Envolvidos" in front expects the
    // exit to leave all five values alone, although the CST in the field has changed.
    p.pcPrincipal->setCurrentWidget(c.naAba ? p.tabServicosImpostos : p.tabEnvolvidos);
    // The field is set from code instead of through the combo, so the combo is told to read it
    // before the exit runs. A browsed record is not written to, which is why this depends on the
    // mode.
    if (c.editar) modulo->Tab().FieldByName("cst").SetValue(db::Value(std::string(c.escolhido)));
    p.dbcTipoCST->LerDoCampo();
    // The exit handler is called directly, so the case does not depend on where the focus happens
    // to be beforehand.
    f.dbcTipoCSTExit();
    const char* campos[] = {"reducao", "baseicms", "aliquotaicms", "valoricms", "creditopresumido"};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(Numero(campos[i]), c.valores[i]) << c.nome << " " << campos[i];
    EXPECT_EQ(p.edReducao->isEnabled(), c.reducaoHabilitada) << c.nome;
    EXPECT_EQ(p.dbBaseICMS->isEnabled(), c.baseHabilitada) << c.nome;
    if (*c.foco) {
      // Pending events are run first so that a focus change still queued has taken effect.
      // focusWidget() can be null, in which case an empty name is compared and the check fails
      // with a readable message.
      QApplication::processEvents();
      EXPECT_EQ(QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName().toStdString() : "",
                c.foco)
          << c.nome;
    }
    // Leaving the combo must not switch modes: a browsed record stays out of editing, and one
    // being edited is not posted.
    EXPECT_EQ(modulo->Tab().Editing(), c.editar) << c.nome;
    f.done(0);
    form.reset();
  }
}

TEST_F(CadastroCTe, FretamentoEDataDaViagem) {
  auto& f = Abrir(Cte("tipotomador, tiposervico, tpfretamento, dhviagem",
                      "'Outros', 'Transporte de Pessoas', 'Eventual', '2026-12-20 08:00'"),
                  "67");
  auto& p = f.painel();
  EXPECT_TRUE(p.dbcTipoFretamento->isEnabled());
  EXPECT_TRUE(p.dbcTipoFretamento->Obrigatorio());
  EXPECT_TRUE(p.edDhViagem->isEnabled());
  // Choosing the value already stored has to make the trip date required and must keep the date
  // that came with the record.
  EscolherItem(*p.dbcTipoFretamento, "Eventual");
  EXPECT_TRUE(p.edDhViagem->Obrigatorio());
  EXPECT_FALSE(Nulo("dhviagem"));
  // Any other chartering has no trip date of its own here: "Contínuo" lifts the requirement and
  // also empties the column, so the date given for "Eventual" is not saved along with it.
  EscolherItem(*p.dbcTipoFretamento, "Contínuo");
  EXPECT_FALSE(p.edDhViagem->Obrigatorio());
  EXPECT_TRUE(Nulo("dhviagem"));
  f.done(0);
  form.reset();
  // Another service leaves chartering closed.
  auto& g = Abrir(Cte("tipotomador, tiposervico", "'Outros', 'Transporte de Valores'"), "67");
  EXPECT_FALSE(g.painel().dbcTipoFretamento->isEnabled());
  EXPECT_FALSE(g.painel().dbcTipoFretamento->Obrigatorio());
}

// "Transporte de Pessoas" chosen and saved at once (F9 in the combo, never
// left): the save still asks for the chartering and stores nothing without it.
TEST_F(CadastroCTe, FretamentoPedidoAoGravarSemSairDoServico) {
  auto& f = Abrir(Cte("tipotomador, tiposervico", "'Outros', 'Transporte de Valores'"), "67");
  auto& p = f.painel();
  EscolherItem(*p.dbcTipoServico, "Transporte de Pessoas");
  // Picking the item does not by itself open the chartering. Without this precondition the test
  // could pass even if the save did no checking of its own.
  ASSERT_FALSE(p.dbcTipoFretamento->Obrigatorio());
  programa.alerta.Limpar();
  // The key goes to the combo itself, so no other control takes the focus before the save starts.
  QTest::keyClick(p.dbcTipoServico, Qt::Key_F9);
  EXPECT_TRUE(p.dbcTipoFretamento->isEnabled());
  EXPECT_TRUE(p.dbcTipoFretamento->Obrigatorio());
  EXPECT_EQ(FaltandoObrigatorios(f).count("Tipo Fretamento"), 1u);
  EXPECT_EQ(programa.alerta.Mensagens().size(), 1u) << "a field not informed";
  // The row was already inserted by Cte, so its existence proves nothing. Its number does: it is
  // still 0 here, while a completed save leaves a number above 0, as
  // BaseICMSRecalculadaAoGravarEmQualquerOrdem checks.
  EXPECT_EQ(conn().ExecuteRaw("select numerocte from cte where codcte = " +
                              std::to_string(modulo->Tab().FieldByName("codcte").AsInteger()))
                .field(0, 0)
                .AsInt32(),
            0);
}

TEST_F(CadastroCTe, SubstituicaoTravada) {
  const int original = Cte("numerocte", "17");
  conn().ExecuteRaw("update cte set numerocte = 17, datahoraemissao = '2026-11-05 14:30' where codcte = " +
                    std::to_string(original));
  // The access key shown on the substitution tab is held in xmlcte and not in cte, so the original
  // needs a row in both tables.
  conn().ExecuteRaw("insert into xmlcte (codcte, status, chaveacesso) values (" + std::to_string(original) +
                    ", 'Transmitida', '35261111222333000181570010000000171000000170')");
  // The new CT-e points to the original through codctesubistituido. It also carries a sender of
  // its own, so that the later check can tell whether locking the controls lost the party.
  auto& f = Abrir(Cte("finalidade, codctesubistituido, codremetente",
                      "'Substituição', " + std::to_string(original) + ", " + std::to_string(remetenteSP)),
                  "57");
  auto& p = f.painel();
  EXPECT_TRUE(p.pcPrincipal->isTabVisible(p.pcPrincipal->indexOf(p.tabCteSubstituido)));
  EXPECT_EQ(p.edSubNumero->text(), "17");
  // The date is shown without its time: 2026-11-05 14:30 appears as 05/11/2026.
  EXPECT_EQ(p.edSubData->text(), "05/11/2026");
  EXPECT_EQ(p.edSubChave->text(), "35261111222333000181570010000000171000000170");
  // The controls are of different classes, so the list names QWidget* as its element type; a bare
  // braced list could not deduce one. It covers the four locked parties, the two cities, the
  // service type and the documents.
  for (QWidget* w : std::initializer_list<QWidget*>{p.dbcTipoRemetente, p.dblRemetente, p.btnPesquisaRemetente,
                                                    p.dbcTipoDestinatario, p.dblDestinatario, p.dbcTipoExpeditor,
                                                    p.dblExpeditor, p.dbcTipoRecebedor, p.dblRecebedor,
                                                    p.dblCidadeInicio, p.btnPesquisaCidadeFim, p.dbcTipoServico,
                                                    p.rgTipoDocumentos, p.pnDocumentosCTE})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  // The taker is the one party whose type can still be chosen in a substitution, so it must be
  // left out of the locking.
  EXPECT_TRUE(p.dbcTipoTomador->isEnabled());
  // A data change reads the lookups again, which must not unlock them.
  modulo->Tab().FieldByName("produtopredominante").SetValue(db::Value(std::string("GRAOS")));
  EXPECT_FALSE(p.dblRemetente->isEnabled());
  EXPECT_EQ(Numero("codremetente"), remetenteSP);
  p.pcPrincipal->setCurrentWidget(p.tabCteSubstituido);
  Foto(f, "cte57_substituicao");
  f.done(0);
  form.reset();
  // A normal CT-e: nothing locked, the tab hidden.
  auto& g = Abrir(Cte(), "57");
  EXPECT_FALSE(g.painel().pcPrincipal->isTabVisible(g.painel().pcPrincipal->indexOf(g.painel().tabCteSubstituido)));
  EXPECT_TRUE(g.painel().dbcTipoServico->isEnabled());
  EXPECT_TRUE(g.painel().dblCidadeInicio->isEnabled());
}

TEST_F(CadastroCTe, TotaisAoSairDoValor) {
  // With this setting the INSS is taken off the amount to receive but not off the total: 1150 - 60
  // = 1090 further down.
  Configurar("subtrairinssdovalorareceber = true");
  // valortotal holds what no sum gives: only a recomputation changes it.
  auto& f = Abrir(Cte("valorcte, outrosvalores, vinss, valortotal", "1000, 150, 50, 5"), "67");
  auto& p = f.painel();
  p.pcPrincipal->setCurrentWidget(p.tabServicosImpostos);
  // The value is changed and then put back to 1000 before the edit is left. Leaving it unchanged
  // must not run the totals, so the impossible 5 is still there.
  Digitar(*p.DBEditC11, "2000");
  Digitar(*p.DBEditC11, "1000");
  Focar(*p.edValorReceber);
  EXPECT_DOUBLE_EQ(Numero("valortotal"), 5);
  // A new INSS amount does run them: 1000 + 150 = 1150 for the total, and 1150 - 60 = 1090 to
  // receive.
  Digitar(*p.DBEditC18, "60");
  Focar(*p.edValorReceber);
  EXPECT_DOUBLE_EQ(Numero("valortotal"), 1150);
  EXPECT_DOUBLE_EQ(Numero("valorreceber"), 1090);
  // This time the value really differs on leaving: 2000 + 150 = 2150, and vtotdfe follows the
  // total.
  Digitar(*p.DBEditC11, "2000");
  Focar(*p.edValorReceber);
  EXPECT_DOUBLE_EQ(Numero("valortotal"), 2150);
  EXPECT_DOUBLE_EQ(Numero("vtotdfe"), 2150);
}

// A value typed and saved without the edit being left as the totals expect:
// Confirmar and F9 write it and bring the totals up to date, and leave alone
// what was typed after the totals ran.
TEST_F(CadastroCTe, ValorDigitadoChegaAosTotaisAoConfirmar) {
  const int serie = Id("insert into modeloserie (modelo, serie) values ('57', '1') returning codmodeloserie");
  // The series already numbered: the save takes the next number without asking.
  (void)Cte("codmodeloserie, numerocte", std::to_string(serie) + ", 7");
  // digitar holds the whole gesture, the way of saving included, because the route to the save is
  // what differs between the cases. The three amounts are those expected in the database
  // afterwards.
  struct Caso {
    const char* nome;
    std::function<void(TFCadastroCTE&)> digitar;
    double valorcte, valortotal, valorreceber;
  };
  const Caso casos[] = {
      // Leaving the CST sends the focus to "Base ICMS" while "Valor CTE" is entered.
      {"CST chosen first, Confirmar",
       [](TFCadastroCTE& f) {
         EscolherItem(*f.painel().dbcTipoCST, "00 - Tributação Normal ICMS");
         Digitar(*f.painel().DBEditC11, "1500");
         f.ui().BtnConfirmar->click();
       },
       1500, 1500, 1500},
      {"still in the field, F9",
       [](TFCadastroCTE& f) {
         // F9 is sent to the form while the edit still has the focus, so the save itself has to
         // bring in the typed value and run the totals.
         Digitar(*f.painel().DBEditC11, "1500");
         QTest::keyClick(&f, Qt::Key_F9);
       },
       1500, 1500, 1500},
      {"amount to receive typed after the totals",
       [](TFCadastroCTE& f) {
         // Entering the amount to receive leaves "Valor CTE", which runs the totals and sets 1500.
         // The 1400 typed over it must survive the save, so the save may not simply run the totals
         // again.
         Digitar(*f.painel().DBEditC11, "1500");
         Digitar(*f.painel().edValorReceber, "1400");
         f.ui().BtnConfirmar->click();
       },
       1500, 1500, 1400},
  };
  for (const auto& c : casos) {
    // These columns answer the required fields that ObrigatoriosPorModelo finds missing for model
    // 57, except "Valor CTE" and "Valor a Receber", which must come from the typing and the
    // totals. Leave one out and the save is refused for a reason unrelated to the case.
    const int cod = Cte("codmodeloserie, codcidadeinicioprestacao, codcidadefimprestacao, rntrc, "
                        "indicadordepagamento, valordacarga, produtopredominante, codremetente, coddestinatario",
                        std::to_string(serie) + ", " + std::to_string(codSP) + ", " + std::to_string(codRJ) +
                            ", '12345678', 'A Pagar', 100, 'PECAS', " + std::to_string(remetenteSP) + ", " +
                            std::to_string(destinatarioRJ));
    auto& f = Abrir(cod, "57");
    f.painel().pcPrincipal->setCurrentWidget(f.painel().tabServicosImpostos);
    programa.alerta.Limpar();
    c.digitar(f);
    // The whole list is compared, so an additional warning or question fails the case as much as a
    // missing confirmation.
    EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"Operação realizada com sucesso!"}) << c.nome;
    // The amounts are read back from the database, not from the form, since what counts is what
    // was stored. A null becomes -1, which cannot be mistaken for a stored 0.
    const auto r = conn().ExecuteRaw(
        "select coalesce(valorcte, -1), coalesce(valortotal, -1), coalesce(valorreceber, -1) from cte where codcte = " +
        std::to_string(cod));
    EXPECT_DOUBLE_EQ(r.field(0, 0).AsDouble(), c.valorcte) << c.nome;
    EXPECT_DOUBLE_EQ(r.field(0, 1).AsDouble(), c.valortotal) << c.nome;
    EXPECT_DOUBLE_EQ(r.field(0, 2).AsDouble(), c.valorreceber) << c.nome;
    // The form's data source lets go of the dataset before the form is destroyed, so the controls
    // no longer follow it while they are being taken down.
    form->DSTabela->SetDataSet(nullptr);
    form.reset();
  }
}

// "Base ICMS" and "Valor ICMS" are stored as the CT-e's value gives them,
// whatever order the fields were filled in and however the save is reached:
// a CST chosen before "Valor CTE" used to leave the base at 0. CST 60 keeps
// the retained values it was given.
TEST_F(CadastroCTe, BaseICMSRecalculadaAoGravarEmQualquerOrdem) {
  const int serie = Id("insert into modeloserie (modelo, serie) values ('57', '1') returning codmodeloserie");
  (void)Cte("codmodeloserie, numerocte", std::to_string(serie) + ", 7");
  // digitar includes the way of saving, as in the previous test. mensagem selects between the
  // exact success message and an empty list.
  struct Caso {
    const char* nome;
    const char* icms;  // cst, baseicms, aliquotaicms, valoricms as stored before
    std::function<void(TFCadastroCTE&)> digitar;
    bool mensagem;  // Confirmar and F9 say so; the navigation saves quietly
    double base, aliquota, valor;
  };
  const Caso casos[] = {
      {"CST before the value, Confirmar", "'41 - ICMS Não Tributada', 0, 0, 0",
       [](TFCadastroCTE& f) {
         // The CST is left while the CT-e still has no value, so a base worked out at that moment
         // is 0. The save must redo it from the 1500: 1500 x 17% = 255. The 17 is neither stored
         // in the row nor typed, so the form supplies it.
         EscolherItem(*f.painel().dbcTipoCST, "00 - Tributação Normal ICMS");
         Digitar(*f.painel().DBEditC11, "1500");
         f.ui().BtnConfirmar->click();
       },
       true, 1500, 17, 255},
      {"reduction typed last, F9", "'41 - ICMS Não Tributada', 0, 0, 0",
       [](TFCadastroCTE& f) {
         // The value is in place before the CST, and the reduction is still being typed when F9
         // arrives. The base must take it in: 1000 less 10% = 900, and 900 x 17% = 153.
         Digitar(*f.painel().DBEditC11, "1000");
         Focar(*f.painel().edValorReceber);
         EscolherItem(*f.painel().dbcTipoCST, "20 - Tributação Com BC Reduzida do ICMS");
         Digitar(*f.painel().edReducao, "10");
         QTest::keyClick(&f, Qt::Key_F9);
       },
       true, 900, 17, 153},
      {"value changed after the ICMS ran, navigation", "'41 - ICMS Não Tributada', 0, 0, 0",
       [](TFCadastroCTE& f) {
         // Moving to the base runs the ICMS on 1000; the value then becomes 2000 and the record is
         // left by navigation with the edit still entered. The stored figures must follow the
         // later value: 2000 x 17% = 340.
         EscolherItem(*f.painel().dbcTipoCST, "00 - Tributação Normal ICMS");
         Digitar(*f.painel().DBEditC11, "1000");
         Focar(*f.painel().dbBaseICMS);
         Digitar(*f.painel().DBEditC11, "2000");
         f.BtnUltimoClick();
       },
       false, 2000, 17, 340},
      {"CST 60 keeps what was given", "'60 - ICMS Cobrado por Substituição Tributária', 800, 12, 96",
       [](TFCadastroCTE& f) {
         // The value of 1000 must not replace the retained base of 800, and the rate stays at 12
         // instead of the 17 of the other cases: 800 x 12% = 96.
         Digitar(*f.painel().DBEditC11, "1000");
         f.ui().BtnConfirmar->click();
       },
       true, 800, 12, 96},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const int cod = Cte("codmodeloserie, codcidadeinicioprestacao, codcidadefimprestacao, rntrc, "
                        "indicadordepagamento, valordacarga, produtopredominante, codremetente, coddestinatario, cst, "
                        "baseicms, aliquotaicms, valoricms",
                        std::to_string(serie) + ", " + std::to_string(codSP) + ", " + std::to_string(codRJ) +
                            ", '12345678', 'A Pagar', 100, 'PECAS', " + std::to_string(remetenteSP) + ", " +
                            std::to_string(destinatarioRJ) + ", " + c.icms);
    auto& f = Abrir(cod, "57");
    f.painel().pcPrincipal->setCurrentWidget(f.painel().tabServicosImpostos);
    programa.alerta.Limpar();
    c.digitar(f);
    EXPECT_EQ(programa.alerta.Mensagens(),
              c.mensagem ? std::vector<std::string>{"Operação realizada com sucesso!"} : std::vector<std::string>{});
    const auto r = conn().ExecuteRaw("select numerocte, coalesce(baseicms, -1), coalesce(aliquotaicms, -1), "
                                     "coalesce(valoricms, -1) from cte where codcte = " + std::to_string(cod));
    // The navigation case gives no message, so the number is the sign that the save took place.
    // Without it, wrong amounts and a save that did not happen would look alike.
    EXPECT_GT(r.field(0, 0).AsInt32(), 0) << "saved";
    EXPECT_DOUBLE_EQ(r.field(0, 1).AsDouble(), c.base);
    EXPECT_DOUBLE_EQ(r.field(0, 2).AsDouble(), c.aliquota);
    EXPECT_DOUBLE_EQ(r.field(0, 3).AsDouble(), c.valor);
    form->DSTabela->SetDataSet(nullptr);
    form.reset();
  }
}

// Components saved in the embedded list come into "Outros Valores" and the totals.
TEST_F(CadastroCTe, ComponentesSomadosNosTotais) {
  Configurar("subtrairinssdovalorareceber = true");
  const int cod = Cte("valorcte, vinss", "1000, 50");
  auto& f = Abrir(cod, "57");
  auto& p = f.painel();
  p.pcPrincipal->setCurrentWidget(p.tabServicosImpostos);
  // The module's list exists because the tab holding "Outros Valores" was made current just
  // before; the assertion confirms that before any row is added.
  auto& componentes = cte::gestao::telas::TFuncoesModuloCTE_Outros_Valores::CriarDM();
  ASSERT_NE(componentes.Lista(), nullptr);
  // The rows go in without the dialog, so the recalculation is called explicitly afterwards. It
  // gives 10 + 5.5 = 15.5, a total of 1000 + 15.5 = 1015.5 and, with the INSS of 50 taken off,
  // 965.5 to receive.
  componentes.InserirDireto(cod, {{"descricao", db::Value(std::string("PEDAGIO"))}, {"valortotal", db::Value(10.0)}});
  componentes.InserirDireto(cod, {{"descricao", db::Value(std::string("ESCOLTA"))}, {"valortotal", db::Value(5.5)}});
  cte::gestao::telas::TFuncoesModuloCTE_Outros_Valores::AtualizaOutrosValores();
  EXPECT_DOUBLE_EQ(Numero("outrosvalores"), 15.5);
  EXPECT_DOUBLE_EQ(Numero("valortotal"), 1015.5);
  EXPECT_DOUBLE_EQ(Numero("valorreceber"), 965.5);
  EXPECT_DOUBLE_EQ(Numero("vtotdfe"), 1015.5);
  // Money shown as the grids show it.
  EXPECT_EQ(p.edtOutrosValores->text().toStdString(), "15,50");
  f.done(0);
  form.reset();
  // Without an entry form nothing is recomputed for a CT-e that is not shown.
  EXPECT_NO_THROW(cte::gestao::telas::TFuncoesModuloCTE_Outros_Valores::AtualizaOutrosValores());
}

// The panels that host a sub-record list now.
std::set<std::string> Embutidas(TFCadastroCTE& f) {
  // A panel counts as soon as a list is found at any depth below it. The panels are looked up by
  // object name, and one that is not found is passed over, so a renamed panel shows up as a
  // missing entry in the comparisons.
  std::set<std::string> r;
  for (const char* painel : {"pnOutrosValores", "pnDocAnterior", "pnPercurso", "pnQuantidadesCarga",
                             "pnDocumentosCTE", "pnInfDocRef", "pnSeguroCarga", "pnObsContribuinte", "pnObsFisco"})
    if (auto* host = f.findChild<QWidget*>(painel); host != nullptr && host->findChild<app::forms::TFListaSubRegistro*>())
      r.insert(painel);
  return r;
}

TEST_F(CadastroCTe, ListasEmbutidasPorAba) {
  using S = std::set<std::string>;
  // The second round opens a new form after the first has been closed, so a list left attached to
  // the earlier form or a module left in the wrong state would show as a different set.
  for (int vez = 0; vez < 2; ++vez) {
    auto& f = Abrir(Cte("tipotomador", "'Outros'"), "67");
    auto& p = f.painel();
    // Laying the form out chooses pages without embedding.
    EXPECT_EQ(Embutidas(f), S{}) << vez;
    // The first page of this tab, the service provided, hosts no list, so opening the tab embeds
    // nothing yet.
    p.pcPrincipal->setCurrentWidget(p.tabCTeNormal);
    EXPECT_EQ(Embutidas(f), S{}) << vez;
    p.pcCTENormal->setCurrentWidget(p.tabDocReferenciados);
    EXPECT_EQ(Embutidas(f), S{"pnInfDocRef"}) << vez;
    // Within one group of tabs the list follows the page: the insurance list comes in and that of
    // the referenced documents is released.
    p.pcCTENormal->setCurrentWidget(p.tabSeguroCarga);
    EXPECT_EQ(Embutidas(f), S{"pnSeguroCarga"}) << vez;
    if (vez == 0) Foto(f, "cte67_lista_seguro");
    p.pcPrincipal->setCurrentWidget(p.tabOutros);
    p.pcOutros->setCurrentWidget(p.tabObsContribuinte);
    // Another main tab leaves the lists of "CT-e Normal" and "Outros" embedded.
    p.pcPrincipal->setCurrentWidget(p.tabPercurso);
    EXPECT_EQ(Embutidas(f), (S{"pnSeguroCarga", "pnObsContribuinte", "pnPercurso"})) << vez;
    // A list placed directly on a main tab goes when that tab is left: the route's is released and
    // the components' comes in, while the two on inner pages stay.
    p.pcPrincipal->setCurrentWidget(p.tabServicosImpostos);
    EXPECT_EQ(Embutidas(f), (S{"pnSeguroCarga", "pnObsContribuinte", "pnOutrosValores"})) << vez;
    if (vez == 0) Foto(f, "cte67_lista_componentes");
    // The remarks of both kinds are one module: the other kind's tab takes the list over.
    p.pcPrincipal->setCurrentWidget(p.tabOutros);
    p.pcOutros->setCurrentWidget(p.tabObsFisco);
    // Two things changed at once: leaving the main tab released the components, and the fiscal
    // remarks replaced the contributor's.
    EXPECT_EQ(Embutidas(f), (S{"pnSeguroCarga", "pnObsFisco"})) << vez;
    if (vez == 0) Foto(f, "cte67_lista_obsfisco");
    f.done(0);
    // Closing must already release the lists, and this is checked before the reset because the
    // panels have to exist to be searched.
    EXPECT_EQ(Embutidas(f), S{}) << vez;
    form.reset();
  }
}

}  // namespace
