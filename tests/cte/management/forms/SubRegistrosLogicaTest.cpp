// The four sub-record modules with logic of their own: cargo documents
// (dialog by the CT-e's document type, dates in the list, the list read again
// after an import), price components (summed into the CT-e and its totals
// recalculated after every save, cancel and delete), route states (the start
// and end states left out of the offer) and remarks (one kind per list, ten per
// kind).
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <algorithm>

#include "SubRegistroTeste.h"
#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDBGridC.h"

namespace subregistrotest {
namespace {

using Nf = t::TFuncoesModuloCTE_NF;
using Valores = t::TFuncoesModuloCTE_Outros_Valores;
using Percurso = t::TFuncoesModuloCTE_Percurso;
using Obs = t::TFuncoesModuloOBS_CTe;

class SubRegistrosLogica : public SubRegistroTeste {
 protected:
  void TipoDocumentos(const std::string& tipo) {
    if (!host->Editing()) host->Edit();
    host->FieldByName("tipodocumentos").SetValue(db::Value(tipo));
  }
};

TEST_F(SubRegistrosLogica, DialogoDoDocumentoPeloTipoDoCte) {
  struct Caso {
    const char* tipo;
    const char* dialogo;
    const char* titulo;
    const char* foto;
  };
  const Caso casos[] = {{"NF-e", "TFCadastroCTE_NFe", "CTE NF-e", "subregistro_nfe"},
                        {"Nota Fiscal", "TFCadastroCTE_NF", "CTE NF", "subregistro_nota_fiscal"},
                        {"Outros Documentos", "TFCadastroCTE_NFOutros", "CTE NF", "subregistro_outros_documentos"},
                        {"nf-e", nullptr, nullptr, nullptr},
                        {"", nullptr, nullptr, nullptr}};
  auto* lista = Nf::ChamaLista(*aba, cteA, &dsHost);
  ASSERT_NE(lista, nullptr);
  for (const Caso& c : casos) {
    TipoDocumentos(c.tipo);
    janelas.clear();
    std::string titulo;
    if (c.dialogo != nullptr)
      NoDialogo([&](TFCadastroSubRegistro& d) {
        titulo = d.windowTitle().toStdString();
        Foto(d, c.foto);
        Cancelar(d);
      });
    lista->BtnNovo->click();
    EXPECT_EQ(janelas, c.dialogo ? std::vector<std::string>{c.dialogo} : std::vector<std::string>{}) << c.tipo;
    if (c.titulo != nullptr) {
      EXPECT_EQ(titulo, c.titulo);
    }
  }
  acoes.clear();
  EXPECT_EQ(Contagem("select count(*) from ctenf"), 0);
}

TEST_F(SubRegistrosLogica, NotaFiscalAlteradaComoNFeExigeAChave) {
  auto* lista = Nf::ChamaLista(*aba, cteA, &dsHost);
  ASSERT_NE(lista, nullptr);
  TipoDocumentos("Nota Fiscal");
  NoDialogo([&](TFCadastroSubRegistro& d) {
    EscolherItem(Filho<QComboBox>(d, "cbModelo"), "NF de Produtor");
    const std::pair<const char*, const char*> valores[] = {
        {"edSerie", "1"},      {"edNumero", "4521"},   {"edDataEmissao", "02012026"}, {"edCfop", "5102"},
        {"edBaseIcms", "0"},   {"edValorIcms", "0"},   {"edBaseSt", "0"},             {"edValorSt", "0"},
        {"edValorProdutos", "900"}, {"edValorTotal", "1000"}};
    for (const auto& [nome, texto] : valores) Digitar(Filho<QLineEdit>(d, nome), texto);
    Confirmar(d);
  });
  lista->BtnNovo->click();
  EXPECT_EQ(Linhas("select modelo || '|' || numero || '|' || dataemissao || '|' || coalesce(chaveacesso, '-') "
                   "from ctenf"),
            (std::vector<std::string>{"NF de Produtor|4521|2026-01-02|-"}));
  // The list: dates as day/month/year texts, an empty delivery date as an empty cell.
  ds::DataSet& l = *lista->DSLista->DataSet();
  EXPECT_EQ(l.FieldByName("dataemissao").AsString(), "02/01/2026");
  EXPECT_TRUE(l.FieldByName("dataentrega").IsNull());
  Foto(*aba, "subregistro_lista_documentos");

  // Now as NF-e: the same row opens in the NF-e dialog, its key required.
  TipoDocumentos("NF-e");
  bool aberto = false;
  std::string modelo;
  NoDialogo([&](TFCadastroSubRegistro& d) {
    auto& ed = Filho<QLineEdit>(d, "edModelo");
    Digitar(ed, "5x5");
    modelo = ed.text().toStdString();
    Confirmar(d);
    aberto = d.isVisible();
    // A key shorter than 44 digits is taken as it is.
    Digitar(Filho<QLineEdit>(d, "edChaveAcesso"), "3524");
    Confirmar(d);
  });
  lista->BtnAlterar->click();
  EXPECT_EQ(modelo, "55");
  EXPECT_TRUE(aberto);
  EXPECT_EQ(programa.alerta.Mensagens().at(programa.alerta.Mensagens().size() - 2), "Chave de Acesso Não Informado");
  EXPECT_EQ(Linhas("select modelo || '|' || chaveacesso from ctenf"), (std::vector<std::string>{"55|3524"}));
  EXPECT_EQ(Auditoria(), (std::vector<std::string>{"CTE NF|ctenf|1|Inserção", "CTE NF|ctenf|1|Alteração"}));

  // An import's rows appear in the list without reopening it.
  ASSERT_TRUE(Nf::InsereChaveNFe(cteA, "35240111222333000181550010000012341000012345"));
  Nf::AtualizaLista();
  EXPECT_EQ(l.RecordCount(), 2);
}

// A new NF-e typed in the dialog: the key alone is refused naming the first
// required field, the dialog stays open with what was typed, and once the
// rest is typed the row holds exactly that.
TEST_F(SubRegistrosLogica, NovaNFeGravaOQueFoiDigitado) {
  auto* lista = Nf::ChamaLista(*aba, cteA, &dsHost);
  ASSERT_NE(lista, nullptr);
  TipoDocumentos("NF-e");
  const QString chave = "35261111111111000191550010000032101123456780";
  bool abertoSoComChave = false;
  NoDialogo([&](TFCadastroSubRegistro& d) {
    Digitar(Filho<QLineEdit>(d, "edChaveAcesso"), chave);
    programa.alerta.Limpar();
    Confirmar(d);
    abertoSoComChave = d.isVisible();
    EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"Modelo Não Informado"});
    EXPECT_EQ(Contagem("select count(*) from ctenf"), 0);
    const std::pair<const char*, const char*> valores[] = {{"edModelo", "55"},
                                                           {"edSerie", "1"},
                                                           {"edNumero", "3210"},
                                                           {"edDataEmissao", "20112026"},
                                                           {"edValorTotal", "25000,5"}};
    for (const auto& [nome, texto] : valores) Digitar(Filho<QLineEdit>(d, nome), texto);
    Confirmar(d);
  });
  lista->BtnNovo->click();
  EXPECT_TRUE(abertoSoComChave);
  EXPECT_EQ(Linhas("select modelo || '|' || serie || '|' || numero || '|' || dataemissao || '|' || valortotal || "
                   "'|' || chaveacesso || '|' || codcte from ctenf"),
            (std::vector<std::string>{"55|1|3210|2026-11-20|25000.5|" + chave.toStdString() + "|" +
                                      std::to_string(cteA)}));
  EXPECT_EQ(Auditoria(), (std::vector<std::string>{"CTE NF|ctenf|1|Inserção"}));
}

