// The MDF-e vehicles over the program's own schema: the owner rule, the
// carrier type's plain combo, the owner's document, what the edits refuse,
// and the search and lookup by plate.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>

#include "../RegistroTeste.h"
#include "app/forms/TFCadastroRegistro.h"
#include "app/forms/TFPesquisaRegistro.h"
#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "registers/veiculomdfe/TFuncoesModuloVeiculoMDFe.h"
#include "ui_TFCadastroPadrao.h"
#include "ui_TFPesquisaPadrao.h"

namespace {

namespace ds = platform::dataset;
using app::forms::TFCadastroRegistro;
using app::forms::TFPesquisaRegistro;
using app::kit::TDBComboBoxC;
using app::kit::TDBEditC;
using registers::TFuncoesModuloVeiculoMDFe;
using namespace registrostest;

// The owner's controls, in their order; the first six follow the owner rule's required flag.
const char* const kDono[] = {"cbTipoProprietario", "cbUf",  "edRntrcProprietario", "edNome",
                             "DBEditC15",          "edIe",  "edTaf",               "edNroRegEstadual"};
// The labels of the first six controls in kDono, in the same order. The last two controls have no
// entry because the required marking does not reach them.
const char* const kRotulosDono[] = {"lbTipoProprietario", "lbUf", "lbRntrcProprietario", "lbNome", "lbDBEditC15", "lbIe"};

// A label counts as marked only when it is both bold and underlined, so a false result also covers
// a label with just one of the two.
bool Negrito(QWidget& f, const char* rotulo) {
  const QFont fonte = Filho<QLabel>(f, rotulo).font();
  return fonte.bold() && fonte.underline();
}

// Starts each case with no vehicles and offers two ways to get one: PreencherVeiculo types into an
// open form, while Inserir writes the row directly and Lista then finds it for Alterar.
class VeiculoMDFe : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    // The cases count rows and read codes without a filter, which holds only if the table starts
    // empty.
    conn().ExecuteRaw("delete from veiculomdfe");
    Conduzir(TFuncoesModuloVeiculoMDFe::CriarDM());
  }
  // Fills the vehicle's own fields and leaves the owner's to the case, so that a refusal on
  // confirming comes from what the case is testing.
  static void PreencherVeiculo(QWidget& f, const char* placa) {
    EscolherItem(Filho<TDBComboBoxC>(f, "cbTipoVeiculo"), "Tração");
    EscolherItem(Filho<TDBComboBoxC>(f, "cbTipoCarroceria"), "Fechada/Baú");
    Digitar(Filho<TDBEditC>(f, "edPlaca"), placa);
    EscolherItem(Filho<TDBComboBoxC>(f, "cbUfPlaca"), "PR");
    Digitar(Filho<TDBEditC>(f, "edTara"), "8500");
    EscolherItem(Filho<TDBComboBoxC>(f, "cbTipoRodado"), "Cavalo Mecânico");
  }
  // Goes around the form, so a row can hold what the form's owner rule would have emptied, such as
  // "Emitente" together with an owner's name.
  std::int64_t Inserir(const char* placa, const char* dono, const char* nome, const char* tipotransportador) {
    conn().Execute("insert into veiculomdfe (placa, tipoveiculo, tipocarroceria, ufplaca, tarakg, tiporodado, "
                   "emitenteproprietario, nome, tipotransportador, codagentamentodoporto) "
                   "values (:p, 'Reboque', 'Aberta', 'SP', 7000, 'Outros', :d, :n, :t, 'AG-1')",
                   {{"p", placa}, {"d", dono}, {"n", nome}, {"t", tipotransportador}});
    // Takes the highest code as that of the row just inserted, which relies on codes being handed
    // out in rising order.
    return Contagem("select max(codveiculomdfe) from veiculomdfe");
  }
  // Closes and reopens the search query so that it sees rows inserted since it was last opened,
  // then moves it to the wanted row, because Alterar edits the row the query stands on. The
  // reference is to the data module's own query, not a copy.
  ds::Query& Lista(std::int64_t chave) {
    auto& q = TFuncoesModuloVeiculoMDFe::CriarDM().QPesquisa();
    q.Close();
    q.Open();
    EXPECT_TRUE(q.Locate("codveiculomdfe", {platform::db::Value(chave)}));
    return q;
  }
};

