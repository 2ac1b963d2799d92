#include "cte/management/forms/TFuncoesModuloCTE.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <climits>
#include <optional>
#include <exception>
#include <memory>
#include <vector>

#include "app/forms/TFCadastroPadrao.h"
#include "app/forms/TFCadastroRegistro.h"
#include "app/forms/TFPesquisaRegistro.h"
#include "app/forms/TModuloRegistro.h"
#include "app/forms/TModuloSubRegistro.h"
#include "app/forms/TVerificaFormulario.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TFObterCampo.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TFuncoesFormulario.h"
#include "app/shell/THistoricoRegistro.h"
#include "cte/management/forms/TFListaCTE.h"
#include "cte/management/forms/TGanchosModuloCTE.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "registers/modeloserie/TFuncoesModuloModelo_Serie.h"
#include "ui_TFListaCTE.h"
#include "ui_TFPesquisaPadrao.h"
#include "app/shell/IAlerta.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TUteis.h"
#include "app/shell/TChaveSegredos.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TProjeto.h"
#include "app/shell/TRelogio.h"
#include "app/shell/TShell.h"
#include "cte/management/boleto/TExclusaoCTe.h"
#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TAlteracaoCTe.h"
#include "cte/management/core/TFinanceiroCTe.h"
#include "cte/management/core/TFuncoesModuloCTE.h"
#include "cte/management/core/TNumeracaoCTe.h"
#include "cte/management/core/TRegrasICMSCTe.h"
#include "cte/management/forms/TDMCTE.h"
#include "cte/management/forms/TFConfiguracaoCTe.h"
#include "platform/crypto/SecretCipher.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Query.h"
#include "platform/types/TDateTime.h"

