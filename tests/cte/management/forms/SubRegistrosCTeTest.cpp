// What the eight sub-record modules of a CT-e share, driven through their
// embedded lists and dialogs: a list per tab page, freed when the page is left;
// new rows, their keys and cancelled keys; the checks and saves with their
// audit rows; deletes (with their audit row, or neither); the by-CT-e delete;
// the direct inserts of the import; the previous documents' duplicate check
// among one CT-e's rows; the defaults of new rows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "SubRegistroTeste.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBGridC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDBRadioGroupC.h"
#include "app/shell/TConexaoPrincipal.h"
#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TTravaCTe.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace subregistrotest {
namespace {

using Qtd = t::TFuncoesModuloQTD_Carga_CTE;
using Anterior = t::TFuncoesModuloCET_Doc_Anterior;

class SubRegistrosCTe : public SubRegistroTeste {
 protected:
  void Quantidade(int codcte, const std::string& tipo) {
    conn().Execute("insert into qtdcargacet (codcte, unidade, tipomedida, quantidade) values (:c, 'KG', :t, 1)",
                   {{"c", db::Value(codcte)}, {"t", db::Value(tipo)}});
  }
  // A registered issuer of a previous document.
  int32_t Emissor() {
    return static_cast<int32_t>(Contagem("insert into participante (razaossocialnome) values ('EMISSOR ANTERIOR') "
                                         "returning codparticipante"));
  }
};

TEST_F(SubRegistrosCTe, ListaEmbutidaNaAbaELiberadaAoSairDela) {
  Quantidade(cteA, "PESO BRUTO");
  Quantidade(cteB, "OUTRO CTE");
  Quantidade(cteA, "PESO BASE");
  auto* lista = Qtd::ChamaLista(*aba, cteA, &dsHost);
  ASSERT_NE(lista, nullptr);
  QPointer<QWidget> primeira = lista;
  EXPECT_EQ(lista->parentWidget(), aba.get());
  EXPECT_TRUE(lista->isVisible());
  EXPECT_EQ(Coluna(*lista->DSLista->DataSet(), "tipomedida"), (std::vector<std::string>{"PESO BRUTO", "PESO BASE"}));
  // Key and parent stay out of the grid.
  const auto& cabecalho = *lista->DGLista->model();
  std::vector<std::string> titulos;
  for (int i = 0; i < cabecalho.columnCount(); ++i)
    if (!lista->DGLista->isColumnHidden(i)) titulos.push_back(cabecalho.headerData(i, Qt::Horizontal).toString().toStdString());
  EXPECT_EQ(titulos, (std::vector<std::string>{"Unidade de Medida", "Tipo da Medida", "Quantidade"}));
  Foto(*aba, "subregistro_lista_quantidades");

  // Another page: the list is freed; back on the page a new one is built.
  Qtd::LiberaLista();
  EXPECT_TRUE(primeira.isNull());
  EXPECT_EQ(Qtd::CriarDM().Lista(), nullptr);
  EXPECT_TRUE(aba->findChildren<app::forms::TFListaSubRegistro*>().empty());
  auto* outra = Qtd::ChamaLista(*aba, cteB, &dsHost);
  ASSERT_NE(outra, nullptr);
  EXPECT_EQ(Coluna(*outra->DSLista->DataSet(), "tipomedida"), (std::vector<std::string>{"OUTRO CTE"}));
  // One list per module: a second call frees the first.
  QPointer<QWidget> segunda = outra;
  ASSERT_NE(Qtd::ChamaLista(*aba, cteA, &dsHost), nullptr);
  EXPECT_TRUE(segunda.isNull());
  EXPECT_EQ(aba->findChildren<app::forms::TFListaSubRegistro*>().size(), 1u);
}

TEST_F(SubRegistrosCTe, NovoCanceladoNaoDevolveAChaveESalvoGravaAuditoria) {
  auto* lista = Qtd::ChamaLista(*aba, cteA, &dsHost);
  ASSERT_NE(lista, nullptr);
  std::vector<long long> chaves;
  NoDialogo([&](TFCadastroSubRegistro& d) {
    chaves.push_back(Campo(d, "codqtdcargacet").AsInteger());
    EXPECT_EQ(Campo(d, "codcte").AsInteger(), cteA);
    Foto(d, "subregistro_quantidades");
    Cancelar(d);
  });
  lista->BtnNovo->click();
  EXPECT_EQ(Mensagem(), "Operação Cancelada Com Sucesso!");
  NoDialogo([&](TFCadastroSubRegistro& d) {
    chaves.push_back(Campo(d, "codqtdcargacet").AsInteger());
    EscolherItem(Filho<QComboBox>(d, "cbUnidade"), "TON");
    Digitar(Filho<QLineEdit>(d, "edTipoMedida"), "PESO BRUTO");
    Digitar(Filho<QLineEdit>(d, "edQuantidade"), "12a5");  // the letter never reaches the field
    Confirmar(d);
  });
  lista->BtnNovo->click();
  // The cancelled row's key is never drawn again.
  EXPECT_EQ(chaves, (std::vector<long long>{1, 2}));
  EXPECT_EQ(Mensagem(), "Operação realizada com sucesso!");
  EXPECT_EQ(Linhas("select codqtdcargacet || '|' || codcte || '|' || unidade || '|' || tipomedida || '|' || quantidade "
                   "from qtdcargacet"),
            (std::vector<std::string>{"2|" + std::to_string(cteA) + "|TON|PESO BRUTO|125"}));
  EXPECT_EQ(Auditoria(), (std::vector<std::string>{"QTD_Carga_CTE|qtdcargacet|2|Inserção"}));
  // The list shows it, positioned on it.
  EXPECT_EQ(lista->DSLista->DataSet()->FieldByName("codqtdcargacet").AsInteger(), 2);
}

TEST_F(SubRegistrosCTe, CampoObrigatorioMantemODialogoAberto) {
  auto* lista = Qtd::ChamaLista(*aba, cteA, &dsHost);
  ASSERT_NE(lista, nullptr);
  bool aberto = false;
  NoDialogo([&](TFCadastroSubRegistro& d) {
    EscolherItem(Filho<QComboBox>(d, "cbUnidade"), "KG");
    Digitar(Filho<QLineEdit>(d, "edQuantidade"), "3");
    Confirmar(d);
    aberto = d.isVisible();
  });
  lista->BtnNovo->click();
  EXPECT_TRUE(aberto);
  EXPECT_EQ(Mensagem(), "Tipo da Medida Não Informado");
  EXPECT_EQ(Contagem("select count(*) from qtdcargacet"), 0);
  EXPECT_TRUE(Auditoria().empty());
}

TEST_F(SubRegistrosCTe, ExcluirComAuditoriaEPosicaoNaLinhaAnterior) {
  for (const char* tipo : {"A", "B", "C"}) Quantidade(cteA, tipo);
  auto* lista = Qtd::ChamaLista(*aba, cteA, &dsHost);
  ASSERT_NE(lista, nullptr);
  ds::DataSet& l = *lista->DSLista->DataSet();
  ASSERT_TRUE(l.Locate("tipomedida", {db::Value("B")}));
  programa.alerta.Responder(true);
  lista->BtnApagar->click();
  EXPECT_EQ(Coluna(l, "tipomedida"), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(l.FieldByName("tipomedida").AsString(), "A");
  EXPECT_EQ(Auditoria(), (std::vector<std::string>{"QTD_Carga_CTE|qtdcargacet|2|Exclusão"}));
  // A "no" deletes nothing.
  programa.alerta.Responder(false);
  lista->BtnApagar->click();
  EXPECT_EQ(l.RecordCount(), 2);
  for (int i = 0; i < 2; ++i) {
    programa.alerta.Responder(true);
    lista->BtnApagar->click();
  }
  EXPECT_TRUE(l.IsEmpty());
  EXPECT_EQ(Contagem("select count(*) from qtdcargacet"), 0);
  // An empty list: messages, nothing opened.
  programa.alerta.Limpar();
  lista->BtnApagar->click();
  lista->BtnAlterar->click();
  EXPECT_EQ(programa.alerta.Mensagens(),
            (std::vector<std::string>{"Não Existe Informação A Ser Excluída!", "Não Existe Informação A Ser Alterada!"}));
  // A freed key is never drawn again either.
  Qtd::InsereQuantidadeCarga(cteA, dfe::uKG, "D", 1);
  EXPECT_EQ(Contagem("select max(codqtdcargacet) from qtdcargacet"), 4);
}

TEST_F(SubRegistrosCTe, ExclusaoRecusadaNaoDeixaAuditoria) {
  conn().Execute("insert into cte_seg (codcte, xseg) values (:c, 'SEGURADORA')", {{"c", db::Value(cteA)}});
  auto* lista = t::TFuncoesModuloCTE_Seguro::ChamaLista(*aba, cteA, &dsHost);
  ASSERT_NE(lista, nullptr);
  programa.alerta.Responder(true);
  ComExclusaoRecusada("cte_seg", [&] { lista->BtnApagar->click(); });
  EXPECT_EQ(Mensagem(), "Não Foi Possível Excluir o Registro Selecionado!");
  EXPECT_EQ(Contagem("select count(*) from cte_seg"), 1);
  EXPECT_TRUE(Auditoria().empty());
  EXPECT_EQ(lista->DSLista->DataSet()->RecordCount(), 1);
}

TEST_F(SubRegistrosCTe, ExcluirPorCteApagaSoAsLinhasDoCteSemAuditoria) {
  Quantidade(cteA, "A");
  Quantidade(cteA, "B");
  Quantidade(cteB, "C");
  EXPECT_TRUE(Anterior::InsereDocAnterior(cteA, Emissor(), "123"));
  EXPECT_TRUE(Qtd::Excluir(cteA));
  EXPECT_TRUE(Anterior::Excluir(cteA));
  EXPECT_EQ(Linhas("select tipomedida from qtdcargacet"), (std::vector<std::string>{"C"}));
  EXPECT_EQ(Contagem("select count(*) from infodocanterior"), 0);
  // A CT-e without rows: a success too.
  EXPECT_TRUE(t::TFuncoesModuloOBS_CTe::Excluir(cteB));
  EXPECT_TRUE(t::TFuncoesModuloCTE_NF::Excluir(cteB));
  EXPECT_TRUE(t::TFuncoesModuloCTE_Outros_Valores::Excluir(cteB));
  EXPECT_TRUE(Auditoria().empty());
  EXPECT_TRUE(programa.alerta.Mensagens().empty());
  // The keys of the deleted rows are not drawn again.
  Quantidade(cteA, "D");
  EXPECT_EQ(Contagem("select max(codqtdcargacet) from qtdcargacet"), 4);

  // A refused delete says so and leaves every row.
  programa.alerta.Limpar();
  bool excluiu = true;
  ComExclusaoRecusada("qtdcargacet", [&] { excluiu = Qtd::Excluir(cteA); });
  EXPECT_FALSE(excluiu);
  EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"Não Foi Possível Excluir O Registro Selecionado!"});
  EXPECT_NE(programa.LerLog().find("recusado"), std::string::npos);
  EXPECT_EQ(Contagem("select count(*) from qtdcargacet where codcte = " + std::to_string(cteA)), 1);
}

