// The city register's edit form over the program's own schema (with the
// municipalities it carries): new, change, required and duplicate checks,
// cancel, navigation that saves first, Enter through the fields, and what a
// user may paste or type that the table cannot take.
#include <gtest/gtest.h>

#include <QLabel>

#include "../RegistroTeste.h"
#include "app/forms/TFCadastroRegistro.h"
#include "app/kit/TDBCheckBoxC.h"
#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDBEditC.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TUteis.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "registers/cidade/TFuncoesModuloCidade.h"
#include "ui_TFCadastroPadrao.h"

namespace {

using app::forms::TFCadastroRegistro;
using app::kit::TDBCheckBoxC;
using app::kit::TDBComboBoxC;
using app::kit::TDBEditC;
using registers::TFuncoesModuloCidade;
using namespace registrostest;

// The edit form's controls.
struct Campos {
  // Binds the controls by object name. They belong to the form, so a Campos is good only while
  // that form exists, which is why each lambda builds its own.
  explicit Campos(QWidget& f)
      : codigo(Filho<TDBEditC>(f, "edCodigo")),
        nome(Filho<TDBEditC>(f, "edNome")),
        uf(Filho<TDBComboBoxC>(f, "cbUF")),
        regiao(Filho<TDBComboBoxC>(f, "cbRegiao")),
        ibge(Filho<TDBEditC>(f, "edCodigoIBGE")),
        exterior(Filho<TDBCheckBoxC>(f, "ckExterior")) {}
  TDBEditC& codigo;
  TDBEditC& nome;
  TDBComboBoxC& uf;
  TDBComboBoxC& regiao;
  TDBEditC& ibge;
  TDBCheckBoxC& exterior;
};

// Setting the index from code is not a user's choice to Qt, so the value is written to the field
// explicitly. A text that is not in the list gives index -1, which clears the selection instead of
// failing.
void Escolher(TDBComboBoxC& combo, const QString& texto) {
  Focar(combo);
  combo.setCurrentIndex(combo.findText(texto));
  EXPECT_TRUE(combo.GravarNoCampo());
}

// Runs the edit form over a table that already holds the country's municipalities, so tests use
// real cities as duplicates and unused IBGE codes for new rows. As elsewhere, the lambda is queued
// in acoes before Novo or Alterar opens the form it works on.
class CadastroCidade : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    Conduzir(TFuncoesModuloCidade::CriarDM());
  }
  // Ordering by key fixes where navigation starts and ends: First() lands on codcidade 1 and the
  // last row is Brasília.
  platform::dataset::Query& Lista() {
    auto& lista = TFuncoesModuloCidade::CriarDM().QLista();
    lista.Close();
    lista.SetSort("codcidade");
    lista.Open();
    return lista;
  }
  // Matches name and state exactly and reads the first row without checking that there is one, so
  // the pair must exist in the table.
  std::int64_t Chave(const std::string& nome, const std::string& uf) {
    return conn().Execute("select codcidade from cidade where nomecidade = :n and uf = :u", {{"n", nome}, {"u", uf}})
        .field(0, 0)
        .AsInt64();
  }
  // Reads the sequence without advancing it; nextval would use up the very key the tests want to
  // predict.
  std::int64_t UltimaChave() { return Contagem("select last_value from cidade_codcidade_seq"); }
};

