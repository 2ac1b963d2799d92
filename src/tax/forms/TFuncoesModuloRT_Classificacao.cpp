/*
 * Describes the classification table to the register forms and supplies its lookup lists, its
 * filtered search and the opening of a row's legislation link. The Lista methods pass through
 * Vincular to one query and data source per document, which are built on first use, kept for the
 * rest of the run and shared by the combos bound to them. Pesquisa only stores the filters in the
 * search form; that form's FormShow brings them back to PrepararPesquisa, which writes them into
 * the query.
 */
#include "tax/forms/TFuncoesModuloRT_Classificacao.h"

#include <QPushButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <exception>
#include <memory>

#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDBMemoC.h"
#include "app/kit/TDataSource.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TLogErro.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "platform/db/Connection.h"
#include "tax/forms/TAberturaLegislacao.h"
#include "tax/forms/TFPesquisaRT_Classificacao.h"
#include "ui_PainelCadastroRT_Classificacao.h"

namespace tax::forms {

namespace ds = platform::dataset;
namespace db = platform::db;
using app::kit::TDBLookupComboBoxC;
using app::kit::TDBMemoC;
using C = TConsultaRT;

namespace {

// The columns of the list and the search (the view adds the link).
const char* const kColunas =
    "c.id, c.cst, c.cclasstrib, c.descricaoclasstrib, c.predibs, c.predcbs, c.indtribregular, c.indcredpresoper, "
    "c.indestornocred, c.monofasiasujeitaretencao, c.monofasiaretidaant, c.monofasiapadrao, ";
// Starts with a comma because the three dates, raw or as text, go between kColunas, which ends in
// one, and this part.
const char* const kColunasFinais =
    ", c.tipoaliquota, c.indnfe, c.indnfce, c.indcte, c.indcteos, c.indbpe, c.indnf3e, c.indnfcom, c.indnfse, "
    "c.indbpetm, c.indbpeta, c.indnfag, c.indnfsvia, c.indnfabi, c.indnfgas, c.inddere, c.anexo, "
    "c.indpercentualdiferencabiocombustivel, c.inddir, c.indduimp, c.tiporeceitabrutasn";

// One document's lookup list: the empty choice, then each classification
// allowed for that document as its code, " - " and its description, by code.
struct ListaDocumento {
  // Names the routine in the log when Vincular fails.
  const char* rotina;
  const char* nome;      // of its data source
  // Becomes part of the SQL text as it stands, so it must be a complete condition.
  const char* condicao;  // over rt_cclasstrib c
  bool produto;          // the NF-e list leaves out the product's classification
  std::unique_ptr<ds::Query> consulta{};
  // Points at consulta and is declared after it, so it is destroyed first and does not outlive its
  // dataset.
  std::unique_ptr<app::kit::TDataSource> fonte{};
  // The serial of the connection that the query last used; whether the query exists is told by
  // consulta and not by a 0 here.
  std::uint64_t conexao = 0;