// An NF-e key the CT-e lists already (imported, or typed before) typed again
// by hand: refused naming the row that has it, nothing written; the dialog
// stays open to correct it.
TEST_F(SubRegistrosLogica, MesmaChaveNFeDigitadaDuasVezesRecusada) {
  const std::string chave = "35261111111111000191550010000032101123456780";
  ASSERT_TRUE(Nf::InsereChaveNFe(cteA, chave));
  auto* lista = Nf::ChamaLista(*aba, cteA, &dsHost);
  ASSERT_NE(lista, nullptr);
  TipoDocumentos("NF-e");
  bool aberto = false;
  NoDialogo([&](TFCadastroSubRegistro& d) {
    const std::pair<const char*, const char*> valores[] = {{"edModelo", "55"},          {"edSerie", "1"},
                                                           {"edNumero", "3210"},        {"edDataEmissao", "20112026"},
                                                           {"edValorTotal", "25000,5"}};
    for (const auto& [nome, texto] : valores) Digitar(Filho<QLineEdit>(d, nome), texto);
    Digitar(Filho<QLineEdit>(d, "edChaveAcesso"), QString::fromStdString(chave));
    programa.alerta.Limpar();
    Confirmar(d);
    aberto = d.isVisible();
    Cancelar(d);
  });
  lista->BtnNovo->click();
  EXPECT_TRUE(aberto);
  EXPECT_EQ(programa.alerta.Mensagens().front(), "Chave de Acesso " + chave + " já Informado no Código 1");
  EXPECT_EQ(Linhas("select chaveacesso from ctenf"), std::vector<std::string>{chave});
  EXPECT_TRUE(Auditoria().empty());
}