TEST_F(VeiculoMDFe, OwnerRuleEmptiesAndDisablesForTheIssuerAndRequiresSixForAnother) {
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    EXPECT_EQ(f.windowTitle(), "Cadastro Veículo");
    auto& antt = Filho<QGroupBox>(f, "gbANTT");
    EXPECT_EQ(antt.title(), " ANTT 4.777/2015 - Transporte de Passageiros ");
    for (const char* c : {"lbTaf", "edTaf", "lbNroRegEstadual", "edNroRegEstadual"})
      EXPECT_TRUE(antt.isAncestorOf(&Filho<QWidget>(f, c))) << c << " in the passenger transport group";
    // Before an owner kind is chosen there is a third state: the controls are enabled as for
    // "Outros", but none is marked as required.
    for (const char* c : kDono) EXPECT_TRUE(Filho<QWidget>(f, c).isEnabled()) << c << " enabled on opening";
    for (const char* r : kRotulosDono) EXPECT_FALSE(Negrito(f, r)) << r << " not required on opening";
    PreencherVeiculo(f, "ABC1D23");
    auto& dono = Filho<TDBComboBoxC>(f, "DBComboBoxC4");
    EscolherItem(dono, "Outros");
    for (const char* r : kRotulosDono) EXPECT_TRUE(Negrito(f, r)) << r;
    EXPECT_FALSE(Negrito(f, "lbTaf"));
    EscolherItem(Filho<TDBComboBoxC>(f, "cbTipoProprietario"), "TAC Independente");
    EscolherItem(Filho<TDBComboBoxC>(f, "cbUf"), "SC");
    Digitar(Filho<TDBEditC>(f, "edRntrcProprietario"), "12345678");
    Digitar(Filho<TDBEditC>(f, "edTaf"), "TAF-1");
    // Type, state and RNTRC are filled while name, document and IE are empty; the message names
    // the first one missing in the order of kDono.
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(Mensagem(), "Nome Não Informado");
    Foto(f, "veiculomdfe-cadastro-outros");

    // Chosen after values were typed, so the rule has something to empty and not merely controls
    // to disable.
    EscolherItem(dono, "Emitente");
    for (const char* c : kDono) EXPECT_FALSE(Filho<QWidget>(f, c).isEnabled()) << c;
    // The record is checked as well as the edit, because the record is what gets saved.
    auto* d = f.DSTabela->DataSet();
    for (const char* campo : {"tipoproprietario", "uf", "rntrcproprietario", "nome", "cpfcnpj", "ie", "taf",
                              "nroregestadual"})
      EXPECT_EQ(d->FieldByName(campo).AsString(), "") << campo;
    EXPECT_EQ(Filho<TDBEditC>(f, "edTaf").text(), "");
    for (const char* r : kRotulosDono) EXPECT_FALSE(Negrito(f, r)) << r;

    // Going back must enable the controls without bringing the earlier values back, so the owner
    // is typed again from the start.
    EscolherItem(dono, "Outros");
    for (const char* c : kDono) EXPECT_TRUE(Filho<QWidget>(f, c).isEnabled()) << c;
    EXPECT_EQ(Filho<TDBEditC>(f, "edRntrcProprietario").text(), "") << "enabled empty";
    EscolherItem(Filho<TDBComboBoxC>(f, "cbTipoProprietario"), "TAC Independente");
    EscolherItem(Filho<TDBComboBoxC>(f, "cbUf"), "SC");
    Digitar(Filho<TDBEditC>(f, "edRntrcProprietario"), "12345678");
    // The accents, apostrophe and percent sign must reach the table unchanged; the apostrophe
    // would end a literal in SQL put together as text.
    Digitar(Filho<TDBEditC>(f, "edNome"), "José D'Ávila 100%");
    Digitar(Filho<TDBEditC>(f, "DBEditC15"), "11144477735");
    // Moving the focus is what triggers the formatting: the eleven digits typed become
    // 111.444.777-35, and that punctuated form is also what is stored.
    Focar(Filho<TDBEditC>(f, "edIe"));
    EXPECT_EQ(Filho<TDBEditC>(f, "DBEditC15").text(), "111.444.777-35") << "formatted on leaving";
    Digitar(Filho<TDBEditC>(f, "edIe"), "ISENTO");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloVeiculoMDFe::Novo(nullptr));
  const auto r = conn().ExecuteRaw("select tipoproprietario, nome, cpfcnpj, emitenteproprietario, taf, "
                                   "tipotransportador from veiculomdfe");
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_EQ(r.field(0, 0).AsText(), "TAC Independente") << "16 characters fit";
  EXPECT_EQ(r.field(0, 1).AsText(), "José D'Ávila 100%");
  EXPECT_EQ(r.field(0, 2).AsText(), "111.444.777-35");
  EXPECT_EQ(r.field(0, 3).AsText(), "Outros");
  EXPECT_EQ(r.field(0, 4).AsText(), "") << "emptied by the issuer and not typed again";
  EXPECT_EQ(Historico("modulo"), std::vector<std::string>{"Veículo MDFe"});

  // Shown again as stored.
  const std::int64_t chave = Contagem("select codveiculomdfe from veiculomdfe");
  acoes.push_back([&](QWidget& w) {
    EXPECT_EQ(Filho<TDBComboBoxC>(w, "cbTipoProprietario").currentText(), "TAC Independente");
    static_cast<TFCadastroRegistro&>(w).ui().BtnCancelar->click();
  });
  // True although the callback cancels the form, so this result must not be read as "saved".
  ASSERT_TRUE(TFuncoesModuloVeiculoMDFe::Alterar(&Lista(chave)));
}