  // The first call builds the query and its source. Later calls return the same query, moved to
  // the current connection if the serial has changed, so the combos bound to the source keep it.
  ds::Query& Consulta() {
    db::Connection& c = app::GetConn();
    if (!consulta) {
      consulta = std::make_unique<ds::Query>(c);
      // The first select supplies the "Não Informado" row. In the second, coalesce keeps a missing
      // description from making the whole label null: code 123456 without one reads "123456 - ".
      std::string sql =
          "select cast('' as varchar(6)) as cclasstrib, cast('Não Informado' as varchar(200)) as nomeclasstrib "
          "union all "
          "select cast(c.cclasstrib as varchar(6)), "
          "cast(c.cclasstrib || ' - ' || coalesce(c.descricaoclasstrib, '') as varchar(200)) "
          "from rt_cclasstrib c where " + std::string(condicao);
      // A null or empty product makes the first half true and lets every row through; with product
      // 123456 the second half drops just that code. The empty choice belongs to the other select
      // and stays in either case.
      if (produto)
        sql += " and (coalesce(cast(:cclasstribproduto as text), '') = '' "
               "or c.cclasstrib <> cast(:cclasstribproduto as text))";
      // The empty code sorts before the others, so First() lands on "Não Informado"; Vincular
      // relies on this.
      consulta->SetSQL(sql + " order by cclasstrib");
      consulta->DeclareField("cclasstrib", ds::FieldDeclaration().Label("Classificação Tributária"));
      consulta->DeclareField("nomeclasstrib", ds::FieldDeclaration().Label("Classificação Tributária").ReadOnly(true));
      fonte = std::make_unique<app::kit::TDataSource>();
      fonte->setObjectName(nome);
      fonte->SetDataSet(consulta.get());
      conexao = c.serial();
    } else if (c.serial() != conexao) {
      // The company was activated again: the list follows the main connection.
      consulta->SetConnection(c);
      conexao = c.serial();
    }
    return *consulta;
  }
};

// The values index the array in Lista, so both must keep the same order: kNFe is 2, and the third
// entry is "Lista_NFe".
enum Documento { kCTE, kCTEOs, kNFe, kNFCom, kNFSe };

ListaDocumento& Lista(Documento d) {
  // One set for the whole program. Binding a document's list again closes and reopens the query
  // for the other combos on it too, and the NF-e product given last applies to them all.
  static std::array<ListaDocumento, 5> listas{{
      {"Lista_CTE", "DSListaCTE", "c.indcte = true", false},
      {"Lista_CTEOs", "DSListaCTEOs", "c.indcteos = true", false},
      {"Lista_NFe", "DSListaNFeOperacao", "c.indnfe = true", true},
      {"Lista_NFCom", "DSListaNFCom", "c.indnfcom = true", false},
      {"Lista_NFSe", "DSListaNFSe", "c.indnfse = true", false},
  }};
  return listas[static_cast<std::size_t>(d)];
}

// The code the combo stands for: its field's value when it is bound to one,
// else the key it shows.
std::string CodigoAtual(TDBLookupComboBoxC& combo) {
  // A failure to read gives the empty code, so the binding goes on and shows the empty choice.
  try {
    if (ds::DataField* f = combo.Campo()) return f->IsNull() ? std::string() : f->AsString();
    return combo.KeyValue().isValid() ? combo.KeyValue().toString().toStdString() : std::string();
  } catch (const std::exception&) {
    return {};
  }
}

void Vincular(Documento d, TDBLookupComboBoxC& combo, TDBMemoC* memo, const std::string* produto) {
  ListaDocumento& lista = Lista(d);
  try {
    (void)TFuncoesModuloRT_Classificacao::CriarDM();
    // Read before the query is closed, as the combo may already be showing a key from this same
    // list.
    const std::string lembrado = CodigoAtual(combo);
    ds::Query& q = lista.Consulta();
    // Closed first, so that the reopening reads the table afresh with the product set below.
    q.Close();
    // A null pointer marks a list whose SQL lacks the parameter; an empty string still sets it.
    if (produto != nullptr) {
      const QString codigo = QString::fromStdString(*produto).trimmed();
      // Blanks around the code are dropped: " 123456 " becomes "123456", and a product of blanks
      // alone becomes null, which turns the filter off.
      q.Params().Set("cclasstribproduto", codigo.isEmpty() ? db::Value() : db::Value(codigo.toStdString()));
    }
    q.Open();
    q.First();
    // Skipped when the combo already uses this source and key. Going from NF-e to NFS-e brings
    // another source, so the list is set again.
    if (combo.ListSource() != lista.fonte.get() || combo.KeyField() != "cclasstrib")
      combo.SetLista(lista.fonte.get(), "cclasstrib", "nomeclasstrib");
    // The memo is optional. It reads the list's current row, so the Locate or First below also
    // decides which description it shows.
    if (memo != nullptr) {
      memo->setReadOnly(true);
      memo->setDataField("nomeclasstrib");
      memo->SetDataSource(lista.fonte.get());
    }
    // Only what the combo shows: its field keeps its value until the user chooses.
    if (!lembrado.empty() && q.Locate("cclasstrib", {db::Value(lembrado)})) {
      // Locate has already moved the list to the remembered row, so combo and memo agree.
      combo.SetKeyValue(QString::fromStdString(lembrado));
    } else {
      // A remembered code that the new list lacks, such as an NF-e code not allowed for NFS-e,
      // ends here. The cursor goes back to the empty choice so that the memo does not keep another
      // row's text.
      q.First();
      combo.SetKeyValue(QString(""));
    }
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(TFuncoesModuloRT_Classificacao::kModulo, TFuncoesModuloRT_Classificacao::kTabela,
                            lista.rotina, e, true, false);
  }
}

}  // namespace

app::forms::TDefinicaoRegistro TFuncoesModuloRT_Classificacao::Definicao() {
  const std::string colunas = std::string("select ") + kColunas;
  // The list and the view take the dates in this raw form; the search takes datasTexto.
  const std::string datas = "c.publicacao, c.iniciovigencia, c.fimvigencia";
  const std::string datasTexto = C::DataTexto("c.publicacao", "publicacao") + ", " +
                                 C::DataTexto("c.iniciovigencia", "iniciovigencia") + ", " +
                                 C::DataTexto("c.fimvigencia", "fimvigencia");
  // Only selectCadastro returns c.link, although campos declares the column for the module as a
  // whole. The join in selectPesquisa also supplies the cs alias that PrepararPesquisa needs.
  return {
      .modulo = kModulo,
      .tabela = kTabela,
      .campoChave = kCampoChave,
      .select = colunas + datas + kColunasFinais + " from rt_cclasstrib c",
      .selectCadastro = colunas + datas + kColunasFinais + ", c.link from rt_cclasstrib c",
      // A classification whose CST is not in rt_cst is not found by the search.
      .selectPesquisa = colunas + datasTexto + kColunasFinais + " from rt_cclasstrib c join rt_cst cs on cs.cst = c.cst",
      .colunaDescricao = "id",
      .rotuloDescricao = "Código",
      .captionCadastro = "Cadastro RT Classificação",
      .captionLista = "Lista RT Classificação",
      .captionPesquisa = "Pesquisa Classificação Tributária",
      .criarPainel =
          [] {
            // The ui object is local, but the widgets it creates belong to painel and live on with
            // it. With painel as the context, the connection ends when the panel is destroyed.
            auto* painel = new QWidget;
            Ui::PainelCadastroRT_Classificacao ui;
            ui.setupUi(painel);
            QObject::connect(ui.btnAbrirLegislacao, &QPushButton::clicked, painel, [] { btnAbrirLegislacaoClick(); });
            return painel;
          },
      .campos = {C::Chave(),
                 C::Coluna("cst", "CST", 4),
                 C::Coluna("cclasstrib", "Classificação Tributária", 8),
                 C::Coluna("descricaoclasstrib", "Descrição", 40),
                 C::Coluna("predibs", "Redução IBS", 10),
                 C::Coluna("predcbs", "Redução CBS", 10),
                 C::Logico("indtribregular", "Trib. Regular"),
                 C::Logico("indcredpresoper", "Crédito Presumido"),
                 C::Logico("indestornocred", "Estorno de Crédito"),
                 C::Logico("monofasiasujeitaretencao", "Monofasia Sujeita à Retenção"),
                 C::Logico("monofasiaretidaant", "Monofasia Retida Anteriormente"),
                 C::Logico("monofasiapadrao", "Monofasia Padrão"),
                 C::Coluna("publicacao", "Publicação", 10),
                 C::Coluna("iniciovigencia", "Início Vigência", 10),
                 C::Coluna("fimvigencia", "Fim Vigência", 10),
                 C::Coluna("tipoaliquota", "Tipo de Alíquota", 20),
                 C::Logico("indnfe", "NF-e"),
                 C::Logico("indnfce", "NFC-e"),
                 C::Logico("indcte", "CT-e"),
                 C::Logico("indcteos", "CTE-os"),
                 C::Logico("indbpe", "BP-e"),
                 C::Logico("indnf3e", "NF3-e"),
                 C::Logico("indnfcom", "NFCOM"),
                 C::Logico("indnfse", "NFS-e"),
                 C::Logico("indbpetm", "BPETM"),
                 C::Logico("indbpeta", "BPETA"),
                 C::Logico("indnfag", "NFAG"),
                 C::Logico("indnfsvia", "NFSVIA"),
                 C::Logico("indnfabi", "NFABI"),
                 C::Logico("indnfgas", "NFGAS"),
                 C::Logico("inddere", "DERE"),
                 C::Coluna("anexo", "Nº Anexo", 8),
                 C::Logico("indpercentualdiferencabiocombustivel", "Perc. Diferenca Biocombustivel"),
                 C::Logico("inddir", "DIR"),
                 C::Logico("indduimp", "DUIMP"),
                 C::Coluna("tiporeceitabrutasn", "Tipo Receita Bruta (SN)", 20),
                 C::Coluna("link", "Link", 30)},
      .criarPesquisa = [](app::forms::TModuloRegistro& m) -> std::unique_ptr<app::forms::TFPesquisaRegistro> {
        // Pesquisa and the form's own FormShow depend on this class; with the plain search form
        // the filters would have nowhere to go.
        return std::make_unique<TFPesquisaRT_Classificacao>(m);
      },
  };
}

void TFuncoesModuloRT_Classificacao::Lista_CTE(TDBLookupComboBoxC& combo, TDBMemoC* memo) {
  Vincular(kCTE, combo, memo, nullptr);
}
void TFuncoesModuloRT_Classificacao::Lista_CTEOs(TDBLookupComboBoxC& combo, TDBMemoC* memo) {
  Vincular(kCTEOs, combo, memo, nullptr);
}
void TFuncoesModuloRT_Classificacao::Lista_NFe(TDBLookupComboBoxC& combo, TDBMemoC* memo,
                                               const std::string& cclasstribproduto) {
  // The address is passed even for an empty code, so each call sets the parameter anew and no
  // product from an earlier call remains.
  Vincular(kNFe, combo, memo, &cclasstribproduto);
}
void TFuncoesModuloRT_Classificacao::Lista_NFCom(TDBLookupComboBoxC& combo, TDBMemoC* memo) {
  Vincular(kNFCom, combo, memo, nullptr);
}
void TFuncoesModuloRT_Classificacao::Lista_NFSe(TDBLookupComboBoxC& combo, TDBMemoC* memo) {
  Vincular(kNFSe, combo, memo, nullptr);
}

// Returns what the module's search returns, or 0 after a logged failure.
long long TFuncoesModuloRT_Classificacao::Pesquisa(TDBLookupComboBoxC& combo, tax::rt::TTipoPesquisaCClassTrib tipo,
                                                   bool indtribregular, bool indestornocred, bool indtransfcred,
                                                   bool indajustecompet, bool indcredpresibszfm,
                                                   const std::string& CClassTribIgnorar) {
  try {
    // The lambda holds references to the arguments, so it may run only while this call lasts.
    return CriarDM().Pesquisa(combo, [&](app::forms::TFPesquisaRegistro& f) {
      f.CampoCodigo = kCampoChave;
      f.Modulo = kModulo;
      f.Campo = "cclasstrib";
      // The three settings above fit any search form; the filters exist only in the classification
      // form, hence the cast.
      if (auto* p = dynamic_cast<TFPesquisaRT_Classificacao*>(&f)) {
        p->TipoPesquisa = tipo;
        p->CClassTribIgnorar = CClassTribIgnorar;
        p->indtribregular = indtribregular;
        p->indestornocred = indestornocred;
        p->indtransfcred = indtransfcred;
        p->indajustecompet = indajustecompet;
        p->indcredpresibszfm = indcredpresibszfm;
      }
    });
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "Pesquisa", e, true, false);
    return 0;
  }
}