TEST_F(CadastroCidade, NewCityIsCheckedSavedAuditedAndListed) {
  auto& lista = Lista();
  // Must be read before Novo, because opening the form draws the key.
  const std::int64_t proxima = UltimaChave() + 1;
  const std::int64_t saoPaulo = Chave("São Paulo", "SP");
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Campos c(f);
    EXPECT_EQ(f.windowTitle(), "Cadastro Cidade");
    EXPECT_EQ(c.codigo.text().toLongLong(), proxima) << "the new key shows at once";
    EXPECT_EQ(c.uf.count(), 29) << "empty and the 28 codes";
    // EX is looked for at position 9 because it is sorted in among the state codes, not added at
    // the end.
    EXPECT_EQ(c.uf.itemText(9), "EX");
    EXPECT_EQ(c.regiao.count(), 6);
    EXPECT_EQ(c.nome.LimiteCaracteres(), 41) << "the column's size";
    // It opens on the name, not on the key drawn for it; the name's caption
    // shows the focus, the others their required style.
    EXPECT_EQ(f.focusWidget(), static_cast<QWidget*>(&c.nome));
    for (const char* rotulo : {"lbCodigo", "lbUF", "lbCodigoIBGE"}) {
      const QFont fonte = Filho<QLabel>(f, rotulo).font();
      EXPECT_TRUE(fonte.bold() && fonte.underline()) << rotulo << " marks a required field";
    }
    EXPECT_TRUE(Filho<QLabel>(f, "lbNome").font().bold());
    EXPECT_FALSE(Filho<QLabel>(f, "lbRegiao").font().underline());
    for (QPushButton* b : {f.ui().BtnPrimeiro, f.ui().BtnAnterior, f.ui().BtnProximo, f.ui().BtnUltimo})
      EXPECT_FALSE(b->isEnabled()) << "no navigation while inserting";
    Foto(f, "cidade-cadastro-novo");

    // Each click reports one problem only, and the order is fixed: missing name, missing IBGE
    // code, duplicate name, then duplicate IBGE code. The lambda repairs one at a time, so a
    // change in the order of the checks breaks this test.
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(Mensagem(), "Cidade Não Informado");
    EXPECT_EQ(QApplication::focusWidget(), &c.nome) << "the missing field takes the focus";
    Digitar(c.nome, "são paulo");
    Escolher(c.uf, "SP");
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(Mensagem(), "Código IBGE Não Informado");
    // A code no city uses, so that the name is the only thing left to refuse.
    Digitar(c.ibge, "3599999");
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(Mensagem(), "Cidade são paulo já Informado no Código " + std::to_string(saoPaulo))
        << "names compare ignoring case";
    EXPECT_EQ(QApplication::focusWidget(), &c.nome);
    Digitar(c.nome, "Nova Esperança Paulista");
    // This is São Paulo's own code, hence the same key in the message as for the duplicate name.
    Digitar(c.ibge, "3550308");
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(Mensagem(), "Código IBGE 3550308 já Informado no Código " + std::to_string(saoPaulo));
    EXPECT_TRUE(f.isVisible());
    Digitar(c.ibge, "3599999");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << "saved and closed";
  });
  ASSERT_TRUE(TFuncoesModuloCidade::Novo(&lista));
  EXPECT_EQ(Mensagem(), "Operação realizada com sucesso!");
  const auto r = conn().Execute("select codcidade, uf, codigomunicipio, exterior, regiao from cidade where nomecidade = :n",
                                {{"n", "Nova Esperança Paulista"}});
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_EQ(r.field(0, 0).AsInt64(), proxima);
  EXPECT_EQ(r.field(0, 1).AsText(), "SP");
  EXPECT_EQ(r.field(0, 2).AsInt64(), 3599999);
  EXPECT_FALSE(r.field(0, 3).AsBool());
  EXPECT_TRUE(r.field(0, 4).IsNull());
  // A single entry: the refused attempts before the good one left nothing in the history.
  EXPECT_EQ(Historico(), std::vector<std::string>{"Inserção"});
  EXPECT_EQ(Historico("modulo"), std::vector<std::string>{"Cidade"});
  EXPECT_EQ(Historico("tabelabanco"), std::vector<std::string>{"cidade"});
  EXPECT_NE(Historico("informacoes")[0].find("Campo..: Código IBGE\r\n.......: 3599999"), std::string::npos);
  EXPECT_EQ(lista.FieldByName("codcidade").AsInteger(), proxima) << "the list stands on the saved city";
}