TEST_F(VeiculoMDFe, OpeningAStoredVehicleLeavesTheOwnerControlsAsTheyAre) {
  // An issuer's vehicle with an owner's name and the unlisted carrier code 4: values that opening
  // and saving must leave alone.
  const std::int64_t chave = Inserir("XYZ9A87", "Emitente", "Resto Antigo", "4");
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    // The owner rule acts when the owner kind is changed by the user, not when a stored "Emitente"
    // is loaded; otherwise opening this row would wipe its owner.
    for (const char* c : kDono) EXPECT_TRUE(Filho<QWidget>(f, c).isEnabled()) << c;
    EXPECT_EQ(Filho<TDBEditC>(f, "edNome").text(), "Resto Antigo");
    EXPECT_EQ(Filho<QComboBox>(f, "cbTipoTransp").currentIndex(), 0) << "a stored 4 shows the empty item";
    Foto(f, "veiculomdfe-cadastro-alterar");
    // Edits an unrelated field so that a real save takes place, and the values read back below
    // have been through it.
    Digitar(Filho<TDBEditC>(f, "edRenavan"), "00123456789");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloVeiculoMDFe::Alterar(&Lista(chave)));
  const auto r = conn().Execute("select nome, codagentamentodoporto, tipotransportador from veiculomdfe "
                                "where codveiculomdfe = :c",
                                {{"c", chave}});
  EXPECT_EQ(r.field(0, 0).AsText(), "Resto Antigo");
  EXPECT_EQ(r.field(0, 1).AsText(), "AG-1") << "no control; kept as the row holds it";
  EXPECT_EQ(r.field(0, 2).AsText(), "4") << "showing it changes nothing";
}

TEST_F(VeiculoMDFe, CarrierTypeItemsAndCodes) {
  struct Caso {
    const char* guardado;
    int item;
  };
  // Codes 1 to 3 match their item numbers; the empty code and the unknown 4 both fall on item 0.
  // The way back is therefore tried only for items above 0, as item 0 gives the empty code and
  // could not return "4".
  for (const Caso& c : {Caso{"1", 1}, Caso{"2", 2}, Caso{"3", 3}, Caso{"", 0}, Caso{"4", 0}}) {
    EXPECT_EQ(TFuncoesModuloVeiculoMDFe::ItemTipoTransportador(c.guardado), c.item) << c.guardado;
    if (c.item > 0) {
      EXPECT_EQ(TFuncoesModuloVeiculoMDFe::CodigoTipoTransportador(c.item), c.guardado);
    }
  }
  EXPECT_EQ(TFuncoesModuloVeiculoMDFe::CodigoTipoTransportador(0), "");

  const std::int64_t chave = Inserir("QWE1R23", "Outros", "Dono", "2");
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    auto& tipo = Filho<QComboBox>(f, "cbTipoTransp");
    EXPECT_EQ(tipo.currentIndex(), 2);
    auto* d = f.DSTabela->DataSet();
    // Leaves the edit state, so that any change of state below is caused by the combo alone.
    d->Cancel();  // browsing
    tipo.setCurrentIndex(2);
    EXPECT_EQ(d->state(), ds::DataSet::State::Browse) << "the stored item chosen again changes nothing";
    // The combo has to put the dataset into edit by itself before it writes the new code.
    tipo.setCurrentIndex(0);
    EXPECT_EQ(d->state(), ds::DataSet::State::Edit);
    EXPECT_FALSE(d->FieldByName("tipotransportador").IsNull());
    EXPECT_EQ(d->FieldByName("tipotransportador").AsString(), "") << "the empty item writes the empty text";
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloVeiculoMDFe::Alterar(&Lista(chave)));
  // In SQL a null never equals '', so this count also proves that the empty text was stored and
  // not a null.
  EXPECT_EQ(Contagem("select count(*) from veiculomdfe where tipotransportador = ''"), 1);
}