TEST_F(SubRegistrosCTe, InsercoesDiretasDaImportacao) {
  const int32_t emissor = Emissor();
  Qtd::InsereQuantidadeCarga(cteA, dfe::uKG, "PESO BRUTO", 1500.5);
  EXPECT_TRUE(t::TFuncoesModuloCTE_NF::InsereChaveNFe(cteA, "35240111222333000181550010000012341000012345"));
  EXPECT_TRUE(Anterior::InsereDocAnterior(cteA, emissor, "35240111222333000181570010000000011000000011"));
  // A key the CT-e holds already is not stored again, however it was typed;
  // another CT-e takes it.
  EXPECT_FALSE(t::TFuncoesModuloCTE_NF::InsereChaveNFe(cteA, " 35240111222333000181550010000012341000012345"));
  EXPECT_FALSE(Anterior::InsereDocAnterior(cteA, emissor, "35240111222333000181570010000000011000000011"));
  EXPECT_TRUE(t::TFuncoesModuloCTE_NF::InsereChaveNFe(cteB, "35240111222333000181550010000012341000012345"));
  conn().Execute("delete from ctenf where codcte = :c", {{"c", db::Value(cteB)}});
  EXPECT_EQ(Linhas("select unidade || '|' || tipomedida || '|' || quantidade from qtdcargacet"),
            (std::vector<std::string>{"KG|PESO BRUTO|1500.5"}));
  EXPECT_EQ(Linhas("select chaveacesso || '|' || coalesce(numero::text, '-') from ctenf where codcte = " +
                   std::to_string(cteA)),
            (std::vector<std::string>{"35240111222333000181550010000012341000012345|-"}));
  EXPECT_EQ(Linhas("select codparticipante || '|' || chave from infodocanterior"),
            (std::vector<std::string>{std::to_string(emissor) + "|35240111222333000181570010000000011000000011"}));
  // No CT-e: nothing stored, nothing said.
  Qtd::InsereQuantidadeCarga(0, dfe::uKG, "X", 1);
  EXPECT_EQ(Contagem("select count(*) from qtdcargacet"), 1);
  // A value that does not fit its column reaches the caller, whose transaction goes whole.
  {
    // The import's transaction, on the program's connection the modules use.
    db::Transaction tx(app::GetConn());
    Qtd::InsereQuantidadeCarga(cteB, dfe::uM3, "VOLUME", 2);
    EXPECT_ANY_THROW((void)Anterior::InsereDocAnterior(cteB, emissor, std::string(45, '1')));
  }
  EXPECT_EQ(Contagem("select count(*) from qtdcargacet where codcte = " + std::to_string(cteB)), 0);
  EXPECT_EQ(Contagem("select count(*) from infodocanterior where codcte = " + std::to_string(cteB)), 0);
  EXPECT_TRUE(Auditoria().empty());
  EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{});
}

