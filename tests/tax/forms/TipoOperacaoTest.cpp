// The operation types: the schema's table, trigger and CT-e rows, the
// classification an operation type brings, the edit form's one-document rule
// with its two messages, the lookup order, the per-document lookup and
// search, and the register's new, change and delete with their audit rows.
#include <gtest/gtest.h>

#include "TelasRTTeste.h"
#include "app/forms/TFListaRegistro.h"
#include "app/forms/TFPesquisaRegistro.h"
#include "app/kit/TDBCheckBoxC.h"
#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBMemoC.h"
#include "app/kit/TDataSource.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/dataset/Query.h"
#include "tax/forms/TFCadastroTipoOperacao.h"
#include "tax/forms/TFuncoesModuloTipoOperacao.h"
#include "tax/rt/TController_TipoOperacao.h"
#include "ui_PainelCadastroTipoOperacao.h"
#include "ui_TFCadastroPadrao.h"
#include "ui_TFListaPadrao.h"
#include "ui_TFPesquisaPadrao.h"

namespace {

namespace db = platform::db;
using app::forms::TFListaRegistro;
using app::forms::TFPesquisaRegistro;
using app::kit::TDBLookupComboBoxC;
using tax::forms::TFCadastroTipoOperacao;
using tax::forms::TFuncoesModuloTipoOperacao;
using tax::rt::TTipoPesquisaTipoOperacao;
using namespace registrostest;

// Adds the module's data object to the shared fixture. Tests queue what the user would do in acoes
// before calling the module function that opens the window; the lambdas capture locals by
// reference, so they must run before the test returns.
class TipoOperacao : public telasrt::TelasRT {
 protected:
  void SetUp() override {
    TelasRT::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Comes after the base SetUp so that the connection is already defined when the data object is
    // first asked for.
    Conduzir(TFuncoesModuloTipoOperacao::CriarDM());
  }
  // Packs one row into description|classification|flags|rt_tpoper, the flags being NF-e, NFS-e,
  // CT-e and NFCom as 1 or 0. A CT-e type with classification 410001 thus reads
  // "...|410001|0010|...". The condition must match exactly one row, otherwise the text gives the
  // number found, such as "<0 rows>".
  std::string Linha(const std::string& where) {
    const auto r = conn().ExecuteRaw(
        "select descricao, coalesce(cclasstrib, '<null>'), indnfe, indnfse, indcte, indnfcom, "
        "coalesce(rt_tpoper, '<null>') from tipooperacao where " + where);
    if (r.rowCount() != 1) return "<" + std::to_string(r.rowCount()) + " rows>";
    std::string s = r.field(0, 0).AsText() + "|" + r.field(0, 1).AsText() + "|";
    for (int i = 2; i < 6; ++i) s += r.field(0, i).AsBool() ? "1" : "0";
    return s + "|" + r.field(0, 6).AsText();
  }
  // An unchecked cast: the action using it must be queued for the edit form and no other window.
  static auto& Form(QWidget& w) { return static_cast<TFCadastroTipoOperacao&>(w); }
  // A choice made by the user (the combo writes its field on activation).
  static void Escolher(QComboBox& combo, const QString& texto) {
    const int i = combo.findText(texto);
    // A fatal assertion leaves only this helper; the calling action goes on with the combo
    // unchanged.
    ASSERT_GE(i, 0) << texto.toStdString();
    combo.setCurrentIndex(i);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so without this line the
    // combo would show the text and the field would keep its old value.
    emit combo.activated(i);
  }
};

TEST_F(TipoOperacao, TheSchemaGivesTheTableItsTriggerAndTheFiveCteTypes) {
  const auto r = conn().ExecuteRaw(
      "select descricao, posicao, indnfe, indnfse, indcte, indnfcom, cclasstrib is null, rt_tpoper "
      "from tipooperacao order by posicao");
  std::vector<std::string> linhas;
  for (int i = 0; i < r.rowCount(); ++i) {
    std::string s = r.field(i, 0).AsText() + "|" + r.field(i, 1).AsText() + "|";
    // Five columns here, not four: the document flags and then "cclasstrib is null". "00101"
    // therefore means CT-e only, with no classification.
    for (int c = 2; c < 7; ++c) s += r.field(i, c).AsBool() ? "1" : "0";
    linhas.push_back(s + "|" + r.field(i, 7).AsText());
  }
  EXPECT_EQ(linhas, (std::vector<std::string>{"Prestação de serviço de transporte|15|00101|",
                                              "Transporte - subcontratação|16|00101|",
                                              "Transporte - redespacho|17|00101|",
                                              "Transporte - complemento de valores|18|00101|",
                                              "Transporte a ente governamental|19|00101|1 - Fornecimento"}));
  // Whoever writes it, an empty or blank classification is stored as null.
  const struct {
    const char* valor;
    const char* lido;
  } casos[] = {{"null", "<null>"}, {"''", "<null>"}, {"'   '", "<null>"}, {"' 01 '", " 01 "}, {"'000001'", "000001"}};
  // The ' 01 ' case shows that blanks are not trimmed from a value that has other characters; only
  // a wholly blank one becomes null.
  for (const auto& c : casos) {
    conn().ExecuteRaw(std::string("insert into tipooperacao (descricao, cclasstrib) values ('t', ") + c.valor + ")");
    EXPECT_EQ(Valor("select coalesce(cclasstrib, '<null>') from tipooperacao where descricao = 't'"), c.lido)
        << "insert " << c.valor;
    // A non-null value goes in first, so that a null read after the next update comes from that
    // update and not from the insert above.
    conn().ExecuteRaw("update tipooperacao set cclasstrib = 'x' where descricao = 't'");
    conn().ExecuteRaw(std::string("update tipooperacao set cclasstrib = ") + c.valor + " where descricao = 't'");
    EXPECT_EQ(Valor("select coalesce(cclasstrib, '<null>') from tipooperacao where descricao = 't'"), c.lido)
        << "update " << c.valor;
    // Removed on each pass because the queries look the row up by its description and expect a
    // single match.
    conn().ExecuteRaw("delete from tipooperacao where descricao = 't'");
  }
  conn().ExecuteRaw("insert into tipooperacao (descricao) values ('padrão')");
  // The last part is empty rather than "<null>": rt_tpoper defaults to an empty text, while the
  // classification defaults to null and the four flags to false.
  EXPECT_EQ(Linha("descricao = 'padrão'"), "padrão|<null>|0000|");
}

TEST_F(TipoOperacao, TheClassificationAnOperationTypeBrings) {
  conn().ExecuteRaw("insert into tipooperacao (descricao, cclasstrib) values ('com', '000001'), ('sem', null)");
  const auto id = [&](const char* d) {
    return static_cast<int32_t>(Contagem(std::string("select id from tipooperacao where descricao = '") + d + "'"));
  };
  // An id of zero, an id with no row and a row with a null classification give the same empty
  // text, so a caller cannot tell them apart by the result.
  const struct {
    int32_t id;
    const char* cclasstrib;
  } casos[] = {{0, ""}, {999999, ""}, {id("sem"), ""}, {id("com"), "000001"}};
  for (const auto& c : casos) EXPECT_EQ(tax::rt::TController_TipoOperacao::GetCClassTrib(c.id), c.cclasstrib) << c.id;
}

TEST_F(TipoOperacao, ANewTypeNeedsADocumentAndKeepsOnlyOne) {
  // The schema already brings rows, so the refused save is checked against this starting count and
  // not against zero.
  const auto linhas = Contagem("select count(*) from tipooperacao");
  acoes.push_back([&](QWidget& w) {
    auto& f = Form(w);
    auto& p = f.painel();
    EXPECT_EQ(f.windowTitle(), "Cadastro Tipo Operação");
    EXPECT_FALSE(f.ui().BtnProximo->isVisible()) << "no record navigation";
    EXPECT_FALSE(p.edCodigo->isEnabled());
    for (auto* c : {p.chkIndNFe, p.chkIndNFSe, p.chkIndCTe, p.chkIndNFCom}) EXPECT_FALSE(c->isChecked());
    Digitar(*p.edDescricao, "Frete de retorno");
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(Mensagem(), TFCadastroTipoOperacao::kMarqueUmDocumento);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Contagem("select count(*) from tipooperacao"), linhas) << "nothing saved";
    // NF-e: the NF-e list; then CT-e: NF-e unmarked, its classification gone, the CT-e list.
    p.chkIndNFe->click();
    // Of the fixture's classifications only 000001 and 200001 are marked for NF-e, which puts
    // 200001 last.
    EXPECT_EQ(Itens(*p.dblCClassTrib).back(), "200001 - Redução de 60%");
    Escolher(*p.dblCClassTrib, "200001 - Redução de 60%");
    EXPECT_EQ(f.DSTabela->DataSet()->FieldByName("cclasstrib").AsString(), "200001");
    EXPECT_EQ(p.memoCClasstrib->toPlainText(), "200001 - Redução de 60%");
    // Drops the message of the refused confirmation, so that the check after the click sees only
    // what the change of document raises, which is nothing.
    programa.alerta.Limpar();
    p.chkIndCTe->click();
    EXPECT_TRUE(programa.alerta.Mensagens().empty()) << ::testing::PrintToString(programa.alerta.Mensagens());
    EXPECT_FALSE(p.chkIndNFe->isChecked());
    EXPECT_TRUE(p.chkIndCTe->isChecked());
    EXPECT_TRUE(f.DSTabela->DataSet()->FieldByName("cclasstrib").IsNull());
    EXPECT_EQ(p.dblCClassTrib->currentText().toStdString(), "Não Informado");
    // The list holds the four classifications marked for CT-e after the empty choice; 000003 and
    // 200001 are not among them. 999001 is listed although its CST has no row in rt_cst.
    EXPECT_EQ(Itens(*p.dblCClassTrib),
              (std::vector<std::string>{"Não Informado", "000001 - Situações tributadas integralmente",
                                        "000002 - Tributação regular", "410001 - Imunidade",
                                        "999001 - CST desconhecido"}));
    // Unmarking the only document: marked again, with its message.
    programa.alerta.Limpar();
    p.chkIndCTe->click();
    EXPECT_TRUE(p.chkIndCTe->isChecked());
    // The field is checked besides the box, since the row is saved from the dataset and a box
    // marked again on screen alone would store false.
    EXPECT_TRUE(f.DSTabela->DataSet()->FieldByName("indcte").AsBoolean());
    EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{TFCadastroTipoOperacao::kUmDocumento});
    Escolher(*p.dblCClassTrib, "410001 - Imunidade");
    Escolher(*p.cbRtTpOper, "2 - Recebimento de pagamento");
    Foto(f, "tipooperacao-cadastro");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloTipoOperacao::Novo(nullptr));
  EXPECT_EQ(Linha("descricao = 'Frete de retorno'"), "Frete de retorno|410001|0010|2 - Recebimento de pagamento");
  // Exactly one audit row: the first confirmation, refused for want of a document, left none.
  EXPECT_EQ(Historico(), std::vector<std::string>{"Inserção"});
  EXPECT_EQ(Historico("modulo"), std::vector<std::string>{"Tipo Operação"});
}

