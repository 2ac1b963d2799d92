#pragma once
// What the tests of a CT-e's sub-record modules share: two CT-e rows (one from
// a city of SP to one of RJ), the entry form's CT-e row as a query behind a
// data source (the host), a visible widget standing in for the entry form's
// tab panel, and the modules' dialogs driven by queued actions (a dialog is
// closed should its action leave it open). Lists and dialogs are saved as PNGs
// under the build's test folder (test-tmp/cadastros).
#include <QPushButton>
#include <QVBoxLayout>

#include "RegistroTeste.h"
#include "app/forms/TModuloSubRegistro.h"
#include "app/kit/TDataSource.h"
#include "cte/management/forms/TFuncoesModuloCET_Doc_Anterior.h"
#include "cte/management/forms/TFuncoesModuloCTE_InfDocRef.h"
#include "cte/management/forms/TFuncoesModuloCTE_NF.h"
#include "cte/management/forms/TFuncoesModuloCTE_Outros_Valores.h"
#include "cte/management/forms/TFuncoesModuloCTE_Percurso.h"
#include "cte/management/forms/TFuncoesModuloCTE_Seguro.h"
#include "cte/management/forms/TFuncoesModuloOBS_CTe.h"
#include "cte/management/forms/TFuncoesModuloQTD_Carga_CTE.h"
#include "framework/controllers/TConexaoDAO.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"

namespace subregistrotest {

namespace db = platform::db;
namespace ds = platform::dataset;
namespace t = cte::gestao::telas;
using app::forms::TFCadastroSubRegistro;
using app::forms::TModuloSubRegistro;
using namespace registrostest;

inline std::vector<TModuloSubRegistro*> Modulos() {
  return {&t::TFuncoesModuloOBS_CTe::CriarDM(),          &t::TFuncoesModuloQTD_Carga_CTE::CriarDM(),
          &t::TFuncoesModuloCTE_NF::CriarDM(),           &t::TFuncoesModuloCTE_Outros_Valores::CriarDM(),
          &t::TFuncoesModuloCET_Doc_Anterior::CriarDM(), &t::TFuncoesModuloCTE_Percurso::CriarDM(),
          &t::TFuncoesModuloCTE_InfDocRef::CriarDM(),    &t::TFuncoesModuloCTE_Seguro::CriarDM()};
}

class SubRegistroTeste : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    if (HasFatalFailure()) return;
    vx::TConexaoDAO::Define(&conn());
    conn().ExecuteRaw(
        "truncate cte, ctenf, qtdcargacet, cteoutrosvalores, obscte, infodocanterior, cte_percurso, cte_infdocref, "
        "cte_seg, xmlcte restart identity cascade");
    codSP = Contagem("select min(codcidade) from cidade where uf = 'SP'");
    codRJ = Contagem("select min(codcidade) from cidade where uf = 'RJ'");
    const auto serie = Contagem("insert into modeloserie (modelo, serie) values ('57', '7') returning codmodeloserie");
    auto novo = [&](const std::string& cidades) {
      return static_cast<int>(Contagem(
          "insert into cte (codmodeloserie, numerocte, tipodocumentos, outrosvalores, codcidadeinicioprestacao, "
          "codcidadefimprestacao) values (" + std::to_string(serie) + ", 0, 'NF-e', 0, " + cidades +
          ") returning codcte"));
    };
    cteA = novo(std::to_string(codSP) + ", " + std::to_string(codRJ));
    cteB = novo("null, null");
    host = std::make_unique<ds::Query>(conn());
    host->SetSQL("select codcte, tipodocumentos, codcidadeinicioprestacao, codcidadefimprestacao, outrosvalores "
                 "from cte where codcte = :codcte");
    host->SetUpdateTable("cte", {"codcte"});
    host->SetCachedUpdates(true);
    AbrirHost(cteA);
    dsHost.SetDataSet(host.get());
    aba = std::make_unique<QWidget>();
    aba->resize(640, 240);
    new QVBoxLayout(aba.get());
    aba->show();
    for (TModuloSubRegistro* m : Modulos()) m->aoCriarJanela = [this](QWidget& w) { Conduzir(w); };
  }
  void TearDown() override {
    for (TModuloSubRegistro* m : Modulos()) {
      m->LiberaLista();
      m->aoCriarJanela = nullptr;
    }
    t::TFuncoesModuloCTE_Outros_Valores::CalcularTotais = nullptr;
    t::TFuncoesModuloCET_Doc_Anterior::ListaParticipante = nullptr;
    aba.reset();
    dsHost.SetDataSet(nullptr);
    host.reset();
    vx::TConexaoDAO::Define(nullptr);
    RegistroTeste::TearDown();
  }

  void AbrirHost(int codcte) {
    host->Close();
    host->Params().Set("codcte", db::Value(codcte));
    host->Open();
  }

  // Dialogs take the queued actions in order; lists are only recorded.
  void Conduzir(QWidget& w) {
    janelas.push_back(w.objectName().toStdString());
    auto* d = qobject_cast<QDialog*>(&w);
    if (d == nullptr || acoes.empty()) return;
    auto acao = std::move(acoes.front());
    acoes.pop_front();
    QTimer::singleShot(0, d, [d, acao] {
      acao(*d);
      if (d->isVisible()) d->done(QDialog::Rejected);
    });
  }
  // Queues the action of the next dialog.
  void NoDialogo(std::function<void(TFCadastroSubRegistro&)> acao) {
    acoes.push_back([acao](QWidget& w) { acao(static_cast<TFCadastroSubRegistro&>(w)); });
  }
  static void Confirmar(QWidget& d) { Filho<QPushButton>(d, "BtnConfirmar").click(); }
  static void Cancelar(QWidget& d) { Filho<QPushButton>(d, "BtnCancelar").click(); }
  static ds::DataField& Campo(TFCadastroSubRegistro& d, const char* nome) {
    return d.DSTabela->DataSet()->FieldByName(nome);
  }

  // The list's rows, one column each, in the list's order.
  static std::vector<std::string> Coluna(ds::DataSet& lista, const char* coluna) {
    std::vector<std::string> r;
    for (int i = 1; i <= lista.RecordCount(); ++i)
      r.push_back(lista.ValueAt(i, lista.FindField(coluna)).ToParameterText());
    return r;
  }
  std::vector<std::string> Linhas(const std::string& sql) {
    std::vector<std::string> r;
    const auto res = conn().ExecuteRaw(sql);
    for (int i = 0; i < res.rowCount(); ++i) r.push_back(res.field(i, 0).AsText());
    return r;
  }
  // "modulo|tabelabanco|codregistro|tipoalteracao" of every audit entry, oldest first.
  std::vector<std::string> Auditoria() {
    return Linhas("select modulo || '|' || tabelabanco || '|' || codregistro || '|' || tipoalteracao "
                  "from historicoregistro order by codhistoricoregistro");
  }

  long long codSP = 0, codRJ = 0;
  int cteA = 0, cteB = 0;
  std::unique_ptr<ds::Query> host;
  app::kit::TDataSource dsHost;
  std::unique_ptr<QWidget> aba;
};

}  // namespace subregistrotest