namespace cte::gestao::telas {

namespace ds = platform::dataset;

std::function<void(QWidget&)> TFuncoesModuloCTE::aoCriarJanela;

namespace {

void Log(const char* rotina, const std::exception& e) {
  app::TLogErro::GravaLog(TFuncoesModuloCTE::kModulo, TFuncoesModuloCTE::kTabela, rotina, e, true, false);
}

void Mensagem(const std::string& texto) { app::TShell::Alerta().Alerta(texto, app::TTipoAlerta::TAPressioneESC); }

// The CT-e held for a change of that kind, its state read under the lock; when
// the change is refused, the reason is shown and nothing is held. A failure of
// the database reaches the caller.
std::unique_ptr<cte::gestao::TAlteracaoCTe> Segurar(platform::db::Connection& conexao, int32_t codcte,
                                                    cte::gestao::TAlteracaoCTe::TTipo tipo) {
  auto alteracao = std::make_unique<cte::gestao::TAlteracaoCTe>(conexao, codcte, tipo);
  if (alteracao->Permitida()) return alteracao;
  // Let go before the clerk reads why: no station waits on a message box.
  const std::string motivo = alteracao->Motivo();
  alteracao.reset();
  Mensagem(motivo);
  return nullptr;
}

// A taxed CT-e is not stored without its rate or base, with a rate or
// reduction out of range or with a value that is not base × rate, whatever
// the form marked as required: said, and the field named focused.
bool RecusaICMS(ds::DataSet& tab, QWidget& formulario) {
  const auto opcional = [&tab](const char* campo) {
    const ds::DataField& f = tab.FieldByName(campo);
    return f.IsNull() ? std::nullopt : std::optional<double>(f.AsFloat());
  };
  const TRegrasICMSCTe::TValores icms{opcional("aliquotaicms"), opcional("reducao"),
                                      tab.FieldByName("baseicms").AsFloat(), tab.FieldByName("valoricms").AsFloat()};
  const std::string recusa = TRegrasICMSCTe::Recusa(tab.FieldByName("cst").AsString(), icms);
  if (recusa.empty()) return false;
  Mensagem(recusa);
  const auto comeca = [&recusa](const char* campo) { return recusa.rfind(campo, 0) == 0; };
  // A base the program computes follows "Valor CTE": that is where a missing one is typed.
  const bool baseDigitada = TRegrasICMSCTe::Regra(tab.FieldByName("cst").AsString()).retido;
  const char* edicao = comeca(TRegrasICMSCTe::kCampoReducao) ? "edReducao"
                       : comeca(TRegrasICMSCTe::kCampoValor) ? "dbValorICMS"
                       : comeca(TRegrasICMSCTe::kCampoBase)  ? (baseDigitada ? "dbBaseICMS" : "DBEditC11")
                                                             : "dbAliquotaICMS";
  if (auto* campo = formulario.findChild<QWidget*>(edicao)) campo->setFocus();
  return true;
}

// The rate every new CT-e takes with the default CST: required (above 0)
// when that CST is taxed, within (0, 100] when given. Said, focused on its tab.
bool RecusaICMSPadrao(TFConfiguracaoCTe& tela, ds::Query& configuracao) {
  const ds::DataField& f = configuracao.FieldByName("aliquotaicmspadra");
  const bool tributada = TRegrasICMSCTe::Regra(tela.CstPadrao()).tributacao == TRegrasICMSCTe::TTributacao::Tributada;
  const std::string recusa = TRegrasICMSCTe::RecusaAliquota(
      "% ICMS Padrão", f.IsNull() ? std::nullopt : std::optional<double>(f.AsFloat()), tributada);
  if (recusa.empty()) return false;
  Mensagem(recusa);
  if (auto* campo = tela.findChild<QWidget*>("edAliquotaIcms")) {
    if (auto* aba = tela.findChild<QWidget*>("tsGerais")) tela.PageControl1().setCurrentWidget(aba);
    campo->setFocus();
  }
  return true;
}

// The typed passwords, enciphered into their fields; false (said, focused)
// when one is typed and there is no key.
bool CifrarSenhas(TFConfiguracaoCTe& tela, ds::Query& configuracao) {
  for (const auto& [edicao, coluna] : TFConfiguracaoCTe::Senhas()) {
    auto* e = tela.findChild<QLineEdit*>(edicao);
    if (e == nullptr || e->text().isEmpty()) continue;
    const platform::crypto::SecretCipher* cifra = app::TChaveSegredos::Cifra();
    if (cifra == nullptr) {
      Mensagem(TFConfiguracaoCTe::RotuloSenha(edicao) + ": " + app::TChaveSegredos::Mensagem());
      e->setFocus();
      return false;
    }
    platform::crypto::SecretText valor(e->text().toStdString());
    configuracao.FieldByName(coluna).SetValue(platform::db::Value(cifra->Encrypt(valor)));
  }
  return true;
}

}  // namespace

namespace {
TDMCTE& DM() {
  static std::unique_ptr<TDMCTE> dm;
  if (!dm) dm = std::make_unique<TDMCTE>();
  return *dm;
}
}  // namespace

TDMCTE& TFuncoesModuloCTE::CriarDM() {
  TDMCTE& dm = DM();
  dm.AbrirConfiguracao();
  return dm;
}

namespace {

namespace db = platform::db;
using app::forms::TModuloRegistro;

// The list of one series in a period. The period is written as a range on
// the emission time itself, so the series/emission index serves it. Every CT-e
// of the period is listed whatever its references: a missing CFOP or city
// leaves its cell empty.
constexpr const char* kColunasLista =
    "select c.codcte, c.codcfop, c.codmodeloserie, c.numerocte, ms.modelo, ms.serie, c.finalidade, cf.codigo, "
    "c.datahoraemissao, x.status, c.tipomodal, c.tiposervico, c.valortotal, "
    "cast(cidi.nomecidade || ' - ' || cidi.uf as varchar(43)) as cidadeinicio, "
    "cast(cidf.nomecidade || ' - ' || cidf.uf as varchar(43)) as cidadefim";
constexpr const char* kOrigemLista =
    " from cte c left join cfop cf on cf.codcfop = c.codcfop "
    "join modeloserie ms on ms.codmodeloserie = c.codmodeloserie "
    "left join cidade cidi on cidi.codcidade = c.codcidadeinicioprestacao "
    "left join cidade cidf on cidf.codcidade = c.codcidadefimprestacao "
    "left join xmlcte x on x.codcte = c.codcte "
    "where c.codmodeloserie = cast(:codmodeloserie as integer)";

// The edit in progress: whether "Alterar" opened it, the payment indicator
// stored before it, and the model the entry form lays itself out by.
struct TEdicao {
  bool alterando = false;
  std::string indicadorAnterior;
  std::string modelo;
  // The CT-e as stored when the window read it, then as this window's last
  // save stored it (the database turns a key 0 into null and rounds amounts),
  // of that CT-e: what another station's save is told from.
  std::int64_t codcteLido = 0;
  // The database it was read from: a key names another CT-e in another
  // company's database.
  std::string bancoLido;
  std::vector<db::Value> lido;
};
TEdicao edicao;

void Lido(ds::Query& tab) {
  edicao.codcteLido = tab.FieldByName(TFuncoesModuloCTE::kCampoChave).AsInteger();
  edicao.bancoLido = tab.connection().database();
  edicao.lido = tab.ReadRowValues();
}

std::string TextoConfig(ds::Query& q, const char* campo) {
  return q.Active() && !q.IsEmpty() ? q.FieldByName(campo).AsString() : std::string();
}

app::forms::TDefinicaoRegistro DefinicaoCTe() {
  using F = ds::FieldDeclaration;
  const std::string lista = std::string(kColunasLista) +
                            ", c.codtomador, c.codremetente, c.codexpeditor, c.codrecebedor, c.coddestinatario, "
                            "c.indicadordepagamento" + kOrigemLista +
                            " and c.datahoraemissao >= to_date(:d1, 'DD/MM/YYYY') "
                            "and c.datahoraemissao < to_date(:d2, 'DD/MM/YYYY') + 1";
  return {
      .modulo = TFuncoesModuloCTE::kModulo,
      .tabela = TFuncoesModuloCTE::kTabela,
      .campoChave = TFuncoesModuloCTE::kCampoChave,
      .select = lista,
      .selectCadastro = "select * from cte",
      .selectPesquisa = std::string(kColunasLista) + kOrigemLista,
      .ordemLista = "numerocte, codcte",
      .colunaDescricao = "numerocte",
      .rotuloDescricao = "Número CT-e",
      .captionCadastro = "Cadastro CTE",
      .captionLista = "Lista CTE",
      .captionPesquisa = "Pesquisa CTE",
      .captionHistorico = "Histórico CTE",
      .campos = {{"codcte", F().Label("Código").Visible(false)},
                 {"codcfop", F().Label("Cód. CFOP").Visible(false)},
                 {"codmodeloserie", F().Label("Cód. Modelo Série").Visible(false)},
                 {"numerocte", F().Label("Número CT-e").Width(10)},
                 {"modelo", F().Label("Modelo").Width(6)},
                 {"serie", F().Label("Série").Width(6)},
                 {"finalidade", F().Label("Finalidade").Width(14)},
                 {"codigo", F().Label("CFOP").Width(6)},
                 {"datahoraemissao", F().Label("Data Emissão").Width(18)},
                 {"status", F().Label("Status").Width(18)},
                 {"tipomodal", F().Label("Tipo Modal").Width(12)},
                 {"tiposervico", F().Label("Tipo Serviço").Width(14)},
                 {"valortotal", F().Label("Valor Total").Width(12).Currency(true)},
                 {"cidadeinicio", F().Label("Cidade Início").Width(28)},
                 {"cidadefim", F().Label("Cidade Fim").Width(28)},
                 {"indicadordepagamento", F().Visible(false)}},
      .selectLookup = "select codcte, numerocte from cte order by numerocte",
      .colunaLookup = "numerocte",
  };
}

// Deletes the CT-e with its sub-records and the open money the user was
// asked about, with the audit entry when the row was saved before, in one
// transaction under the CT-e's locks; a refusal raises EvxCTe with its text.
void ExcluirComSubRegistros(ds::Query& tab, int32_t codcte, bool auditar,
                            const cte::gestao::TFinanceiroAbertoCTe& confirmado = {},
                            const cte::gestao::TCaixaCTe& caixa = {}) {
  std::function<void(db::Connection&)> auditoria;
  if (auditar)
    auditoria = [&tab, codcte](db::Connection& conexao) {
      (void)app::THistoricoRegistro::GravaHistoricoRegistro(conexao, tab, TFuncoesModuloCTE::kModulo,
                                                            TFuncoesModuloCTE::kTabela, codcte, 0,
                                                            app::TTipoAlteracao::Exclusao);
    };
  cte::gestao::TExclusaoCTe::Excluir(tab.connection(), codcte, confirmado, auditoria, caixa);
}

void AbrirTab(ds::Query& tab, std::int64_t codcte) {
  tab.Close();
  tab.Params().Set(TFuncoesModuloCTE::kCampoChave, db::Value(codcte));
  tab.Open();
}

}  // namespace

TModuloRegistro& TFuncoesModuloCTE::Registro() {
  static TModuloRegistro modulo([] {
    auto d = DefinicaoCTe();
    d.criarCadastro = [](TModuloRegistro& m) -> std::unique_ptr<app::forms::TFCadastroRegistro> {
      if (TGanchosModuloCTE::CriarCadastro) return TGanchosModuloCTE::CriarCadastro(m, edicao.modelo);
      return std::make_unique<app::forms::TFCadastroRegistro>(m);
    };
    return d;
  }());
  return modulo;
}

void TFuncoesModuloCTE::PrepararLista(TFListaCTE& lista) {
  TDMCTE& dm = CriarDM();
  TModuloRegistro& registro = Registro();
  lista.setObjectName("FListaCTE");
  lista.setWindowTitle("Lista CTE");
  lista.Modulo = kModulo;
  lista.DSLista->SetDataSet(&registro.QLista());
  // The period first: choosing the remembered series below reads the list,
  // which needs both dates.
  const auto [inicio, fim] = TFListaCTE::Periodo(
      TFListaCTE::TPeriodo::MesAtual, lista.DataReferencia.isValid() ? lista.DataReferencia : QDate::currentDate());
  lista.uiCTe().rbMesAtual->setChecked(true);
  lista.uiCTe().edtDataInicial->setText(inicio.toString("dd/MM/yyyy"));
  lista.uiCTe().edtDataFinal->setText(fim.toString("dd/MM/yyyy"));
  lista.Parametros[1] = {"d1", lista.uiCTe().edtDataInicial->text().toStdString()};
  lista.Parametros[2] = {"d2", lista.uiCTe().edtDataFinal->text().toStdString()};
  auto& combo = *lista.uiCTe().dblMoseloSerie;
  {
    // The list follows the combo only once it is open.
    const QSignalBlocker parado(&combo);
    registers::TFuncoesModuloModelo_Serie::Lista(combo, "modelo in ('57','67')", false);
    const std::string ultima = TextoConfig(dm.TabConfiguracaoCTE(), "ultcodmodeloseriecte");
    if (!ultima.empty()) combo.SetKeyValue(QString::fromStdString(ultima));
  }
  lista.Parametros[0] = {"codmodeloserie", std::to_string(lista.CodModeloSerie())};
}

void TFuncoesModuloCTE::ChamaLista() {
  try {
    TFListaCTE lista(QApplication::activeWindow());
    PrepararLista(lista);
    if (aoCriarJanela) aoCriarJanela(lista);
    lista.exec();
    lista.DSLista->SetDataSet(nullptr);
    app::TProjeto::LiberaMemoria();
  } catch (const std::exception& e) {
    Log("ChamaLista", e);
  }
}

void TFuncoesModuloCTE::AlterarModeloSerie(TFListaCTE& lista) {
  const int serie = lista.CodModeloSerie();
  TDMCTE& dm = CriarDM();
  dm.GravarUltimaSerie(serie);
  lista.Parametros[0] = {"codmodeloserie", std::to_string(serie)};
  lista.IniciaLista();
}

bool TFuncoesModuloCTE::Novo(const std::string& modelo, ds::DataSet* lista) {
  try {
    TDMCTE& dm = CriarDM();
    ds::Query& cfg = dm.TabConfiguracaoCTE();
    ds::Query& tab = Registro().Tab();
    // The series chosen in the list (remembered in the configuration as it is chosen).
    const int32_t serie = std::atoi(TextoConfig(cfg, "ultcodmodeloseriecte").c_str());
    const bool reforma = dm.TabConfiguracao2().Active() && !dm.TabConfiguracao2().IsEmpty() &&
                         dm.TabConfiguracao2().FieldByName("ativaregrasreforma").AsBoolean();
    AbrirTab(tab, 0);
    tab.Append();
    auto poe = [&tab](const char* campo, db::Value v) { tab.FieldByName(campo).SetValue(std::move(v)); };
    poe("codmodeloserie", serie > 0 ? db::Value(serie) : db::Value());
    poe("cst", TextoConfig(cfg, "cstpadrao"));
    // The program's clock, the one the document's build stamps the emission time with.
    poe("datahoraemissao", app::TRelogio::Agora());
    poe("numerocte", 0);
    poe("outrosvalores", 0.0);
    for (const char* vazio : {"rntrc", "taf", "nroregestadual", "ibscbs_cclasstrib"}) poe(vazio, "");
    if (modelo == "57") {
      poe("rntrc", TextoConfig(cfg, "rntrc"));
      if (reforma) poe("ibscbs_cclasstrib", TextoConfig(cfg, "cclasstribpadraocte"));
    } else if (modelo == "67") {
      poe("tipotomador", "Outros");
      poe("taf", TextoConfig(cfg, "taf"));
      poe("nroregestadual", TextoConfig(cfg, "nroregestadual"));
      if (reforma) poe("ibscbs_cclasstrib", TextoConfig(cfg, "cclasstribpadraocteos"));
    }
    const std::int64_t codcte = tab.FieldByName(kCampoChave).AsInteger();
    // Stored now with number 0, so the entry form's sub-record lists can attach
    // to its key; the first save numbers it (audited as a change).
    tab.ApplyUpdates();
    AbrirTab(tab, codcte);
    tab.Edit();
    edicao = TEdicao{};
    edicao.modelo = modelo;
    Lido(tab);
  } catch (const std::exception& e) {
    Log("Novo", e);
    return false;
  }
  ChamaCadastro(modelo, lista);
  return true;
}

void TFuncoesModuloCTE::ChamaCadastro(const std::string& modelo, ds::DataSet* lista) {
  try {
    (void)CriarDM();
    edicao.modelo = modelo;
    TModuloRegistro& registro = Registro();
    registro.aoCriarJanela = aoCriarJanela;
    registro.ChamaCadastro(lista);
  } catch (const std::exception& e) {
    Log("ChamaCadastro", e);
  }
}

bool TFuncoesModuloCTE::Alterar(const std::string& modelo, ds::DataSet* lista) {
  try {
    (void)CriarDM();
    if (lista == nullptr || !lista->Active() || lista->IsEmpty()) {
      Mensagem("Não Existe Informação A Ser Alterada!");
      return false;
    }
    const auto codcte = static_cast<int32_t>(lista->FieldByName(kCampoChave).AsInteger());
    // Checked again by the save, which holds the CT-e meanwhile.
    if (!Segurar(app::GetConn(), codcte, cte::gestao::TAlteracaoCTe::TTipo::Alteracao)) return false;
    // The entries stay until the edit is saved: the save removes and records them again.
    ds::Query& tab = Registro().Tab();
    AbrirTab(tab, codcte);
    if (tab.IsEmpty()) throw std::runtime_error(cte::gestao::TAlteracaoCTe::kNaoExiste);
    edicao = TEdicao{};
    edicao.alterando = true;
    edicao.indicadorAnterior = tab.FieldByName("indicadordepagamento").AsString();
    edicao.modelo = modelo;
    Lido(tab);
    tab.Edit();
  } catch (const std::exception& e) {
    Log("Alterar", e);
    return false;
  }
  ChamaCadastro(modelo, lista);
  return true;
}

bool TFuncoesModuloCTE::Excluir(ds::DataSet* lista) {
  namespace g = cte::gestao;
  int32_t codcte = 0;
  g::TFinanceiroAbertoCTe abertos;
  g::TCaixaCTe caixa;
  int32_t numero = 0;
  try {
    (void)CriarDM();
    if (lista == nullptr || !lista->Active() || lista->IsEmpty()) {
      Mensagem("Não Existe Informação A Ser Excluída!");
      return false;
    }
    codcte = static_cast<int32_t>(lista->FieldByName(kCampoChave).AsInteger());
    // What the database says now, not the list's copy; said again under the
    // locks once the user has answered.
    {
      const auto agora = Segurar(app::GetConn(), codcte, g::TAlteracaoCTe::TTipo::Exclusao);
      if (!agora) return false;
      numero = agora->NumeroCTe();
    }
    abertos = g::TCancelamentoFinanceiroCTe::Abertos(app::GetConn(), codcte);
    if (!abertos.remetidos.empty()) {
      Mensagem(g::TExclusaoCTe::MensagemRemetidos(numero, abertos.remetidos));
      return false;
    }
    if (const auto recebidas = g::TExclusaoCTe::Recebidas(app::GetConn(), codcte); !recebidas.empty()) {
      Mensagem(g::TExclusaoCTe::MensagemRecebidas(numero, recebidas));
      return false;
    }
    caixa = g::TExclusaoCTe::Caixa(app::GetConn(), codcte);
  } catch (const std::exception& e) {
    Log("Excluir", e);
    return false;
  }
  if (!app::TShell::Alerta().Alerta("Deseja Excluir O Registro Selecionado?", app::TTipoAlerta::TASimNao)) return false;
  if (!g::TExclusaoCTe::NadaAExcluir(abertos, caixa) &&
      !app::TShell::Alerta().Alerta(g::TExclusaoCTe::Pergunta(numero, abertos, caixa), app::TTipoAlerta::TASimNao))
    return false;
  try {
    ds::Query& tab = Registro().Tab();
    AbrirTab(tab, codcte);
    if (tab.IsEmpty()) throw g::EvxCTe(g::TAlteracaoCTe::kNaoExiste);
    ExcluirComSubRegistros(tab, codcte, true, abertos, caixa);
    tab.Close();
    // Moves the sequence past keys typed above it only; a freed key is never given again.
    app::TFuncoesFormulario::AtualizaSequencia(app::GetConn(), kTabela, kCampoChave);
    lista->Prior();
    const std::int64_t anterior = lista->RecNo() > 0 && !lista->IsEmpty() ? lista->FieldByName(kCampoChave).AsInteger() : 0;
    // Deleted: a list that cannot be read again never says otherwise.
    app::TProjeto::RelerLista(kModulo, kTabela, *lista, kCampoChave, anterior != codcte ? anterior : 0);
    return true;
  } catch (const cte::gestao::EvxCTe& e) {
    // Refused under the locks: nothing was deleted, and the reason is the user's.
    Mensagem(app::TErroBanco::Texto(e));
    return false;
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "Excluir", e.what(), false, false);
    Mensagem("Não Foi Possível Excluir o Registro Selecionado!");
    return false;
  }
}