TEST_F(SubRegistrosLogica, ComponentesSomadosNoCteETotaisRecalculados) {
  int recalculos = 0;
  double outrosNoRecalculo = -1;
  Valores::CalcularTotais = [&] {
    ++recalculos;
    outrosNoRecalculo = host->FieldByName("outrosvalores").AsFloat();
  };
  host->Edit();
  auto* lista = Valores::ChamaLista(*aba, cteA, &dsHost);
  ASSERT_NE(lista, nullptr);
  for (const auto& [descricao, valor] : {std::pair{"PEDAGIO", 10.0}, std::pair{"SEGURO", 5.5}}) {
    NoDialogo([&, descricao = descricao, valor = valor](TFCadastroSubRegistro& d) {
      Digitar(Filho<QLineEdit>(d, "edDescricao"), descricao);
      Campo(d, "valortotal").SetValue(db::Value(valor));
      if (valor == 10.0) Foto(d, "subregistro_componente");
      Confirmar(d);
    });
    lista->BtnNovo->click();
  }
  EXPECT_DOUBLE_EQ(host->FieldByName("outrosvalores").AsFloat(), 15.5);
  EXPECT_EQ(recalculos, 2);
  EXPECT_DOUBLE_EQ(outrosNoRecalculo, 15.5);
  Foto(*aba, "subregistro_lista_componentes");

  // A cancelled new component still recalculates; the sum stays the stored one.
  NoDialogo([&](TFCadastroSubRegistro& d) {
    Campo(d, "valortotal").SetValue(db::Value(100.0));
    Cancelar(d);
  });
  lista->BtnNovo->click();
  EXPECT_EQ(recalculos, 3);
  EXPECT_DOUBLE_EQ(host->FieldByName("outrosvalores").AsFloat(), 15.5);

  // A component without description or value: saved, counted as nothing.
  NoDialogo([&](TFCadastroSubRegistro& d) { Confirmar(d); });
  lista->BtnNovo->click();
  EXPECT_EQ(Contagem("select count(*) from cteoutrosvalores"), 3);
  EXPECT_DOUBLE_EQ(host->FieldByName("outrosvalores").AsFloat(), 15.5);

  // Deleting every component brings the sum to 0.
  for (int i = 0; i < 3; ++i) {
    programa.alerta.Responder(true);
    lista->BtnApagar->click();
  }
  EXPECT_DOUBLE_EQ(host->FieldByName("outrosvalores").AsFloat(), 0.0);
  EXPECT_EQ(recalculos, 7);
  EXPECT_EQ(Auditoria().size(), 6u);

  // While the CT-e row is only browsed its column is left alone; the totals still run.
  host->Cancel();
  conn().Execute("insert into cteoutrosvalores (codcte, valortotal) values (:c, 7)", {{"c", db::Value(cteA)}});
  Valores::AtualizaOutrosValores();
  EXPECT_EQ(recalculos, 8);
  EXPECT_DOUBLE_EQ(host->FieldByName("outrosvalores").AsFloat(), 0.0);
  EXPECT_DOUBLE_EQ(Valores::ValorTotal(cteA), 7.0);
  EXPECT_DOUBLE_EQ(Valores::ValorTotal(cteB), 0.0);
}