// The direct inserts and the by-CT-e delete hold the CT-e as the dialogs do:
// while another station sends it, or once it has a status, nothing is stored
// or deleted; inside a caller's transaction that fails, the CT-e is free
// again once it is rolled back.
TEST_F(SubRegistrosCTe, InsercoesDiretasEExclusaoPorCteSoComOCTeLivre) {
  Quantidade(cteA, "ANTES");
  platform::db::Connection outraEstacao(database().params());
  std::unique_ptr<cte::gestao::TTravaCTe> trava;
  struct Caso {
    const char* nome;
    std::function<void()> antes;
    std::string recusa;
  };
  const Caso casos[] = {
      {"another station sending", [&] { trava = std::make_unique<cte::gestao::TTravaCTe>(outraEstacao, cteA, cte::gestao::TAtividadeCTe::Transmissao); },
       cte::gestao::TTravaCTe::MensagemOcupado(0, cte::gestao::TAtividadeCTe::Transmissao)},
      {"sent",
       [&] {
         outraEstacao.ExecuteRaw("insert into xmlcte (codcte, status) values (" + std::to_string(cteA) +
                                 ", 'Transmitida')");
       },
       "CT-e 0 já foi transmitido e não pode ser alterado."},
  };
  const std::string linhas = "select count(*) from qtdcargacet where codcte = " + std::to_string(cteA);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    caso.antes();
    try {
      Qtd::InsereQuantidadeCarga(cteA, dfe::uKG, "DEPOIS", 1);
      ADD_FAILURE() << "stored";
    } catch (const cte::gestao::EvxCTe& e) {
      EXPECT_EQ(std::string(e.what()), caso.recusa);
    }
    EXPECT_THROW((void)t::TFuncoesModuloCTE_NF::InsereChaveNFe(cteA, "35240111222333000181550010000012341000012345"),
                 cte::gestao::EvxCTe);
    EXPECT_THROW((void)Anterior::InsereDocAnterior(cteA, Emissor(), "1"), cte::gestao::EvxCTe);
    programa.alerta.Limpar();
    EXPECT_FALSE(Qtd::Excluir(cteA));
    EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{caso.recusa});
    EXPECT_EQ(Contagem(linhas), 1);
    EXPECT_EQ(Contagem("select count(*) from ctenf") + Contagem("select count(*) from infodocanterior"), 0);
    trava.reset();
  }

  // cteB in a caller's transaction whose second insert fails: nothing stays,
  // and another station takes the CT-e at once afterwards.
  {
    db::Transaction tx(app::GetConn());
    Qtd::InsereQuantidadeCarga(cteB, dfe::uM3, "VOLUME", 2);
    EXPECT_ANY_THROW((void)Anterior::InsereDocAnterior(cteB, Emissor(), std::string(45, '1')));
  }
  EXPECT_EQ(Contagem("select count(*) from qtdcargacet where codcte = " + std::to_string(cteB)), 0);
  EXPECT_TRUE(cte::gestao::TTravaCTe(outraEstacao, cteB, cte::gestao::TAtividadeCTe::Alteracao).Obtida());
}