bool TFuncoesModuloCTE::ConfirmarCadastro(app::forms::TFCadastroPadrao& formulario, bool fechar) {
  if (!app::forms::TVerificaFormulario::GravaTextosDigitados(formulario)) return false;
  if (!app::forms::TVerificaFormulario::VerificaCamposObrigatorios(formulario)) return false;
  ds::Query& tab = Registro().Tab();
  if (RecusaICMS(tab, formulario)) return false;
  const auto codcte = static_cast<int32_t>(tab.FieldByName(kCampoChave).AsInteger());
  namespace g = cte::gestao;
  // The first number of a series is asked before the CT-e is held: no
  // station waits while the clerk types it.
  int32_t primeiro = 0;
  try {
    if (tab.FieldByName("numerocte").AsInteger() == 0) {
      const auto serie = static_cast<int32_t>(tab.FieldByName("codmodeloserie").AsInteger());
      if (TNumeracaoCTe::UltimoNumero(tab.connection(), serie) == 0) {
        primeiro = ProximoNumeroCTe(serie);
        if (primeiro < 1) return false;
      }
    }
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "Gravar", e, true, false);
    return false;
  }
  // The CT-e is held from here to the end of the save: a transmission another
  // station began after this window opened refuses the save. It is let go
  // before anything is shown or asked (the receivables' questions included),
  // so another station's work on it never waits on the clerk.
  std::unique_ptr<g::TAlteracaoCTe> alteracao;
  try {
    alteracao = Segurar(tab.connection(), codcte, g::TAlteracaoCTe::TTipo::Alteracao);
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "Gravar", e, true, false);
    return false;
  }
  if (!alteracao) return false;
  // The entries recorded before this edit, by the indicator stored when it was
  // opened (the save checks the stored row is still what the window read):
  // they go in the transaction that records what replaces them, or in the
  // save's own when nothing replaces them, so a station that stops anywhere
  // before leaves them as they were.
  std::string substituido = edicao.alterando ? edicao.indicadorAnterior : std::string();
  // What to tell the clerk once the CT-e is let go.
  std::string recusa;
  try {
    if (!tab.Editing()) tab.Edit();
    db::Connection& conexao = tab.connection();
    if (edicao.codcteLido != codcte || edicao.bancoLido != conexao.database()) Lido(tab);
    std::optional<std::vector<db::Value>> gravado;
    auto gravar = [&] {
      // Another station's save since this window read the CT-e (its money
      // included) is never overwritten with this window's copy.
      const auto guardado = tab.StoredRowValues(true);
      if (!guardado || *guardado != edicao.lido)
        throw g::EvxCTe(g::TAlteracaoCTe::MensagemAlteradoPorOutraEstacao(alteracao->NumeroCTe()));
      (void)app::THistoricoRegistro::GravaHistoricoRegistro(conexao, tab, kModulo, kTabela, codcte, 0,
                                                            app::TTipoAlteracao::Alteracao);
      tab.ApplyUpdates();
      gravado = tab.StoredRowValues(false);
    };
    if (tab.FieldByName("numerocte").AsInteger() == 0) {
      const auto serie = static_cast<int32_t>(tab.FieldByName("codmodeloserie").AsInteger());
      try {
        const int32_t numero = TNumeracaoCTe::NumerarEGravar(conexao, serie, primeiro, [&](int32_t n) {
          if (!tab.Editing()) tab.Edit();
          tab.FieldByName("numerocte").SetValue(db::Value(n));
          gravar();
        });
        if (numero < 1) {
          // Another station emptied the series meanwhile: ask again next time.
          tab.FieldByName("numerocte").SetValue(db::Value(0));
          recusa = "Número do CTe Não Informado!";
        }
      } catch (...) {
        // Nothing was saved: the CT-e stays unnumbered.
        if (!tab.Editing()) tab.Edit();
        tab.FieldByName("numerocte").SetValue(db::Value(0));
        throw;
      }
    } else {
      const std::string indicador = tab.FieldByName("indicadordepagamento").AsString();
      db::Transaction tx(conexao);
      gravar();
      if (!substituido.empty() && !g::TFinanceiroCTe::RegistraFinanceiro(indicador)) {
        (void)g::TFinanceiroCTe::RemoverPorIndicador(conexao, codcte, substituido);
        substituido.clear();
      }
      tx.Commit();
    }
    // Committed: the next save of this window compares with what it stored.
    if (gravado) edicao.lido = std::move(*gravado);
  } catch (const g::EvxCTe& e) {
    // Refused under the lock: nothing was written, and the reason is the user's.
    app::TLogErro::GravaLog(kModulo, kTabela, "Gravar", e.what(), false, false);
    recusa = app::TErroBanco::Texto(e);
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "Gravar", e.what(), false, false);
    recusa = app::TErroBanco::Texto(e);
  }
  if (!recusa.empty()) {
    alteracao.reset();
    Mensagem(recusa);
    return false;
  }
  // Saved: the receivable entries follow the row as now stored, its indicator
  // read under the CT-e's lock, never the window's copy. The lock is let go
  // first: the receivables ask the clerk, and their writes take the CT-e's
  // locks again and check it is still as read.
  std::string financeiro;
  std::string indicador = tab.FieldByName("indicadordepagamento").AsString();
  bool lido = false;
  std::string naoLido;
  try {
    indicador = g::TFinanceiroCTe::Indicador(tab.connection(), codcte);
    lido = true;
  } catch (const std::exception& e) {
    // Unread, nothing is recorded nor removed: the old entries stay.
    app::TLogErro::GravaLog(kModulo, kTabela, "Gravar", e.what(), false, false);
    naoLido = app::TErroBanco::Texto(e);
  }
  alteracao.reset();
  if (!naoLido.empty()) Mensagem(naoLido);
  if (lido && TGanchosModuloCTE::GerarFinanceiroCTe) {
    const auto* data = tab.FieldByName("datahoraemissao").Value().get_if<vx::TDateTime>();
    financeiro = TGanchosModuloCTE::GerarFinanceiroCTe(
        codcte, static_cast<int32_t>(tab.FieldByName("codremetente").AsInteger()),
        static_cast<int32_t>(tab.FieldByName("coddestinatario").AsInteger()), tab.FieldByName("valortotal").AsFloat(),
        static_cast<int32_t>(tab.FieldByName("numerocte").AsInteger()), data != nullptr ? *data : vx::TDateTime(),
        indicador, substituido);
  }
  // The window now edits a stored CT-e, a new one too: a later save of it
  // replaces what this one recorded (open instalments), never adds to it.
  edicao.indicadorAnterior = indicador;
  edicao.alterando = true;
  if (fechar) {
    formulario.done(QDialog::Accepted);
    // One message for the whole save, the receivables it recorded included.
    Mensagem("Operação realizada com sucesso!" + (financeiro.empty() ? std::string() : "\r\n" + financeiro));
  } else if (!financeiro.empty()) {
    Mensagem(financeiro);
  }
  // The save has told how it ended: the list read again adds no message.
  if (ds::DataSet* lista = formulario.ListaChamada; lista != nullptr && lista->Active())
    app::TProjeto::RelerLista(kModulo, kTabela, *lista, kCampoChave, codcte);
  try {
    if (!fechar && !tab.Editing()) tab.Edit();
  } catch (const std::exception& e) {
    Log("ConfirmarCadastro", e);
  }
  return true;
}