void TFuncoesModuloRT_Classificacao::PrepararPesquisa(ds::Query& q, tax::rt::TTipoPesquisaCClassTrib tipo,
                                                      bool indtribregular, bool indestornocred, bool indtransfcred,
                                                      bool indajustecompet, bool indcredpresibszfm,
                                                      const std::string& CClassTribIgnorar) {
  q.Close();
  // Starting again from the definition's text drops the conditions of the last showing; otherwise
  // they would pile up, and a filter since lifted would still apply.
  q.SetSQL(CriarDM().Definicao().selectPesquisa);
  // A null condition means that the kind sets no limit by document.
  if (const char* c = tax::rt::CondicaoPesquisa(tipo)) q.AddWhere(c);
  // The Booleans are inverted: with indtribregular false and the others true, just
  // "c.indtribregular = FALSE" is added. In SQL a null flag does not equal FALSE, so such rows are
  // left out as well.
  const struct {
    bool filtra;
    const char* condicao;
  } indicadores[] = {{!indtribregular, "c.indtribregular = FALSE"},
                     {!indestornocred, "c.indestornocred = FALSE"},
                     {!indtransfcred, "cs.indtransfcred = FALSE"},
                     {!indajustecompet, "cs.indajustecompet = FALSE"},
                     {!indcredpresibszfm, "cs.indcredpresibszfm = FALSE"}};
  for (const auto& i : indicadores)
    if (i.filtra) q.AddWhere(i.condicao);
  // An empty or blank code adds no condition. The parameter is set only together with the clause
  // that names it.
  if (CClassTribIgnorar.find_first_not_of(" \t\r\n") != std::string::npos) {
    q.AddWhere("c.cclasstrib <> :cclasstribignorar");
    q.Params().Set("cclasstribignorar", db::Value(CClassTribIgnorar));
  }
}

// Takes the link from the current row of the module's own dataset, so the panel's button needs no
// reference to the form it stands on.
void TFuncoesModuloRT_Classificacao::btnAbrirLegislacaoClick() {
  try {
    ds::Query& tab = CriarDM().Tab();
    // With no open row there is no link to read, and the click does nothing.
    if (!tab.Active() || tab.IsEmpty()) return;
    TAberturaLegislacao::Abrir(tab.FieldByName("link").AsString());
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "btnAbrirLegislacaoClick", e, true, false);
  }
}

}  // namespace tax::forms