TEST_F(SubRegistrosLogica, EstadosOferecidosSemOsDoInicioEDoFim) {
  const std::vector<std::string> todas = {"",   "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "EX",
                                          "GO", "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                          "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
  auto sem = [&](std::initializer_list<const char*> fora) {
    std::vector<std::string> r;
    for (const std::string& uf : todas)
      if (std::find(fora.begin(), fora.end(), uf) == fora.end() || uf.empty()) r.push_back(uf);
    return r;
  };
  struct Caso {
    std::string inicio, fim;
    std::vector<std::string> esperado;
  };
  const Caso casos[] = {{std::to_string(codSP), std::to_string(codRJ), sem({"SP", "RJ"})},
                        {std::to_string(codSP), std::to_string(codSP), sem({"SP"})},
                        {"null", "null", todas},
                        {"999999", "null", todas}};
  auto* lista = Percurso::ChamaLista(*aba, cteA, &dsHost);
  ASSERT_NE(lista, nullptr);
  for (const Caso& c : casos) {
    // Read from the entry form's row as it stands, saved or not.
    host->Edit();
    host->FieldByName("codcidadeinicioprestacao").SetText(c.inicio == "null" ? "" : c.inicio);
    host->FieldByName("codcidadefimprestacao").SetText(c.fim == "null" ? "" : c.fim);
    std::vector<std::string> itens;
    NoDialogo([&](TFCadastroSubRegistro& d) {
      itens = ItensDe(Filho<QComboBox>(d, "dbcUF"));
      Cancelar(d);
    });
    lista->BtnNovo->click();
    EXPECT_EQ(itens, c.esperado) << c.inicio << " -> " << c.fim;
  }
  EXPECT_EQ(sem({"SP", "RJ"}).size(), 27u);
  host->Cancel();

  // SP -> RJ: MG twice (no duplicate check), then a stored SP row is offered nothing.
  for (int i = 0; i < 2; ++i) {
    NoDialogo([&](TFCadastroSubRegistro& d) {
      EscolherItem(Filho<QComboBox>(d, "dbcUF"), "MG");
      if (i == 0) Foto(d, "subregistro_percurso");
      Confirmar(d);
    });
    lista->BtnNovo->click();
  }
  conn().Execute("insert into cte_percurso (codcte, ufper) values (:c, 'SP')", {{"c", db::Value(cteA)}});
  lista->IniciaLista();
  ASSERT_TRUE(lista->DSLista->DataSet()->Locate("ufper", {db::Value("SP")}));
  bool aberto = false;
  std::string mostrado = "?";
  NoDialogo([&](TFCadastroSubRegistro& d) {
    mostrado = Filho<QComboBox>(d, "dbcUF").currentText().toStdString();
    Confirmar(d);
    aberto = d.isVisible();
  });
  lista->BtnAlterar->click();
  EXPECT_EQ(mostrado, "");
  EXPECT_TRUE(aberto);
  EXPECT_EQ(Mensagem(), "UF Não Informado");
  EXPECT_EQ(Linhas("select ufper from cte_percurso order by 1"), (std::vector<std::string>{"MG", "MG", "SP"}));
}

TEST_F(SubRegistrosLogica, DezObservacoesPorTipo) {
  auto observacoes = [&](const char* tipo, int n) {
    for (int i = 0; i < n; ++i)
      conn().Execute("insert into obscte (codcte, tipo, xcampo, xtexto) values (:c, :t, 'CAMPO', 'TEXTO')",
                     {{"c", db::Value(cteA)}, {"t", db::Value(tipo)}});
  };
  observacoes("Contribuinte", 9);
  auto* lista = Obs::ChamaLista(*aba, cteA, &dsHost, t::TTipoOBS::TOContribuinte);
  ASSERT_NE(lista, nullptr);
  EXPECT_EQ(lista->DSLista->DataSet()->RecordCount(), 9);
  // The ninth: the dialog opens; the new remark takes the list's kind.
  std::string tipo;
  NoDialogo([&](TFCadastroSubRegistro& d) {
    tipo = Campo(d, "tipo").AsString();
    Digitar(Filho<QLineEdit>(d, "edCampo"), "ENTREGA");
    Filho<QPlainTextEdit>(d, "mmTexto").setFocus();
    Teclar(Filho<QPlainTextEdit>(d, "mmTexto"), "HORARIO COMERCIAL");
    Foto(d, "subregistro_observacao");
    Confirmar(d);
  });
  lista->BtnNovo->click();
  EXPECT_EQ(tipo, "Contribuinte");
  EXPECT_EQ(Obs::ContaObs(cteA, t::TTipoOBS::TOContribuinte), 10);
  // The eleventh is refused, no dialog.
  janelas.clear();
  lista->BtnNovo->click();
  EXPECT_EQ(Mensagem(), "Limite de 10 Observações, Não é Possível Adicionar uma Nova");
  EXPECT_TRUE(janelas.empty());
  EXPECT_EQ(lista->DSLista->DataSet()->RecordCount(), 10);

  // The other kind is counted apart and listed apart.
  auto* fisco = Obs::ChamaLista(*aba, cteA, &dsHost, t::TTipoOBS::ToFisco);
  ASSERT_NE(fisco, nullptr);
  EXPECT_EQ(fisco->DSLista->DataSet()->RecordCount(), 0);
  bool aberto = false;
  NoDialogo([&](TFCadastroSubRegistro& d) {
    Digitar(Filho<QLineEdit>(d, "edCampo"), "FISCO");
    Confirmar(d);  // no text
    aberto = d.isVisible();
    Filho<QPlainTextEdit>(d, "mmTexto").setFocus();
    Teclar(Filho<QPlainTextEdit>(d, "mmTexto"), "REGIME ESPECIAL");
    Confirmar(d);
  });
  fisco->BtnNovo->click();
  EXPECT_TRUE(aberto);
  EXPECT_EQ(programa.alerta.Mensagens().at(programa.alerta.Mensagens().size() - 2), "Texto Não Informado");
  EXPECT_EQ(Coluna(*fisco->DSLista->DataSet(), "xcampo"), (std::vector<std::string>{"FISCO"}));
  Foto(*aba, "subregistro_lista_observacoes_fisco");
  observacoes("Fisco", 9);
  ASSERT_NE(Obs::ChamaLista(*aba, cteA, &dsHost, t::TTipoOBS::TOContribuinte), nullptr);
  EXPECT_EQ(Obs::CriarDM().Lista()->DSLista->DataSet()->RecordCount(), 10);
  EXPECT_EQ(Obs::ContaObs(cteA, t::TTipoOBS::ToFisco), 10);

  // The CT-e's delete takes both kinds.
  EXPECT_TRUE(Obs::Excluir(cteA));
  EXPECT_EQ(Contagem("select count(*) from obscte"), 0);
}

}  // namespace
}  // namespace subregistrotest