std::shared_ptr<void> TFuncoesModuloCTE::TravarParaAlterar(long long codcte) {
  try {
    return Segurar(app::GetConn(), static_cast<int32_t>(codcte), cte::gestao::TAlteracaoCTe::TTipo::Alteracao);
  } catch (const std::exception& e) {
    Log("TravarParaAlterar", e);
  }
  return nullptr;
}

bool TFuncoesModuloCTE::InserirNoCTe(app::forms::TModuloSubRegistro& modulo, int32_t codcte,
                                     const std::vector<std::pair<std::string, db::Value>>& valores,
                                     const std::string& unica) {
  if (codcte <= 0) return false;
  db::Connection& conexao = app::GetConn();
  // A lock of the transaction, not of the session: a failed insert spoils the
  // caller's transaction, where a session lock could not be let go.
  std::optional<db::Transaction> propria;
  if (!conexao.InTransaction()) propria.emplace(conexao);
  cte::gestao::TAlteracaoCTe(conexao, codcte, cte::gestao::TAlteracaoCTe::TTipo::Alteracao,
                             cte::gestao::TAlteracaoCTe::TAlcance::Transacao)
      .Exigir();
  // Read under the CT-e's lock: no other station adds the same key meanwhile.
  bool tem = false;
  for (const auto& [coluna, valor] : valores)
    if (!unica.empty() && coluna == unica) tem = modulo.PaiTem(codcte, coluna, valor);
  if (!tem) modulo.InserirDireto(codcte, valores);
  if (propria) propria->Commit();
  return !tem;
}