TEST_F(SubRegistrosCTe, ChaveDoDocumentoAnteriorUnicaNoCte) {
  const long long participante = Contagem(
      "insert into participante (razaossocialnome, cnpjcpf) values ('TRANSPORTADORA ANTERIOR', '11.111.111/0001-11') "
      "returning codparticipante");
  ds::Query participantes(conn());
  participantes.SetSQL("select codparticipante, razaossocialnome from participante order by 2");
  app::kit::TDataSource dsParticipantes;
  dsParticipantes.SetDataSet(&participantes);
  Anterior::ListaParticipante = [&](app::kit::TDBLookupComboBoxC& combo) {
    participantes.Open();
    combo.SetLista(&dsParticipantes, "codparticipante", "razaossocialnome");
  };
  const std::string chave = "35240111222333000181570010000000011000000011";
  ASSERT_TRUE(Anterior::InsereDocAnterior(cteA, static_cast<int32_t>(participante), chave));
  auto* lista = Anterior::ChamaLista(*aba, cteA, &dsHost);
  ASSERT_NE(lista, nullptr);
  // Every column shows, the key and the CT-e's included.
  EXPECT_EQ(lista->DGLista->model()->columnCount(), 4);
  bool aberto = false;
  std::string digitado;
  NoDialogo([&](TFCadastroSubRegistro& d) {
    EscolherItem(Filho<QComboBox>(d, "dblParticipante"), "TRANSPORTADORA ANTERIOR");
    auto& ed = Filho<QLineEdit>(d, "edChave");
    Digitar(ed, "35a2.4,0b");
    digitado = ed.text().toStdString();
    Colar(ed, QString::fromStdString(chave));
    Foto(d, "subregistro_documento_anterior");
    Confirmar(d);
    aberto = d.isVisible();
  });
  lista->BtnNovo->click();
  EXPECT_EQ(digitado, "352.4,0");
  EXPECT_TRUE(aberto);
  EXPECT_EQ(Mensagem(), "Chave " + chave + " já Informado no Código 1");
  // On another CT-e, the same key is accepted; a short key too.
  auto* outra = Anterior::ChamaLista(*aba, cteB, &dsHost);
  ASSERT_NE(outra, nullptr);
  for (const std::string& k : {chave, std::string("3524")}) {
    NoDialogo([&, k](TFCadastroSubRegistro& d) {
      EscolherItem(Filho<QComboBox>(d, "dblParticipante"), "TRANSPORTADORA ANTERIOR");
      Colar(Filho<QLineEdit>(d, "edChave"), QString::fromStdString(k));
      Confirmar(d);
    });
    outra->BtnNovo->click();
    EXPECT_EQ(Mensagem(), "Operação realizada com sucesso!") << k;
  }
  EXPECT_EQ(Linhas("select chave from infodocanterior where codcte = " + std::to_string(cteB) + " order by 1"),
            (std::vector<std::string>{"3524", chave}));
  // The refused row's key (2) was drawn and is not given back.
  EXPECT_EQ(Auditoria(), (std::vector<std::string>{"Documento Anterior|infodocanterior|3|Inserção",
                                                   "Documento Anterior|infodocanterior|4|Inserção"}));
}