TEST_F(TipoOperacao, ChangingTheDocumentKeepsTheClassificationOnlyWithinTheSameKind) {
  // Rows written by other means are taken as they are: one with no document.
  conn().ExecuteRaw(
      "delete from tipooperacao; insert into tipooperacao (descricao, cclasstrib, rt_tpoper) values "
      "('Sem documento', '200001', '1 - Fornecimento')");
  // The table now holds a single row, so this is the one Alterar edits, and Linha("true") below
  // can match it without a narrower condition.
  auto& lista = TFuncoesModuloTipoOperacao::CriarDM().QLista();
  lista.Open();
  acoes.push_back([&](QWidget& w) {
    auto& f = Form(w);
    auto& p = f.painel();
    EXPECT_EQ(p.dblCClassTrib->currentText().toStdString(), "200001 - Redução de 60%") << "no document: NF-e's list";
    p.chkIndNFe->click();  // the same kind: the classification stays
    EXPECT_EQ(f.DSTabela->DataSet()->FieldByName("cclasstrib").AsString(), "200001");
    // 200001 is marked for NFS-e as well, so the clearing follows from the change of kind and not
    // from the code being absent in the new list.
    p.chkIndNFSe->click();  // another kind whose list holds it too: cleared all the same
    EXPECT_FALSE(p.chkIndNFe->isChecked());
    EXPECT_TRUE(f.DSTabela->DataSet()->FieldByName("cclasstrib").IsNull());
    // The empty item of the governmental operation stores an empty text.
    Escolher(*p.cbRtTpOper, "");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloTipoOperacao::Alterar(&lista));
  // The flags moved from 0000 to 0100, and the last part is an empty text where "1 - Fornecimento"
  // was stored.
  EXPECT_EQ(Linha("true"), "Sem documento|<null>|0100|");
  // A row still without a document is not saved by the form.
  conn().ExecuteRaw("update tipooperacao set indnfse = false");
  // The flag was changed by plain SQL behind the open dataset. Reopening reads the row again;
  // otherwise the form would start from the NFS-e mark it saved before.
  lista.Close();
  lista.Open();
  acoes.push_back([&](QWidget& w) {
    auto& f = Form(w);
    Digitar(*f.painel().edDescricao, "Outro nome");
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(Mensagem(), TFCadastroTipoOperacao::kMarqueUmDocumento);
    EXPECT_TRUE(f.isVisible());
    f.ui().BtnCancelar->click();
  });
  // The result is true although the edit was cancelled, so it does not tell whether anything was
  // saved; the row read next does.
  ASSERT_TRUE(TFuncoesModuloTipoOperacao::Alterar(&lista));
  EXPECT_EQ(Linha("true"), "Sem documento|<null>|0000|");
}

TEST_F(TipoOperacao, ADescriptionLongerThanItsColumnIsRefused) {
  acoes.push_back([&](QWidget& w) {
    auto& f = Form(w);
    auto& d = *f.painel().edDescricao;
    // The limit counts characters, not bytes: "é" takes two bytes in UTF-8, so the 100 accepted
    // below are 200 bytes, and 101 are refused.
    Colar(d, QString(101, QChar(u'é')));
    QApplication::processEvents();
    EXPECT_EQ(d.text(), "") << "nothing cut to fit";
    EXPECT_NE(Mensagem().find("no máximo 100 caracteres"), std::string::npos) << Mensagem();
    // The refused paste left the field empty, so this one starts from nothing and reaches exactly
    // 100.
    Colar(d, QString(100, QChar(u'é')));
    EXPECT_EQ(d.text().size(), 100);
    f.ui().BtnCancelar->click();
  });
  ASSERT_TRUE(TFuncoesModuloTipoOperacao::Novo(nullptr));
}

TEST_F(TipoOperacao, LookupsByDocumentInPositionThenRankOrder) {
  conn().ExecuteRaw(
      "delete from tipooperacao; insert into tipooperacao (descricao, posicao, indcte, indnfe) values "
      "('Delta', null, true, false), ('Alfa', 3, true, false), ('Charlie', null, true, false), "
      "('Bravo', null, false, true), ('Echo', 1, true, false)");
  // Ranks by description over the whole table: Alfa 1, Bravo 2, Charlie 3, Delta 4, Echo 5.
  TDBLookupComboBoxC combo;
  // A type without a position is placed by its rank. Over all types the keys are Echo 1, Bravo 2,
  // Alfa 3, Charlie 3 and Delta 4, with Alfa before Charlie on the tie. Ranking among CT-e types
  // alone would give Charlie 2 and put it ahead of Alfa, which the first case rules out. CT-e
  // comes again at the end to show that the same combo fills properly after an empty list.
  const struct {
    TTipoPesquisaTipoOperacao documento;
    std::vector<std::string> itens;
  } casos[] = {
      {TTipoPesquisaTipoOperacao::tpoCTe, {"Echo", "Alfa", "Charlie", "Delta"}},
      {TTipoPesquisaTipoOperacao::tpoTodos, {"Echo", "Bravo", "Alfa", "Charlie", "Delta"}},
      {TTipoPesquisaTipoOperacao::tpoNFe, {"Bravo"}},
      {TTipoPesquisaTipoOperacao::tpoNFCom, {}},
      {TTipoPesquisaTipoOperacao::tpoCTe, {"Echo", "Alfa", "Charlie", "Delta"}},
  };
  for (const auto& c : casos) {
    TFuncoesModuloTipoOperacao::Lista_PorDocumento(combo, c.documento);
    auto itens = Itens(combo);
    // Empty entries are dropped, so the cases compare only the named types and their order.
    itens.erase(std::remove(itens.begin(), itens.end(), std::string()), itens.end());
    EXPECT_EQ(itens, c.itens) << static_cast<int>(c.documento);
  }
  // A combo whose field is read-only is disabled.
  platform::dataset::MemDataSet dados;
  dados.AddColumn("codtipooperacao", db::FieldType::Integer);
  // One row with a null value, so the bound combo has a field to write to but no type chosen yet.
  dados.AddRow({db::Value()});
  dados.Open();
  app::kit::TDataSource fonte;
  fonte.SetDataSet(&dados);
  TDBLookupComboBoxC ligado;
  ligado.setDataField("codtipooperacao");
  ligado.SetDataSource(&fonte);
  TFuncoesModuloTipoOperacao::Lista_PorDocumento(ligado, TTipoPesquisaTipoOperacao::tpoCTe);
  EXPECT_TRUE(ligado.isEnabled());
  dados.FieldByName("codtipooperacao").setReadOnly(true);
  // The list is asked for again because the enabled state is checked after a call made with the
  // field already read-only.
  TFuncoesModuloTipoOperacao::Lista_PorDocumento(ligado, TTipoPesquisaTipoOperacao::tpoCTe);
  EXPECT_FALSE(ligado.isEnabled());
  // Writable again, because the search below stores the chosen id in this field.
  dados.FieldByName("codtipooperacao").setReadOnly(false);
  // The CT-e search holds only CT-e types; the chosen id goes into the combo and its field.
  dados.Edit();
  acoes.push_back([&](QWidget& w) {
    auto& p = static_cast<TFPesquisaRegistro&>(w);
    EXPECT_EQ(p.windowTitle(), "Pesquisa Tipo Operação");
    auto* q = p.DSPesquisa->DataSet();
    EXPECT_EQ(q->RecordCount(), 4);
    EXPECT_FALSE(q->Locate("descricao", {db::Value(std::string("Bravo"))}));
    // The row left current here is the one the confirmation takes, so the position has to be set
    // before the click.
    ASSERT_TRUE(q->Locate("descricao", {db::Value(std::string("Charlie"))}));
    Foto(p, "tipooperacao-pesquisa");
    p.ui().BtnConfirma->click();
  });
  const long long escolhido = TFuncoesModuloTipoOperacao::Pesquisa(ligado, TTipoPesquisaTipoOperacao::tpoCTe);
  EXPECT_EQ(escolhido, Contagem("select id from tipooperacao where descricao = 'Charlie'"));
  EXPECT_EQ(ligado.currentText(), "Charlie");
  // The id is checked in the field as well as in the combo, since showing "Charlie" alone would
  // not prove that the bound row received it.
  EXPECT_EQ(dados.FieldByName("codtipooperacao").AsInteger(), escolhido);
  // The list's search is not limited by a document.
  auto& lista = TFuncoesModuloTipoOperacao::CriarDM().QLista();
  lista.Open();
  acoes.push_back([&](QWidget& w) {
    // Five is the whole table: the four CT-e types and Bravo, which the search by document left
    // out.
    EXPECT_EQ(static_cast<TFPesquisaRegistro&>(w).DSPesquisa->DataSet()->RecordCount(), 5);
  });
  (void)TFuncoesModuloTipoOperacao::Pesquisa(&lista);
}

TEST_F(TipoOperacao, ListChangeAndDeleteWithTheirAuditRows) {
  // Taken before the delete, since afterwards the highest id in the table may be a lower one.
  const auto maior = Contagem("select max(id) from tipooperacao");
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFListaRegistro&>(w);
    EXPECT_EQ(f.windowTitle(), "Lista Tipo Operação");
    EXPECT_EQ(Titulos(*f.ui().DGLista),
              (std::vector<std::string>{"Código", "Descrição", "Classificação Tributária", "Posição", "NF-e", "NFS-e",
                                        "CT-e", "NFCom", "Oper. Ente Governamental"}));
    auto* lista = f.DSLista->DataSet();
    ASSERT_TRUE(lista->Locate("descricao", {db::Value(std::string("Transporte - redespacho"))}));
    EXPECT_EQ(lista->FieldByName("indcte").DisplayText(), "Sim");
    EXPECT_EQ(lista->FieldByName("indnfe").DisplayText(), "Não");
    Foto(f, "tipooperacao-lista");
    // Queued from inside the list's own action, because the edit form opens only when the change
    // button is clicked; it must be in the queue before that click.
    acoes.push_back([&](QWidget& c) {
      auto& e = Form(c);
      Digitar(*e.painel().edDescricao, "Transporte - redespacho intermediário");
      e.ui().BtnConfirmar->click();
      EXPECT_FALSE(e.isVisible()) << Mensagem();
    });
    f.ui().BtnAlterar->click();
    // The newest row: deleting it never hands its key out again.
    ASSERT_TRUE(lista->Locate("descricao", {db::Value(std::string("Transporte a ente governamental"))}));
    // The answer to the delete confirmation is prepared before the click that asks for it.
    programa.alerta.Responder(true);
    f.ui().BtnApagar->click();
    // Closes the list, which lets ChamaLista return and the checks below run.
    f.ui().BtnSair->click();
  });
  TFuncoesModuloTipoOperacao::ChamaLista();
  EXPECT_EQ(Contagem("select count(*) from tipooperacao where descricao = 'Transporte - redespacho intermediário'"), 1);
  EXPECT_EQ(Contagem("select count(*) from tipooperacao where descricao = 'Transporte a ente governamental'"), 0);
  // One audit row for each action, in the order they were made; searching the list adds none.
  EXPECT_EQ(Historico(), (std::vector<std::string>{"Alteração", "Exclusão"}));
  // No sequence set back: a new type takes a key above every earlier one.
  conn().ExecuteRaw("insert into tipooperacao (descricao) values ('novo')");
  // Compared with the highest id before the delete. With ids 1 to 5 and 5 deleted, a key worked
  // out as highest plus one would be 5 again and fail here, while a sequence that moves on gives
  // at least 6.
  EXPECT_GT(Contagem("select id from tipooperacao where descricao = 'novo'"), maior);
}

}  // namespace