void TFuncoesModuloCTE::CancelarCadastro(app::forms::TFCadastroPadrao& formulario) {
  ds::Query& tab = Registro().Tab();
  try {
    const auto codcte = static_cast<int32_t>(tab.FieldByName(kCampoChave).AsInteger());
    if (tab.Editing()) tab.Cancel();
    tab.CancelUpdates();
    // What is stored: a number taken by an earlier save stays.
    const bool numerado = !tab.IsEmpty() && tab.FieldByName("numerocte").AsInteger() != 0;
    if (numerado) {
      app::TProjeto::Cancelar(kModulo, kTabela, tab, kCampoChave);
    } else if (codcte > 0) {
      // The row "Novo" stored, never saved with a number, goes with its sub-records.
      ExcluirComSubRegistros(tab, codcte, false);
    }
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "Cancelar", e, true, false);
  }
  edicao.alterando = false;
  formulario.done(QDialog::Rejected);
}

long long TFuncoesModuloCTE::Pesquisa(ds::DataSet* lista) {
  try {
    TDMCTE& dm = CriarDM();
    const std::string serie = TextoConfig(dm.TabConfiguracaoCTE(), "ultcodmodeloseriecte");
    TModuloRegistro& registro = Registro();
    registro.aoCriarJanela = aoCriarJanela;
    return registro.Pesquisa(lista, [&serie](app::forms::TFPesquisaRegistro& f) {
      f.Parametros[0] = {"codmodeloserie", serie.empty() ? std::string("0") : serie};
      f.ui().BtnNovo->setVisible(false);
      f.ui().BtnAlterar->setVisible(false);
    });
  } catch (const std::exception& e) {
    Log("Pesquisa", e);
    return 0;
  }
}