TEST_F(SubRegistrosCTe, ValoresIniciaisDeSeguroEDocumentoReferenciado) {
  auto* seguro = t::TFuncoesModuloCTE_Seguro::ChamaLista(*aba, cteA, &dsHost);
  ASSERT_NE(seguro, nullptr);
  int responsavel = -2;
  NoDialogo([&](TFCadastroSubRegistro& d) {
    responsavel = Filho<app::kit::TDBRadioGroupC>(d, "rgRespSeg").ItemIndex();
    Digitar(Filho<QLineEdit>(d, "edSeguradora"), "SEGURADORA");
    Foto(d, "subregistro_seguro");
    Confirmar(d);
  });
  seguro->BtnNovo->click();
  EXPECT_EQ(responsavel, 0);
  EXPECT_EQ(Linhas("select respseg || '|' || xseg || '|' || coalesce(napol, '-') from cte_seg"),
            (std::vector<std::string>{"Emitente|SEGURADORA|-"}));

  auto* docs = t::TFuncoesModuloCTE_InfDocRef::ChamaLista(*aba, cteA, &dsHost);
  ASSERT_NE(docs, nullptr);
  std::vector<std::string> iniciais;
  NoDialogo([&](TFCadastroSubRegistro& d) {
    for (const char* c : {"ndoc", "serie", "subserie"})
      iniciais.push_back(Campo(d, c).IsNull() ? "null" : "'" + Campo(d, c).AsString() + "'");
    Digitar(Filho<QLineEdit>(d, "edNumero"), "991");
    Digitar(Filho<QLineEdit>(d, "edDataEmissao"), "05032026");
    Digitar(Filho<QLineEdit>(d, "edChaveBPe"), "3524");
    Foto(d, "subregistro_documentos_referenciados");
    Confirmar(d);
  });
  docs->BtnNovo->click();
  EXPECT_EQ(iniciais, (std::vector<std::string>{"''", "''", "''"}));
  EXPECT_EQ(Linhas("select ndoc || '|' || serie || '|' || subserie || '|' || demi from cte_infdocref"),
            (std::vector<std::string>{"991|||2026-03-05"}));
  // The list shows the date as a day/month/year text.
  EXPECT_EQ(docs->DSLista->DataSet()->FieldByName("demi").AsString(), "05/03/2026");
  Foto(*aba, "subregistro_lista_documentos_referenciados");
  EXPECT_EQ(Auditoria(),
            (std::vector<std::string>{"Informações de Seguro da Carga|cte_seg|1|Inserção",
                                      "Informações dos documentos referenciados|cte_infdocref|1|Inserção"}));
}

}  // namespace
}  // namespace subregistrotest