TEST_F(VeiculoMDFe, WhatTheEditsCannotTakeIsRefusedAndNothingSaved) {
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    PreencherVeiculo(f, "AAA1B22");
    EscolherItem(Filho<TDBComboBoxC>(f, "DBComboBoxC4"), "Emitente");
    auto& placa = Filho<TDBEditC>(f, "edPlaca");
    EXPECT_EQ(placa.LimiteCaracteres(), 8);
    // Nine characters against a limit of eight: the last one is dropped.
    Digitar(placa, "AAA1B22XY");
    EXPECT_EQ(placa.text().size(), 8);
    auto& tara = Filho<TDBEditC>(f, "edTara");
    Digitar(tara, "8x5");
    EXPECT_EQ(tara.text(), "85") << "typed letters never appear";
    struct Caso {
      const char *colado, *mensagem;
    };
    // Pasted text gets past the filter on typed keys, so these values are refused only on
    // confirming. The first has letters O in place of zeros; the second is all digits but exceeds
    // 2147483647, the largest 32-bit integer.
    for (const Caso& c : {Caso{"85OO", "Tara: \"85OO\" não é um número inteiro"},
                          Caso{"99999999999", "Tara: número fora do limite (de -2147483648 a 2147483647)"}}) {
      Colar(tara, c.colado);
      f.ui().BtnConfirmar->click();
      EXPECT_EQ(Mensagem(), c.mensagem);
      EXPECT_TRUE(f.isVisible());
    }
    // An owner's document that is not one is said on leaving.
    EscolherItem(Filho<TDBComboBoxC>(f, "DBComboBoxC4"), "Outros");
    // Eleven digits, as a CPF has, but with the wrong check digits: 123456789 calls for 09, not
    // 00.
    Digitar(Filho<TDBEditC>(f, "DBEditC15"), "12345678900");
    // Clears the messages left by the refusals above, so the one expected below can only come from
    // leaving the document field.
    programa.alerta.Limpar();
    Focar(Filho<TDBEditC>(f, "edIe"));
    EXPECT_FALSE(Mensagem().empty());
    f.ui().BtnCancelar->click();
  });
  TFuncoesModuloVeiculoMDFe::Novo(nullptr);
  // Neither the refused confirmations nor the cancelled form may leave a row behind.
  EXPECT_EQ(Contagem("select count(*) from veiculomdfe"), 0);
}

TEST_F(VeiculoMDFe, SearchAndLookupByPlate) {
  Inserir("ZZZ9Z99", "Emitente", "", "");
  Inserir("AAA0A00", "Emitente", "", "");
  // A plate of the full eight characters with an apostrophe in it, which the search must take as
  // plain text.
  Inserir("X'%Y0000", "Emitente", "", "");
  app::kit::TDBLookupComboBoxC combo;
  TFuncoesModuloVeiculoMDFe::Lista(combo);
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemText(0), "AAA0A00");
  // With three items, the first and the last settle the whole order; the rows were inserted in a
  // different one.
  EXPECT_EQ(combo.itemText(2), "ZZZ9Z99");
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFPesquisaRegistro&>(w);
    EXPECT_EQ(f.windowTitle(), "Pesquisa Veículo");
    auto* grade = f.ui().DGLista;
    // -1 means that the grid has no column for this field.
    EXPECT_EQ(grade->ColunaDoCampo("codagentamentodoporto"), -1);
    grade->OrdenarPorTitulo(grade->ColunaDoCampo("placa"));
    Teclar(*f.ui().edtPesquisaSimples, "X'%");
    EXPECT_EQ(f.DSPesquisa->DataSet()->RecordCount(), 1);
    Foto(f, "veiculomdfe-pesquisa");
    f.ui().BtnConfirma->click();
  });
  // A confirmed search returns the chosen vehicle's code, which is above 0, and the combo then
  // shows that vehicle's plate.
  EXPECT_GT(TFuncoesModuloVeiculoMDFe::Pesquisa(combo), 0);
  EXPECT_EQ(combo.currentText(), "X'%Y0000");
}

}  // namespace