void TFuncoesModuloCTE::ChamaHistorico(ds::DataSet* lista) {
  try {
    (void)CriarDM();
    TModuloRegistro& registro = Registro();
    registro.aoCriarJanela = aoCriarJanela;
    registro.ChamaHistorico(lista);
  } catch (const std::exception& e) {
    Log("ChamaHistorico", e);
  }
}

void TFuncoesModuloCTE::ChamaConfiguracao() {
  try {
    TDMCTE& dm = CriarDM();
    dm.AbrirConfiguracaoBoleto();
    dm.EditarConfiguracao();
    auto tela = std::make_unique<TFConfiguracaoCTe>(dm, QApplication::activeWindow());
    tela->Modulo = kModulo;
    if (aoCriarJanela) aoCriarJanela(*tela);
    tela->exec();
    tela.reset();
    // A window closed some other way than its buttons leaves nothing pending.
    dm.CancelarConfiguracao();
    app::TProjeto::LiberaMemoria();
  } catch (const std::exception& e) {
    Log("ChamaConfiguracao", e);
  }
}

bool TFuncoesModuloCTE::GravarConfiguracao(TFConfiguracaoCTe& tela) {
  try {
    TDMCTE& dm = tela.DM();
    if (RecusaICMSPadrao(tela, dm.TabConfiguracaoCTE())) return false;
    if (!CifrarSenhas(tela, dm.TabConfiguracaoCTE())) return false;
    GravarNumeroSerieCertificado(tela.NumeroSerie());
    dm.GravarConfiguracao();
    Mensagem("Operação realizada com sucesso!");
  } catch (const std::exception& e) {
    Log("GravarConfiguracao", e);
  }
  return true;
}

