#include "registers/cidade/TFuncoesModuloCidade.h"

#include <QCoreApplication>
#include <exception>

#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TLogErro.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"

namespace registers {

namespace {

struct Dados {
  std::unique_ptr<platform::dataset::Query> lookup;
  app::kit::TDataSource* dsLookup = nullptr;
};

Dados& CriarDM() {
  static Dados dados;
  if (!dados.lookup) {
    dados.lookup = std::make_unique<platform::dataset::Query>(app::GetConn());
    dados.lookup->SetSQL(
        "select cid.codcidade, cast(coalesce(cid.nomecidade, '') || ' - ' || coalesce(cid.uf, '') as varchar(43)) "
        "as nomecidade, cid.uf from cidade cid order by cid.nomecidade, cid.uf");
  }
  if (dados.dsLookup == nullptr) {
    // Owned by the application, which outlives every form that binds to it.
    dados.dsLookup = new app::kit::TDataSource(QCoreApplication::instance());
    QObject::connect(dados.dsLookup, &QObject::destroyed, [] { dados.dsLookup = nullptr; });
    dados.dsLookup->SetDataSet(dados.lookup.get());
  }
  return dados;
}

}  // namespace

platform::dataset::Query& TFuncoesModuloCidade::QListaLoockupCidade() { return *CriarDM().lookup; }

void TFuncoesModuloCidade::Lista(app::kit::TDBLookupComboBoxC& combo) {
  try {
    Dados& dados = CriarDM();
    auto& q = *dados.lookup;
    // The main connection is a new one after each company activation.
    q.Close();
    q.SetConnection(app::GetConn());
    q.Open();
    if (const int i = q.FindField("nomecidade"); i >= 0) q.Fields(i).setReadOnly(true);
    combo.SetLista(dados.dsLookup, "codcidade", "nomecidade");
    const platform::dataset::DataField* campo = combo.Campo();
    combo.setEnabled(campo == nullptr || !campo->readOnly());
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "Lista", e.what(), true, false);
  }
}

}  // namespace registers
