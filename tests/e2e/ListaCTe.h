#pragma once
// What the CT-e steps share: NF-e keys of the sender, rows of the entry
// form's embedded lists, the CT-e list placed on a CT-e, and the official
// checks of the documents the day leaves in the data folder.
#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <string>

#include "Balcao.h"
#include "FerramentasPdf.h"
#include "HttpsPeer.h"
#include "Janelas.h"
#include "cte/management/forms/TFListaCTE.h"
#include "dfe/core/ChaveAcesso.h"
#include "platform/dataset/DataSet.h"
#include "platform/types/TDateTime.h"
#include "ui_TFListaPadrao.h"

namespace e2e {

namespace fs = std::filesystem;

// A valid access key of an NF-e the sender issued this month.
inline std::string ChaveNFe(const std::string& cnpj, int numero) {
  const QDate hoje = QDate::currentDate();
  return dfe::MontarChaveAcesso(35, vx::TDateTime::Encode(hoje.year(), hoje.month(), 1), cnpj, 1, numero, 1,
                                10000000 + numero, 55);
}

// A row of an embedded list of the entry form: its "Novo", then the dialog.
inline void NovaLinha(Balcao& balcao, QWidget& form, const char* painel, std::function<void(QWidget&)> preencher) {
  auto& host = Filho<QWidget>(form, painel);
  Aba(host);
  balcao.Esperar("TFCadastroBasicoPadrao", [preencher](QWidget& d) {
    preencher(d);
    Clicar(d, "BtnConfirmar");
    EXPECT_FALSE(d.isVisible()) << "the row was refused";
  });
  auto* novo = host.findChild<QPushButton*>("BtnNovo");
  ASSERT_NE(novo, nullptr) << painel << " embeds no list";
  novo->click();
}

// What the official schema says of a document; empty when valid.
inline std::string ErrosSchema(const fs::path& arquivo, const std::string& schema) {
  const auto s = fxtest::Executar("xmllint", {"--noout", "--nonet", "--schema",
                                              QString::fromStdString(std::string(FX_SHARED_DIR) + "/schemas/CTe/" + schema),
                                              QString::fromStdString(arquivo.string())});
  return s.codigo == 0 ? "" : s.erros + s.texto;
}

// xmlsec1's verdict on the signature of the element with that Id attribute.
inline std::string ErrosAssinatura(const fs::path& arquivo, const char* elemento) {
  const auto s = fxtest::Executar(
      "xmlsec1", {"--verify", "--trusted-pem", QString::fromStdString(fxtest::TestCert("ca.pem")), "--id-attr:Id",
                  elemento, QString::fromStdString(arquivo.string())});
  return s.codigo == 0 ? "" : s.erros + s.texto;
}

// The CT-e list on the series, placed on the CT-e; `acao` runs there and the list is closed.
inline std::function<void(QWidget&)> NaLista(int32_t codcte, std::function<void(cte::gestao::telas::TFListaCTE&)> acao) {
  return [codcte, acao](QWidget& w) {
    auto& lista = dynamic_cast<cte::gestao::telas::TFListaCTE&>(w);
    EscolherComeco(Filho<QComboBox>(lista, "dblMoseloSerie"), "57 | 1");
    ASSERT_TRUE(lista.DSLista->DataSet()->Locate("codcte", {platform::db::Value(codcte)}))
        << "the CT-e is not listed";
    acao(lista);
    lista.ui().BtnSair->click();
  };
}


}  // namespace e2e
