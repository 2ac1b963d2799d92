// The entry form's two XML imports wired as the program wires them: leaving
// "Subcontratação" reads a previous carrier's CT-e (a real road sample) into
// the edited row and shows the parties it found or created; "Importar XML
// Nf-e" sets the cargo value and the embedded documents list shows the notes.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <filesystem>
#include <fstream>

#include "AmostrasCTe.h"
#include "CadastroCTeTeste.h"
#include "NotasXmlTeste.h"
#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "registers/documentos/TFuncoesDocumentos.h"
#include "ui_TFCadastroCTE.h"

namespace {

namespace fs = std::filesystem;
using cte::gestao::telas::TDadosCTeAnterior;
using cte::gestao::telas::TFCadastroCTE;
using cte::gestao::telas::TImportacaoXmlCTe;
using namespace cadastrocte;
using namespace registrostest;
using amostrascte::Amostra;

// Drives the CT-e entry form with its two XML imports hooked up, from the user's gesture to the
// edited row, the boxes and the database. Each test opens the form on a row it has inserted, sets
// the callback that names the file and the answer to the question, and then leaves the service box
// or clicks the import button. Those two must be set before the gesture, because the import asks
// and reads while it is handled. The hooks and file callbacks are static and outlive a test, so
// SetUp fills the two hooks and TearDown clears everything. Results are read back with Numero and
// Valor from the row and with Id from SQL.
class ImportacoesCadastroCTe : public CadastroCTeTeste {
 protected:
  void SetUp() override {
    CadastroCTeTeste::SetUp();
    // A skip or a fatal failure ends the base SetUp but not this one, so without this return the
    // hooks would be installed for a fixture that is not ready.
    if (IsSkipped() || HasFatalFailure()) return;
    // The same glue as the program's composition.
    TFCadastroCTE::ImportarCTeAnterior = [](TFCadastroCTE& f) {
      // The callback holds the form by reference, so it has to run while the form is still open.
      TImportacaoXmlCTe::ImportarCTeAnterior(f.CodigoCTe(),
                                             [&f](const TDadosCTeAnterior& d) { f.AplicarCTeAnterior(d); });
    };
    TFCadastroCTE::ImportarXMLNFe = [](long long codcte) {
      // The hook carries the code as long long while the import takes 32 bits; the cast keeps the
      // value up to 2147483647.
      return TImportacaoXmlCTe::ImportarXMLNFe(static_cast<int32_t>(codcte));
    };
  }
  void TearDown() override {
    // Cleared before the base TearDown so that no later test in the process runs a lambda set
    // here; setting a callback that was not used to null does no harm.
    TFCadastroCTE::ImportarCTeAnterior = nullptr;
    TFCadastroCTE::ImportarXMLNFe = nullptr;
    TImportacaoXmlCTe::EscolherXml = nullptr;
    TImportacaoXmlCTe::EscolherXmlsNFe = nullptr;
    CadastroCTeTeste::TearDown();
  }
  // The column is compared with the formatted document, so the digits passed in are formatted
  // first. min picks the lowest code if a document is repeated, and coalesce turns "none found"
  // into 0.
  int ParticipantePor(const std::string& documento) {
    return Id("select coalesce(min(codparticipante), 0) from participante where cnpjcpf = '" +
              registers::TFuncoesDocumentos::FormataCPFCNPJ(documento) + "'");
  }
  // Chooses the service and leaves its box as the user does.
  void EscolherServicoESair(TFCadastroCTE& f, const char* servico) {
    auto& p = f.painel();
    EscolherItem(*p.dbcTipoServico, servico);
    // Moving the focus to another field is what produces the exit; the import question hangs on
    // that, not on the choice of the item.
    Focar(*p.edRNTRC);
  }
};

TEST_F(ImportacoesCadastroCTe, SubcontratacaoImportaOCTeAnteriorNoFormulario) {
  // 777 and 'ANTES' differ from the sample's 52585.10 and product name, so the later checks prove
  // that the import replaced them.
  auto& f = Abrir(Cte("valordacarga, produtopredominante", "777, 'ANTES'"), "57");
  auto& p = f.painel();
  const std::string amostra = Amostra("02_");
  TImportacaoXmlCTe::EscolherXml = [amostra] { return amostra; };
  programa.alerta.Responder(true);
  EscolherServicoESair(f, "Subcontratação");
  // Comparing the whole list also proves that the import raised no second message, such as a read
  // error.
  EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"Deseja Importar os Dados Do CT-e Anterior"});

  const int remetente = ParticipantePor("07526557000886");
  const int destinatario = ParticipantePor("07526557001858");
  const int expeditor = ParticipantePor("10594397000140");
  // ParticipantePor gives 0 for a party that was not created. Stopping here keeps the comparisons
  // below from passing as 0 against 0.
  ASSERT_GT(remetente, 0);
  ASSERT_GT(destinatario, 0);
  ASSERT_GT(expeditor, 0);
  // The XML carries municipality codes while the row holds codcidade, so the expected value goes
  // through the cidade table.
  EXPECT_EQ(Numero("codcidadeinicioprestacao"), Id("select min(codcidade) from cidade where codigomunicipio = 2301000"));
  EXPECT_EQ(Numero("codcidadefimprestacao"), Id("select min(codcidade) from cidade where codigomunicipio = 2211001"));
  EXPECT_EQ(Numero("codremetente"), remetente);
  EXPECT_EQ(Numero("coddestinatario"), destinatario);
  EXPECT_EQ(Numero("codexpeditor"), expeditor);
  // Applying the imported data must leave the service just chosen by the user as it is.
  EXPECT_EQ(Valor("tiposervico"), "Subcontratação");
  EXPECT_DOUBLE_EQ(Numero("valordacarga"), 52585.10);
  EXPECT_EQ(Valor("produtopredominante"), "GUARANA CHP ANTARCTICA PET 200ML SH C/12");
  // The boxes show what was set: types, lookups enabled, each party's details.
  EXPECT_EQ(p.dbcTipoRemetente->currentText().toStdString(), "Com Remetente");
  EXPECT_EQ(p.dbcTipoDestinatario->currentText().toStdString(), "Com Destinatário");
  EXPECT_EQ(p.dbcTipoExpeditor->currentText().toStdString(), "Com Expeditor");
  // The payer box names a role, here the dispatcher, so it is compared with that role's text and
  // not with a participant.
  EXPECT_EQ(p.dbcTipoTomador->currentText().toStdString(), "Expeditor");
  EXPECT_EQ(p.dblRemetente->KeyValue().toInt(), remetente);
  EXPECT_EQ(p.dblExpeditor->KeyValue().toInt(), expeditor);
  EXPECT_TRUE(p.dblRemetente->isEnabled());
  EXPECT_TRUE(p.dblExpeditor->isEnabled());
  EXPECT_EQ(p.edCnpjRemetente->text().toStdString(), registers::TFuncoesDocumentos::FormataCPFCNPJ("07526557000886"));
  EXPECT_EQ(p.edCnpjDestinatario->text().toStdString(),
            registers::TFuncoesDocumentos::FormataCPFCNPJ("07526557001858"));
  EXPECT_EQ(p.edCnpjExpeditor->text().toStdString(), registers::TFuncoesDocumentos::FormataCPFCNPJ("10594397000140"));
  EXPECT_FALSE(p.edCidadeRemetente->text().isEmpty());
  EXPECT_FALSE(p.edCidadeExpeditor->text().isEmpty());
  p.pcPrincipal->setCurrentWidget(p.tabEnvolvidos);
  Foto(f, "cte57_subcontratacao_importada");
  // The previous document's key came with it, on the edited CT-e.
  EXPECT_EQ(Id("select count(*) from infodocanterior where codcte = " + std::to_string(f.CodigoCTe()) +
               " and chave = '26200110594397000140571910000000171000000087'"),
            1);
  // The import fills the row but leaves it in edit, so the user can still confirm or cancel.
  EXPECT_TRUE(modulo->Tab().Editing());
}

