// The classification lookups and search the document screens bind: each
// document's list with "Não Informado" first, the choice kept or reset
// without writing the combo's field, the NF-e list leaving the product's code
// out, the search's document and indicator filters as each caller passes
// them, a code to ignore matched literally, and a binding after the official
// download showing the new rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "HttpsPeer.h"
#include "TelasRTTeste.h"
#include "app/forms/TFPesquisaRegistro.h"
#include "app/kit/TDBMemoC.h"
#include "app/kit/TDataSource.h"
#include "platform/crypto/SecretText.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/MemDataSet.h"
#include "tax/forms/TFPesquisaRT_Classificacao.h"
#include "tax/forms/TFuncoesModuloRT_Classificacao.h"
#include "tax/rt/TRequestConformidadeFacil.h"
#include "ui_TFPesquisaPadrao.h"

namespace {

namespace db = platform::db;
using app::forms::TFPesquisaRegistro;
using app::kit::TDataSource;
using app::kit::TDBLookupComboBoxC;
using app::kit::TDBMemoC;
using platform::dataset::MemDataSet;
using tax::forms::TFuncoesModuloRT_Classificacao;
using tax::rt::TTipoPesquisaCClassTrib;
using namespace registrostest;

const std::string kNaoInformado = "Não Informado";

// A document row whose classification field the combo shows.
struct Documento {
  // An empty code becomes a null field, the state of a document with no classification chosen yet.
  // The row is added before the dataset opens and the combo is bound last, so it finds a current
  // row to show.
  explicit Documento(const std::string& codigo) {
    dados.AddColumn("cclasstrib", db::FieldType::String, 6);
    dados.AddRow({codigo.empty() ? db::Value() : db::Value(codigo)});
    dados.Open();
    fonte.SetDataSet(&dados);
    combo.setDataField("cclasstrib");
    combo.SetDataSource(&fonte);
  }
  // Null is given a text of its own, so a test can tell an untouched field from one that was
  // written with an empty string.
  std::string Campo() {
    auto& f = dados.FieldByName("cclasstrib");
    return f.IsNull() ? "<null>" : f.AsString();
  }
  // Members are destroyed in reverse order: the combo goes first, then the source it is bound to,
  // then the dataset behind that source. Reordering them would leave a bound object pointing at a
  // destroyed one.
  MemDataSet dados;
  TDataSource fonte;
  TDBLookupComboBoxC combo;
};

class Classificacao : public telasrt::TelasRT {
 protected:
  // The module is created once per test here, before any of the static list and search functions
  // are called.
  void SetUp() override {
    TelasRT::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Conduzir(TFuncoesModuloRT_Classificacao::CriarDM());
  }
};

TEST_F(Classificacao, EachDocumentListsItsClassificationsAfterTheEmptyChoice) {
  TDBLookupComboBoxC combo;
  // All cases bind the same combo one after another, so each also proves that a binding replaces
  // the rows of the one before and puts the empty choice back as the current text. For the NF-e, "
  // 000001 " still leaves out 000001, so blanks around the product's code do not count, and a code
  // of blanks alone leaves nothing out.
  const struct {
    const char* nome;
    std::function<void()> vincular;
    std::vector<std::string> itens;
  } casos[] = {
      {"CT-e",
       [&] { TFuncoesModuloRT_Classificacao::Lista_CTE(combo); },
       {kNaoInformado, "000001 - Situações tributadas integralmente", "000002 - Tributação regular",
        "410001 - Imunidade", "999001 - CST desconhecido"}},
      {"CT-e OS",
       [&] { TFuncoesModuloRT_Classificacao::Lista_CTEOs(combo); },
       {kNaoInformado, "000001 - Situações tributadas integralmente"}},
      {"NF-e",
       [&] { TFuncoesModuloRT_Classificacao::Lista_NFe(combo, nullptr, ""); },
       {kNaoInformado, "000001 - Situações tributadas integralmente", "200001 - Redução de 60%"}},
      {"NF-e, the product's code left out",
       [&] { TFuncoesModuloRT_Classificacao::Lista_NFe(combo, nullptr, " 000001 "); },
       {kNaoInformado, "200001 - Redução de 60%"}},
      {"NF-e, a blank product code",
       [&] { TFuncoesModuloRT_Classificacao::Lista_NFe(combo, nullptr, "   "); },
       {kNaoInformado, "000001 - Situações tributadas integralmente", "200001 - Redução de 60%"}},
      {"NFCom", [&] { TFuncoesModuloRT_Classificacao::Lista_NFCom(combo); }, {kNaoInformado, "000003 - Estorno de crédito"}},
      {"NFS-e", [&] { TFuncoesModuloRT_Classificacao::Lista_NFSe(combo); }, {kNaoInformado, "200001 - Redução de 60%"}},
  };
  for (const auto& c : casos) {
    c.vincular();
    EXPECT_EQ(Itens(combo), c.itens) << c.nome;
    EXPECT_EQ(combo.currentText().toStdString(), kNaoInformado) << c.nome;
  }
  // The combo still holds the rows of the last case, so this also shows that a binding with no
  // rows clears the old ones.
  conn().ExecuteRaw("delete from rt_cclasstrib");
  TFuncoesModuloRT_Classificacao::Lista_CTE(combo);
  EXPECT_EQ(Itens(combo), std::vector<std::string>{kNaoInformado}) << "empty tables: only the empty choice";
  EXPECT_TRUE(programa.alerta.Mensagens().empty());
}

// The combo's text and the document's field are checked separately, because a new binding may
// change what is shown but must leave the stored code alone.
TEST_F(Classificacao, TheChoiceStaysWhileTheListHoldsItAndTheFieldIsNeverWritten) {
  Documento doc("000002");
  TDBMemoC memo;
  // The optional memo repeats the combo's full text read-only, and it has to follow when the
  // choice is reset further down.
  TFuncoesModuloRT_Classificacao::Lista_CTE(doc.combo, &memo);
  EXPECT_EQ(doc.combo.currentText().toStdString(), "000002 - Tributação regular");
  EXPECT_TRUE(memo.isReadOnly());
  EXPECT_EQ(memo.toPlainText().toStdString(), "000002 - Tributação regular");
  // A download takes the code off the CT-e: the combo shows the empty choice,
  // the document still holds the old code until the user chooses again.
  conn().ExecuteRaw("update rt_cclasstrib set indcte = false where cclasstrib = '000002'");
  TFuncoesModuloRT_Classificacao::Lista_CTE(doc.combo, &memo);
  EXPECT_EQ(doc.combo.currentText().toStdString(), kNaoInformado);
  EXPECT_EQ(memo.toPlainText().toStdString(), kNaoInformado);
  EXPECT_EQ(doc.Campo(), "000002");
  // Were the dataset left in edit state, a later post could save a change the user did not make.
  EXPECT_FALSE(doc.dados.Editing());
  // Another document whose list holds the code keeps it.
  Documento outro("000001");
  // 000001 is in both the CT-e and the CT-e OS lists, so switching from one to the other keeps it.
  // The NFCom list below holds only 000003, so there the shown choice resets while the field keeps
  // 000001.
  TFuncoesModuloRT_Classificacao::Lista_CTE(outro.combo);
  TFuncoesModuloRT_Classificacao::Lista_CTEOs(outro.combo);
  EXPECT_EQ(outro.combo.currentText().toStdString(), "000001 - Situações tributadas integralmente");
  TFuncoesModuloRT_Classificacao::Lista_NFCom(outro.combo);
  EXPECT_EQ(outro.combo.currentText().toStdString(), kNaoInformado);
  EXPECT_EQ(outro.Campo(), "000001");
  // A combo without a field keeps what it shows.
  TDBLookupComboBoxC solto;
  TFuncoesModuloRT_Classificacao::Lista_CTE(solto);
  // With no field to read the code from, the choice exists only in the combo itself, so the second
  // binding has to carry it over.
  solto.SetKeyValue(QString("410001"));
  TFuncoesModuloRT_Classificacao::Lista_CTE(solto);
  EXPECT_EQ(solto.currentText().toStdString(), "410001 - Imunidade");
}

// The codes the search offers, in its order.
std::vector<std::string> Codigos(TFPesquisaRegistro& p) {
  // Reads the rows through the search window's own dataset, so filters applied by the window count
  // too. The result is sorted, which makes the comparison independent of row order; expected lists
  // must therefore be written in ascending order.
  std::vector<std::string> r;
  auto* q = p.DSPesquisa->DataSet();
  for (q->First(); !q->Eof(); q->Next()) r.push_back(q->FieldByName("cclasstrib").AsString());
  std::sort(r.begin(), r.end());
  return r;
}

TEST_F(Classificacao, SearchFiltersAsEachCallerAsks) {
  using T = TTipoPesquisaCClassTrib;
  // The code to ignore is compared as given here, unlike in the NF-e list: " 000001" with its
  // leading blank matches no row and both codes stay, while "000001" removes one. Only a text of
  // blanks alone counts as no code. 999001, which the CT-e list does show, is absent from every
  // search because its CST is unknown.
  const struct {
    const char* nome;
    T tipo;
    bool indicadores;  // the five Booleans (true: no filter)
    const char* ignorar;
    std::vector<std::string> codigos;
  } casos[] = {
      // The CT-e screens: neither regular taxation nor a CST with credit transfer; no unknown CST.
      {"CT-e entry form", T::tpcCTE, false, "", {"000001"}},
      {"CT-e OS entry form", T::tpcCTEOs, false, "", {"000001"}},
      // The operation-type form: every classification of the document with a known CST.
      {"operation type, CT-e", T::tpcCTE, true, "", {"000001", "000002", "410001"}},
      {"operation type, NFCom", T::tpcNFCom, true, "", {"000003"}},
      {"NFCom without credit reversal", T::tpcNFCom, false, "", {}},
      {"operation type, NF-e", T::tpcNFE, true, "", {"000001", "200001"}},
      {"a code to ignore", T::tpcNFE, true, " 000001", {"000001", "200001"}},
      {"a code to ignore, exact", T::tpcNFE, true, "000001", {"200001"}},
      {"a quote matched literally", T::tpcNFE, true, "000001' or '1'='1", {"000001", "200001"}},
      {"a blank code to ignore", T::tpcNFSe, true, "   ", {"200001"}},
      {"every document", T::tpvTodos, true, "", {"000001", "000002", "000003", "200001", "410001"}},
  };
  for (const auto& c : casos) {
    Documento doc("");
    // This start value makes a window that did not open fail the comparison, even in the case that
    // expects no codes at all.
    std::vector<std::string> achados{"<not shown>"};
    // The search is modal, so what happens inside it is queued first and runs while the call to
    // Pesquisa below is still waiting.
    acoes.push_back([&](QWidget& w) {
      auto& p = static_cast<TFPesquisaRegistro&>(w);
      EXPECT_EQ(p.windowTitle().toStdString(), "Pesquisa Classificação Tributária");
      achados = Codigos(p);
      // Closing as rejected is what makes the search return 0 and leave the document's field null,
      // both checked after the call.
      static_cast<QDialog&>(p).done(QDialog::Rejected);
    });
    // One value serves all five indicators, so the cases cover all filters on or all off, not a
    // mix of them.
    const bool b = c.indicadores;
    EXPECT_EQ(TFuncoesModuloRT_Classificacao::Pesquisa(doc.combo, c.tipo, b, b, b, b, b, c.ignorar), 0) << c.nome;
    EXPECT_EQ(achados, c.codigos) << c.nome;
    EXPECT_EQ(doc.Campo(), "<null>") << c.nome;
  }
  EXPECT_TRUE(programa.alerta.Mensagens().empty()) << ::testing::PrintToString(programa.alerta.Mensagens());
}

TEST_F(Classificacao, TheChosenCodeGoesIntoTheComboAndItsField) {
  Documento doc("");
  // The row is put in edit state first, because confirming the search writes the chosen code into
  // the field.
  doc.dados.Edit();
  TFuncoesModuloRT_Classificacao::Lista_CTE(doc.combo);
  acoes.push_back([&](QWidget& w) {
    auto& p = static_cast<TFPesquisaRegistro&>(w);
    auto* q = p.DSPesquisa->DataSet();
    // Confirming takes the row the dataset stands on, so moving to 410001 is the same as the user
    // selecting it.
    ASSERT_TRUE(q->Locate("cclasstrib", {db::Value(std::string("410001"))}));
    Foto(p, "rt-classificacao-pesquisa");
    p.ui().BtnConfirma->click();
  });
  EXPECT_GT(TFuncoesModuloRT_Classificacao::Pesquisa(doc.combo, TTipoPesquisaCClassTrib::tpcCTE, true, true, true,
                                                     true, true, ""),
            0);
  EXPECT_EQ(doc.combo.currentText().toStdString(), "410001 - Imunidade");
  EXPECT_EQ(doc.Campo(), "410001");
  // A read-only field: no search at all.
  Documento fixo("000001");
  // The field is locked after the row was loaded, so it holds 000001 but cannot take another code.
  // With nothing to choose for, the search returns 0 without opening.
  fixo.dados.FieldByName("cclasstrib").setReadOnly(true);
  // The first search left its window in this record; emptied, it shows whether the second call
  // opened one.
  janelas.clear();
  EXPECT_EQ(TFuncoesModuloRT_Classificacao::Pesquisa(fixo.combo, TTipoPesquisaCClassTrib::tpcCTE, false, false,
                                                     false, false, false, ""),
            0);
  EXPECT_TRUE(janelas.empty());
}

TEST_F(Classificacao, ABindingAfterTheDownloadShowsTheNewRows) {
  TDBLookupComboBoxC combo;
  TFuncoesModuloRT_Classificacao::Lista_CTE(combo);
  // The empty choice and the four CT-e classifications of the test data. The number fixes the
  // starting point, so the shorter list at the end can only come from the download.
  ASSERT_EQ(combo.count(), 5);
  // This peer does not insist on a client certificate, because the client below looks for
  // certificates in a folder this test does not create.
  fxtest::HttpsPeer peer(fxtest::HttpsPeer::Modo::CertificadoOpcional);
  tax::rt::TRequestConformidadeFacil cliente("", {platform::crypto::SecretText("1234")});
  cliente.UrlBase = peer.Url("/rt/ok/");
  cliente.CaBundle = fxtest::TestCert("ca.pem");
  cliente.PastaCertificados = programa.pasta() / "sem-certificados";
  std::string erro;
  // Fatal on purpose: after a failed download the old rows would still be listed, and the
  // comparison below would hide the real reason, which is in erro.
  ASSERT_TRUE(cliente.AtualizarTabelasReforma(erro)) << erro;
  // The same combo is bound again with nothing reset by hand: it goes from five entries to three,
  // so the binding reads the tables anew.
  TFuncoesModuloRT_Classificacao::Lista_CTE(combo);
  EXPECT_EQ(Itens(combo), (std::vector<std::string>{kNaoInformado, "000001 - Situações tributadas integralmente",
                                                    "200001 - Redução de 60%"}));
}

}  // namespace