void TFuncoesModuloCTE::CancelarConfiguracao() {
  try {
    DM().CancelarConfiguracao();
    Mensagem("Operação Cancelada Com Sucesso!");
  } catch (const std::exception& e) {
    Log("CancelarConfiguracao", e);
  }
}

int32_t TFuncoesModuloCTE::ProximoNumeroCTe(int32_t codmodeloserie) {
  int32_t n = cte::gestao::TNumeracaoCTe::UltimoNumero(app::GetConn(), codmodeloserie);
  if (n > 0) return n + 1;
  // The series' "Nº Próx. Nota" is offered; the clerk may type another.
  const int proxima = registers::TFuncoesModuloModelo_Serie::NumeroProximaNota(codmodeloserie);
  std::string valor = proxima > 0 ? std::to_string(proxima) : std::string();
  if (app::kit::TFObterCampo::ObterCampo("Número Cte", "Informe o Número Inicial do CTe", valor, 0, 0,
                                         app::kit::TCOperacaoCampo::tcInteger)) {
    try {
      std::size_t fim = 0;
      const long lido = std::stol(valor, &fim);
      if (fim == valor.size() && lido > 0 && lido <= INT32_MAX) n = static_cast<int32_t>(lido);
    } catch (const std::exception&) {
      n = 0;
    }
  }
  if (n == 0) Mensagem("Número do CTe Não Informado!");
  return n;
}