TEST_F(ImportacoesCadastroCTe, SubcontratacaoRecusadaOuOutroServicoNadaMuda) {
  // All three columns get values beforehand, so a refused import that still wrote or blanked one
  // of them would show.
  auto& f = Abrir(Cte("valordacarga, produtopredominante, codremetente",
                      "777, 'ANTES', " + std::to_string(remetenteSP)),
                  "57");
  TImportacaoXmlCTe::EscolherXml = [] {
    // ADD_FAILURE is used because ASSERT macros return without a value and cannot stand in a
    // lambda that returns a string. Reaching this callback at all is the failure.
    ADD_FAILURE() << "dialog";
    return std::string();
  };
  // Another service asks nothing; "no" reads nothing.
  EscolherServicoESair(f, "Redespacho");
  EXPECT_TRUE(programa.alerta.Mensagens().empty());
  programa.alerta.Responder(false);
  EscolherServicoESair(f, "Subcontratação");
  // The first exit left the list empty, so this one message comes from the second exit alone.
  EXPECT_EQ(programa.alerta.Mensagens().size(), 1u);
  EXPECT_DOUBLE_EQ(Numero("valordacarga"), 777);
  EXPECT_EQ(Valor("produtopredominante"), "ANTES");
  EXPECT_EQ(Numero("codremetente"), remetenteSP);
  // An import can create participants, so their number is checked as well as the row.
  EXPECT_EQ(Id("select count(*) from participante"), 3);
}