TEST_F(CadastroCidade, SameNameIsADuplicateOnlyInTheSameState) {
  auto& lista = Lista();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Campos c(f);
    Digitar(c.nome, "BOM JESUS");
    Escolher(c.uf, "PI");
    Digitar(c.ibge, "3599998");
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(Mensagem(), "Cidade BOM JESUS já Informado no Código " + std::to_string(Chave("Bom Jesus", "PI")));
    // Only the state changes; the same name and IBGE code that were just refused now pass.
    Escolher(c.uf, "SP");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << "no Bom Jesus in São Paulo yet";
  });
  ASSERT_TRUE(TFuncoesModuloCidade::Novo(&lista));
  // A city whose name other states share can still be changed.
  ASSERT_TRUE(lista.Locate("codcidade", {platform::db::Value(Chave("Bom Jesus", "RN"))}));
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Escolher(Campos(f).regiao, "Sudeste");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  // The save runs with the row's own name unchanged, so the duplicate check must not count the row
  // being edited.
  ASSERT_TRUE(TFuncoesModuloCidade::Alterar(&lista));
  EXPECT_EQ(conn().ExecuteRaw("select regiao from cidade where codigomunicipio = 2401701").field(0, 0).AsText(), "Sudeste");
  // Five came with the schema and one was added above. upper() is needed because the new one is
  // stored as typed, in capitals, beside "Bom Jesus".
  EXPECT_EQ(Contagem("select count(*) from cidade where upper(nomecidade) = 'BOM JESUS'"), 6);
}

// A name typed with blanks around it, in another case or without its accents
// is the name already registered in that state.
TEST_F(CadastroCidade, NameDuplicateIgnoresBlanksCaseAndAccents) {
  const std::int64_t saoPaulo = Chave("São Paulo", "SP");
  struct Caso {
    const char* nome;
    const char* uf;
    bool duplicado;
  };
  const Caso casos[] = {
      {" São Paulo", "SP", true},
      {"São Paulo  ", "SP", true},
      {"SAO PAULO", "SP", true},
      {"sao paulo", "SP", true},
      {"São  Paulo", "SP", false},  // two blanks inside are another name
      {" São Paulo", "RJ", false},  // another state
  };
  // Raised before each use, giving 3599991 to 3599996, so no case can be stopped by the IBGE check
  // instead of the name check.
  int ibge = 3599990;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string("[") + caso.nome + "] " + caso.uf);
    auto& lista = Lista();
    // Drops the previous case's message, which could otherwise pass for this one's.
    programa.alerta.Limpar();
    acoes.push_back([&](QWidget& w) {
      auto& f = static_cast<TFCadastroRegistro&>(w);
      Campos c(f);
      Colar(c.nome, QString::fromUtf8(caso.nome));
      Escolher(c.uf, caso.uf);
      Digitar(c.ibge, QString::number(++ibge));
      f.ui().BtnConfirmar->click();
      if (caso.duplicado) {
        // The message quotes the name without its outer blanks: " São Paulo" is reported as
        // "Cidade São Paulo".
        EXPECT_EQ(Mensagem(), "Cidade " + app::TUteis::Trim(caso.nome) + " já Informado no Código " +
                                  std::to_string(saoPaulo));
        EXPECT_EQ(QApplication::focusWidget(), &c.nome);
        f.ui().BtnCancelar->click();
      }
      // Holds on both paths: a duplicate was cancelled just above, and any other case was saved by
      // Confirmar.
      EXPECT_FALSE(f.isVisible()) << Mensagem();
    });
    ASSERT_TRUE(TFuncoesModuloCidade::Novo(&lista));
    // The lambda raised ibge through its reference while Novo ran, so this is the code that was
    // typed in the form.
    EXPECT_EQ(Contagem("select count(*) from cidade where codigomunicipio = " + std::to_string(ibge)),
              caso.duplicado ? 0 : 1);
  }
}