void TFuncoesModuloCTE::AlterarStatus(ds::DataSet* lista, const std::string& status) {
  const bool pergunta =
      app::TShell::Alerta().Alerta(status.empty() ? std::string("Deseja Apagar o Status do CT-e?")
                                                  : "Deseja Alterar o Status do CT-e Selecionado Para " + status + "?",
                                   app::TTipoAlerta::TASimNao);
  if (!pergunta || lista == nullptr || !lista->Active() || lista->IsEmpty()) return;
  const int32_t codcte = lista->FieldByName(kCampoChave).AsInteger();
  TDMCTE& dm = CriarDM();
  std::optional<std::string> chave;
  if (!status.empty()) {
    if (!app::TUteis::Trim(dm.StatusXml(codcte).value_or("")).empty()) {
      Mensagem(TDMCTE::kSemStatus);
      return;
    }
    std::string digitada;
    if (!app::kit::TFObterCampo::ObterCampo("Chave CT-e", "Informe a Chave de Acesso do CT-e", digitada, 44, 44,
                                            app::kit::TCOperacaoCampo::tcString))
      return;
    std::string limpa;
    for (const char c : digitada)
      if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) limpa += c;
    if (limpa.size() != 44) {
      Mensagem("Chave de Acesso deve Conter 44 Números");
      return;
    }
    chave = limpa;
  }
  // Said again under the CT-e's lock: another station may be sending it.
  if (const std::string recusa = dm.GravarStatusXml(codcte, status, chave); !recusa.empty()) {
    Mensagem(recusa);
    return;
  }
  lista->Refresh();
  (void)lista->Locate(kCampoChave, {platform::db::Value(codcte)});
}

void TFuncoesModuloCTE::GravarNumeroSerieCertificado(const std::string& serial) {
  cte::gestao::TFuncoesModuloCTE::GravarNumeroSerieCertificado(serial);
}

std::string TFuncoesModuloCTE::LerNumeroSerieCertificado() {
  return cte::gestao::TFuncoesModuloCTE::LerNumeroSerieCertificado();
}

}  // namespace cte::gestao::telas