TEST_F(ImportacoesCadastroCTe, ImportarXmlNFeDoFormulario) {
  auto& f = Abrir(Cte("valordacarga, tipodocumentos", "777, 'NF-e'"), "57");
  auto& p = f.painel();
  // The documents list sits on a page inside a page. Both are brought forward and the pending
  // events run before the grid is searched for and counted.
  p.pcPrincipal->setCurrentWidget(p.tabCTeNormal);
  p.pcCTENormal->setCurrentWidget(p.tabDocumentos);
  QApplication::processEvents();
  auto* grade = p.pnDocumentosCTE->findChild<QAbstractItemView*>();
  // Fatal checks, because the next lines go through both pointers.
  ASSERT_NE(grade, nullptr);
  ASSERT_NE(grade->model(), nullptr);
  EXPECT_EQ(grade->model()->rowCount(), 0);

  const fs::path pasta = fs::path(FX_TEST_TMP) / "importacoes_cadastro_cte";
  fs::create_directories(pasta);
  const std::string nota = (pasta / "nota.xml").string();
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // import finds a complete file. trunc replaces what an earlier run left there.
  std::ofstream(nota, std::ios::binary | std::ios::trunc)
      << nfetest::Processada(nfetest::Nota("3500.51", {{"2", "CAIXA", "3"}}));
  TImportacaoXmlCTe::EscolherXmlsNFe = [nota] { return std::vector<std::string>{nota}; };
  programa.alerta.Responder(true);
  p.PngSpeedButton1->click();
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(Numero("valordacarga"), 3500.51);
  EXPECT_TRUE(modulo->Tab().Editing());
  EXPECT_EQ(grade->model()->rowCount(), 1);
  Foto(f, "cte57_documentos_importados");

  // "No": neither the cargo value nor the list changes.
  modulo->Tab().FieldByName("valordacarga").SetValue(db::Value(10.0));
  programa.alerta.Responder(false);
  p.PngSpeedButton1->click();
  EXPECT_DOUBLE_EQ(Numero("valordacarga"), 10.0);
  // The one note from the accepted import stays: a refusal neither adds it again nor empties the
  // list.
  EXPECT_EQ(grade->model()->rowCount(), 1);
}

}  // namespace