TEST_F(CadastroCidade, ChangeThenNextSavesFirstAndUnchangedRowsWriteNothing) {
  auto& lista = Lista();
  lista.First();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Campos c(f);
    EXPECT_EQ(c.nome.text(), "Alta Floresta D'Oeste");
    EXPECT_FALSE(f.ui().BtnPrimeiro->isEnabled());
    EXPECT_FALSE(f.ui().BtnAnterior->isEnabled());
    EXPECT_TRUE(f.ui().BtnProximo->isEnabled());
    EXPECT_TRUE(f.ui().BtnUltimo->isEnabled());
    Foto(f, "cidade-cadastro-alterar");
    // Only the case of one letter changes. The duplicate check ignores case, but the save must
    // still see this as a change.
    Digitar(c.nome, "Alta Floresta d'Oeste");
    // Moving away from an edited row saves it first, with no click on Confirmar.
    f.ui().BtnProximo->click();
    EXPECT_EQ(c.nome.text(), "Ariquemes") << "saved, then moved";
    EXPECT_TRUE(f.ui().BtnSair->isVisibleTo(&f)) << "browsing: Sair, not Cancelar";
    EXPECT_FALSE(f.ui().BtnCancelar->isVisibleTo(&f));
    // From here the form passes over rows nobody touched, which is what the single history entry
    // checked below relies on.
    f.ui().BtnProximo->click();
    f.ui().BtnUltimo->click();
    EXPECT_EQ(c.nome.text(), "Brasília");
    EXPECT_FALSE(f.ui().BtnProximo->isEnabled());
    f.ui().BtnSair->click();
  });
  ASSERT_TRUE(TFuncoesModuloCidade::Alterar(&lista));
  EXPECT_EQ(conn().ExecuteRaw("select nomecidade from cidade where codcidade = 1").field(0, 0).AsText(),
            "Alta Floresta d'Oeste");
  const auto h = Historico("informacoes");
  ASSERT_EQ(h.size(), 1u) << "moving over unchanged rows writes nothing";
  EXPECT_EQ(Historico(), std::vector<std::string>{"Alteração"});
  EXPECT_NE(h[0].find("Campo......: Cidade\r\n-Anterior..: Alta Floresta D'Oeste\r\n-Novo......: Alta Floresta d'Oeste"),
            std::string::npos)
      << h[0];
  EXPECT_EQ(h[0].find("Campo......: UF"), std::string::npos) << "only the changed field";
}

TEST_F(CadastroCidade, CancelKeepsTheTableAndAKeyIsNeverGivenTwice) {
  auto& lista = Lista();
  std::int64_t abandonada = 0;
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Campos c(f);
    // The key was drawn from the sequence when the form opened, so cancelling leaves a gap in the
    // numbering.
    abandonada = c.codigo.text().toLongLong();
    Digitar(c.nome, "Cancelada");
    f.ui().BtnCancelar->click();
    EXPECT_FALSE(f.isVisible());
  });
  TFuncoesModuloCidade::Novo(&lista);
  EXPECT_EQ(Mensagem(), "Operação Cancelada Com Sucesso!");
  EXPECT_EQ(Contagem("select count(*) from cidade where nomecidade = 'Cancelada'"), 0);
  // A new city after a cancelled one takes a new key, not the abandoned one.
  acoes.push_back([&](QWidget& w) {
    // Greater is enough: a sequence does not take back a number, and how wide the gap is does not
    // matter.
    EXPECT_GT(Campos(w).codigo.text().toLongLong(), abandonada);
    QTest::keyClick(&w, Qt::Key_F10);
    EXPECT_FALSE(w.isVisible()) << "F10 cancels";
  });
  TFuncoesModuloCidade::Novo(&lista);

  // Cancelling a change keeps the row and the sequence as they were.
  const std::int64_t sequencia = UltimaChave();
  lista.First();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Digitar(Campos(f).nome, "Trocada");
    f.ui().BtnCancelar->click();
  });
  TFuncoesModuloCidade::Alterar(&lista);
  EXPECT_EQ(conn().ExecuteRaw("select nomecidade from cidade where codcidade = 1").field(0, 0).AsText(),
            "Alta Floresta D'Oeste");
  EXPECT_EQ(UltimaChave(), sequencia);
  // Covers all three cancelled forms, two inserts and one change.
  EXPECT_TRUE(Historico().empty());
}

TEST_F(CadastroCidade, EnterMovesThroughTheFieldsInTheirOrder) {
  auto& lista = Lista();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Campos c(f);
    // The form opens on the name, so the focus goes back to the key field to walk the whole order
    // from its start.
    Focar(c.codigo);
    std::vector<std::string> ordem;
    for (int i = 0; i < 5; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      ordem.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(ordem, (std::vector<std::string>{"edNome", "cbUF", "cbRegiao", "edCodigoIBGE", "ckExterior"}));
    Digitar(c.nome, "Colônia Fronteira");
    Escolher(c.uf, "EX");
    Escolher(c.regiao, "Sul");
    Digitar(c.ibge, "9999999");
    Focar(c.exterior);
    QTest::keyClick(&c.exterior, Qt::Key_Space);
    EXPECT_TRUE(c.exterior.isChecked());
    QTest::keyClick(&f, Qt::Key_F9);
    EXPECT_FALSE(f.isVisible()) << "F9 confirms";
  });
  ASSERT_TRUE(TFuncoesModuloCidade::Novo(&lista));
  const auto r = conn().ExecuteRaw("select exterior, regiao, uf from cidade where nomecidade = 'Colônia Fronteira'");
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_TRUE(r.field(0, 0).AsBool());
  EXPECT_EQ(r.field(0, 1).AsText(), "Sul");
  EXPECT_EQ(r.field(0, 2).AsText(), "EX");
  EXPECT_EQ(lista.FieldByName("exterior").DisplayText(), "Sim") << "the list says Sim / Não";
}

TEST_F(CadastroCidade, QuotesWildcardsAndSqlInANameAreKeptLiterally) {
  auto& lista = Lista();
  const QString nome = QString::fromUtf8("D'Ávila_50% x'); drop table cidade;--");
  // The name goes through twice: the first pass stores it, the second must find it again. Both the
  // insert and the duplicate query therefore have to treat the quote, the wildcards and the SQL as
  // plain text.
  for (int vez = 0; vez < 2; ++vez) {
    acoes.push_back([&, vez](QWidget& w) {
      auto& f = static_cast<TFCadastroRegistro&>(w);
      Campos c(f);
      Digitar(c.nome, nome);
      Escolher(c.uf, "MG");
      // The codes differ so that the second pass is stopped by its name and not by its IBGE code.
      Digitar(c.ibge, vez == 0 ? "3199999" : "3199998");
      f.ui().BtnConfirmar->click();
      if (vez == 1) {
        // rfind with position 0 tests for a prefix, because the key that ends the message is not
        // known here.
        EXPECT_EQ(Mensagem().rfind("Cidade " + nome.toStdString() + " já Informado no Código ", 0), 0u) << Mensagem();
        f.ui().BtnCancelar->click();
      }
    });
    TFuncoesModuloCidade::Novo(&lista);
  }
  EXPECT_EQ(conn().Execute("select count(*) from cidade where nomecidade = :n", {{"n", nome.toStdString()}}).field(0, 0).AsInt64(),
            1);
  // The 5570 cities the schema carries plus the one saved; it also shows the table was not
  // dropped.
  EXPECT_EQ(Contagem("select count(*) from cidade"), 5571);
}

TEST_F(CadastroCidade, LongestNameIsStoredWholeAndALongerOneNeverReachesTheTable) {
  auto& lista = Lista();
  // The phrase has 14 characters with its closing blank, so three make 42 and left(41) removes
  // just that last blank. The name then ends in a letter and trimming cannot shorten it. Its
  // twelve accented letters take two bytes each in UTF-8, 53 bytes in all, so a limit counted in
  // bytes would fail here.
  const QString nome41 = QString::fromUtf8("Ação São João ").repeated(3).left(41);
  ASSERT_EQ(nome41.size(), 41);
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Campos c(f);
    Digitar(c.nome, nome41 + "X");
    EXPECT_LE(c.nome.text().size(), 41) << "the edit takes at most the column's size";
    Digitar(c.nome, nome41);
    Escolher(c.uf, "BA");
    Digitar(c.ibge, "2999999");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloCidade::Novo(&lista));
  const auto r = conn().Execute("select nomecidade, char_length(nomecidade) from cidade where codigomunicipio = 2999999");
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_EQ(r.field(0, 0).AsText(), nome41.toStdString());
  EXPECT_EQ(r.field(0, 1).AsInt64(), 41);
}

TEST_F(CadastroCidade, TextsTheFieldCannotTakeAreRefusedAndNothingIsSaved) {
  auto& lista = Lista();
  const std::int64_t antes = Contagem("select count(*) from cidade");
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Campos c(f);
    Digitar(c.nome, "Cidade Teimosa");
    Escolher(c.uf, "GO");
    // Typed letters never appear; pasted ones are refused when the field is left.
    Digitar(c.ibge, "52a9b");
    EXPECT_EQ(c.ibge.text(), "529");
    struct Caso {
      const char *colado, *mensagem;
    };
    for (const Caso& caso : {Caso{"52ab", "Código IBGE: \"52ab\" não é um número inteiro"},
                             Caso{"52999999999", "Código IBGE: número fora do limite (de -2147483648 a 2147483647)"}}) {
      Colar(c.ibge, caso.colado);
      // Leaving the field is what triggers the check, so the focus moves to another control before
      // the message is read.
      Focar(c.nome);
      EXPECT_EQ(Mensagem(), caso.mensagem);
      EXPECT_TRUE(f.DSTabela->DataSet()->FieldByName("codigomunicipio").IsNull()) << "the field never got it";
      EXPECT_EQ(c.ibge.text(), caso.colado) << "shown as pasted, to be corrected";
      // The same message is expected again from Confirmar, so the first one is removed to prove
      // that the second was really shown.
      programa.alerta.Limpar();
      f.ui().BtnConfirmar->click();
      EXPECT_EQ(Mensagem(), caso.mensagem) << "Confirmar stops at the refused text";
      EXPECT_TRUE(f.isVisible());
    }
    // A NUL character cannot be stored in a text column.
    Digitar(c.ibge, "5299999");
    // The IBGE code was just made valid, so the NUL inside the name is the only reason left to
    // refuse.
    Colar(c.nome, QStringLiteral("Nula") + QChar(0) + QStringLiteral("x"));
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(Mensagem(), "Cidade: o texto contém um caractere nulo, que não pode ser gravado");
    EXPECT_TRUE(f.isVisible());
    f.ui().BtnCancelar->click();
  });
  TFuncoesModuloCidade::Novo(&lista);
  EXPECT_EQ(Contagem("select count(*) from cidade"), antes);
  EXPECT_TRUE(Historico().empty());
}

TEST_F(CadastroCidade, SaveTheDatabaseRefusesIsLoggedShownAndTheFormKeepsItsChanges) {
  // The form knows nothing of this constraint, so its own checks pass and the refusal comes from
  // the server during the save.
  conn().ExecuteRaw("alter table cidade add constraint teste_nome_recusado check (nomecidade <> 'Recusada')");
  auto& lista = Lista();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Campos c(f);
    Digitar(c.nome, "Recusada");
    Escolher(c.uf, "AM");
    Digitar(c.ibge, "1399999");
    f.ui().BtnConfirmar->click();
    EXPECT_TRUE(f.isVisible());
    // The clerk reads Portuguese; the log keeps the server's words.
    EXPECT_EQ(Mensagem().find("teste_nome_recusado"), std::string::npos) << Mensagem();
    EXPECT_NE(Mensagem().find(app::TErroBanco::kValorRecusado), std::string::npos) << Mensagem();
    EXPECT_NE(programa.LerLog().find("Função      : Gravar"), std::string::npos);
    EXPECT_NE(programa.LerLog().find("teste_nome_recusado"), std::string::npos);
    EXPECT_EQ(c.nome.text(), "Recusada");
    // The dataset is still inserting, so the next Confirmar saves this same record. Only the name
    // is typed again below; the state and the IBGE code must have survived the failure.
    EXPECT_EQ(f.DSTabela->DataSet()->state(), platform::dataset::DataSet::State::Insert);
    EXPECT_TRUE(Historico().empty()) << "no audit entry for a change that failed";
    Digitar(c.nome, "Aceita");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible());
  });
  ASSERT_TRUE(TFuncoesModuloCidade::Novo(&lista));
  EXPECT_EQ(Contagem("select count(*) from cidade where nomecidade = 'Aceita' and codigomunicipio = 1399999"), 1);
  // One entry for two attempts: only the save that succeeded is recorded.
  EXPECT_EQ(Historico(), std::vector<std::string>{"Inserção"});
}

}  // namespace
