// The imports of the CT-e being entered: a previous carrier's CT-e (real road
// samples) sets cities, parties, cargo and the previous-document key; NF-e
// files replace documents and quantities. Each is one transaction: a file
// that is not a CT-e, or a failure halfway, leaves nothing behind and the
// edited CT-e untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "AmostrasCTe.h"
#include "NotasXmlTeste.h"
#include "RegistroTeste.h"
#include "app/shell/TErroBanco.h"
#include "cte/management/forms/TImportacaoXmlCTe.h"
#include "registers/documentos/TFuncoesDocumentos.h"

namespace {

namespace fs = std::filesystem;
using cte::gestao::telas::TDadosCTeAnterior;
using cte::gestao::telas::TImportacaoXmlCTe;
using namespace registrostest;
using amostrascte::Amostra;

class ImportacaoXmlCTe : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    conn().ExecuteRaw("truncate cte, ctenf, qtdcargacet, infodocanterior, participante restart identity cascade");
    codcte = Novo();
  }
  void TearDown() override {
    TImportacaoXmlCTe::EscolherXml = nullptr;
    TImportacaoXmlCTe::EscolherXmlsNFe = nullptr;
    RegistroTeste::TearDown();
  }
  int Novo() { return static_cast<int>(Contagem("insert into cte (numerocte, valordacarga) values (0, 777) returning codcte")); }
  // Imports the file answering yes; the values handed to the form, if any.
  std::optional<TDadosCTeAnterior> Importar(const std::string& arquivo, int cte) {
    programa.alerta.Limpar();
    programa.alerta.Responder(true);
    TImportacaoXmlCTe::EscolherXml = [arquivo] { return arquivo; };
    std::optional<TDadosCTeAnterior> r;
    TImportacaoXmlCTe::ImportarCTeAnterior(cte, [&](const TDadosCTeAnterior& d) { r = d; });
    return r;
  }
  std::vector<std::string> Linhas(const std::string& sql) {
    std::vector<std::string> r;
    const auto res = conn().ExecuteRaw(sql);
    for (int i = 0; i < res.rowCount(); ++i) r.push_back(res.field(i, 0).AsText());
    return r;
  }
  int Cidade(int municipio) {
    return static_cast<int>(
        Contagem("select coalesce(min(codcidade), 0) from cidade where codigomunicipio = " + std::to_string(municipio)));
  }
  int Participante(const std::string& documento) {
    return static_cast<int>(Contagem("select coalesce(min(codparticipante), 0) from participante where cnpjcpf = '" +
                                     registers::TFuncoesDocumentos::FormataCPFCNPJ(documento) + "'"));
  }
  std::string Tabela(const std::string& tabela, const std::string& colunas, int cte) {
    const auto l = Linhas("select string_agg(concat_ws('|', " + colunas + "), ';' order by 1) from (select * from " +
                          tabela + " where codcte = " + std::to_string(cte) + " order by 1) t");
    return l.empty() ? "" : l[0];
  }
  std::string Gravar(const std::string& nome, const std::string& texto) {
    const fs::path p = fs::path(FX_TEST_TMP) / "importacao_xml_cte";
    fs::create_directories(p);
    std::ofstream(p / nome, std::ios::binary | std::ios::trunc) << texto;
    return (p / nome).string();
  }
  int codcte = 0;
};

std::string Ler(const std::string& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct CasoAmostra {
  const char* prefixo;
  int cMunIni, cMunFim;
  const char *remetente, *destinatario, *emitente;
  double vCarga;
  const char* proPred;
  const char* quantidades;
  int nfes;
  const char* chave;
};

TEST_F(ImportacaoXmlCTe, CTeAnteriorDasAmostras) {
  const CasoAmostra casos[] = {
      {"02_", 2301000, 2211001, "07526557000886", "07526557001858", "10594397000140", 52585.10,
       "GUARANA CHP ANTARCTICA PET 200ML SH C/12", "KG|PESO BRUTO|26968.92", 1,
       "26200110594397000140571910000000171000000087"},
      // An unregistered municipality (9999999) gives city 0. The file lists one
      // NF-e 31 times: the CT-e lists it once.
      {"03_", 4108403, 9999999, "01234567890", "00000000000000", "28796029000140", 0, "PRODUTO FRETE",
       "UNIDADE|PESO BRUTO|10", 1, "41181028796029000140570260000000081486169211"},
      {"07_", 4216305, 3556453, "23924902942209", "02394820392092", "92382301841312", 3016.92,
       "FITA GOMADA SEMI-KRAFT 80MM C/REFORCO CADEADO",
       "UNIDADE|UNIDADE|14;UNIDADE|PARES|0;M3|M3|0;KG|PESO REAL|209.8;KG|PESO BASE DE CALCULO|209.8", 1,
       "4224030248244242523254224232424242"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.prefixo);
    const int cte = Novo();
    const auto participantes = Contagem("select count(*) from participante");
    const auto d = Importar(Amostra(c.prefixo), cte);
    ASSERT_TRUE(d.has_value()) << Mensagem();
    EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"Deseja Importar os Dados Do CT-e Anterior"});
    EXPECT_EQ(d->codcidadeinicioprestacao, Cidade(c.cMunIni));
    EXPECT_EQ(d->codcidadefimprestacao, Cidade(c.cMunFim));
    EXPECT_GT(d->codcidadeinicioprestacao, 0);
    EXPECT_EQ(Contagem("select count(*) from participante"), participantes + 3);
    EXPECT_EQ(d->codremetente, Participante(c.remetente));
    EXPECT_EQ(d->coddestinatario, Participante(c.destinatario));
    // The previous CT-e's issuer ships the cargo to this one, and pays.
    EXPECT_EQ(d->codexpeditor, Participante(c.emitente));
    EXPECT_EQ(d->tiporemetente, "Com Remetente");
    EXPECT_EQ(d->tipodestinatario, "Com Destinatário");
    EXPECT_EQ(d->tipoexpeditor, "Com Expeditor");
    EXPECT_EQ(d->tipotomador, "Expeditor");
    EXPECT_DOUBLE_EQ(d->valordacarga, c.vCarga);
    EXPECT_EQ(d->produtopredominante, c.proPred);
    EXPECT_EQ(Tabela("qtdcargacet", "unidade, tipomedida, quantidade", cte), c.quantidades);
    EXPECT_EQ(Contagem("select count(*) from ctenf where codcte = " + std::to_string(cte) +
                       " and length(chaveacesso) = 44 and coalesce(numero, 0) = 0"),
              c.nfes);
    EXPECT_EQ(Tabela("infodocanterior", "codparticipante, chave", cte),
              std::to_string(d->codexpeditor) + "|" + c.chave);
  }
  // The issuer's address came with it, its CEP with the leading zero kept.
  EXPECT_EQ(Linhas("select cep from participante where cnpjcpf = '" +
                   registers::TFuncoesDocumentos::FormataCPFCNPJ("02394820392092") + "'"),
            std::vector<std::string>{"06730000"});
  // The same parties again: found, not created twice.
  const auto participantes = Contagem("select count(*) from participante");
  ASSERT_TRUE(Importar(Amostra("02_"), Novo()).has_value());
  EXPECT_EQ(Contagem("select count(*) from participante"), participantes);
}

// The same previous-CT-e file imported again into one CT-e: its previous
// document with its quantities, and its NF-e key, stay once each, and the
// clerk is told which were there. A file one of whose NF-e keys the CT-e holds
// already (typed before) adds all the rest and names that key.
TEST_F(ImportacaoXmlCTe, ArquivoImportadoDeNovoNaoRepeteChaves) {
  const std::string c = std::to_string(codcte);
  const auto linhas = [&](const std::string& cte) {
    return Tabela("qtdcargacet", "unidade, tipomedida, quantidade", std::stoi(cte)) + " / " +
           Tabela("ctenf", "chaveacesso", std::stoi(cte)) + " / " + Tabela("infodocanterior", "chave", std::stoi(cte));
  };
  ASSERT_TRUE(Importar(Amostra("02_"), codcte).has_value());
  const std::string umaVez = linhas(c);
  const std::vector<std::string> nfe = Linhas("select chaveacesso from ctenf where codcte = " + c);
  ASSERT_EQ(nfe.size(), 1u);
  const auto d = Importar(Amostra("02_"), codcte);
  ASSERT_TRUE(d.has_value()) << Mensagem();
  EXPECT_EQ(linhas(c), umaVez);
  EXPECT_EQ(programa.alerta.Mensagens(),
            (std::vector<std::string>{"Deseja Importar os Dados Do CT-e Anterior",
                                      "Já estavam neste CT-e e não foram importados de novo:\r\n"
                                      "CT-e anterior 26200110594397000140571910000000171000000087 e suas quantidades "
                                      "de carga\r\nNF-e " + nfe[0]}));
  EXPECT_EQ(Contagem("select count(*) from participante"), 3);

  // A file of two NF-e, one of them typed into another CT-e before: the new
  // one, the previous document and its quantity are added, the known one named.
  const std::string conhecida = nfe[0], nova = "23200107526557000886550010001724221771152261";
  std::string texto = Ler(Amostra("02_"));
  const std::string uma = "<infNFe><chave>" + conhecida + "</chave></infNFe>";
  ASSERT_NE(texto.find(uma), std::string::npos);
  texto.replace(texto.find(uma), uma.size(), uma + "<infNFe><chave>" + nova + "</chave></infNFe>");
  const int outro = Novo();
  conn().Execute("insert into ctenf (codcte, chaveacesso) values (:c, :k)",
                 {{"c", platform::db::Value(outro)}, {"k", platform::db::Value(conhecida)}});
  ASSERT_TRUE(Importar(Gravar("duas_nfe.xml", texto), outro).has_value()) << Mensagem();
  EXPECT_EQ(Mensagem(), "Já estavam neste CT-e e não foram importados de novo:\r\nNF-e " + conhecida);
  EXPECT_EQ(Tabela("ctenf", "chaveacesso", outro), conhecida + ";" + nova);
  EXPECT_EQ(Tabela("qtdcargacet", "unidade, tipomedida, quantidade", outro), "KG|PESO BRUTO|26968.92");
  EXPECT_EQ(Tabela("infodocanterior", "chave", outro), "26200110594397000140571910000000171000000087");
}

TEST_F(ImportacaoXmlCTe, ArquivoQueNaoECTeNadaGrava) {
  const std::string nfe = Gravar("nota.xml", nfetest::Processada(nfetest::Nota("1.00", {})));
  const std::string texto = Gravar("texto.xml", "isto não é XML");
  for (const auto& arquivo : {nfe, texto, Gravar("profundo.xml", nfetest::Profundo())}) {
    EXPECT_FALSE(Importar(arquivo, codcte).has_value());
    EXPECT_EQ(Mensagem(), "Arquivos Inválido");
  }
  EXPECT_FALSE(Importar("/nao/existe.xml", codcte).has_value());
  EXPECT_EQ(Mensagem(), "Arquivo Inválido");
  // "No", or a cancelled dialog: nothing asked further.
  programa.alerta.Limpar();
  programa.alerta.Responder(false);
  TImportacaoXmlCTe::EscolherXml = [] { ADD_FAILURE() << "dialog"; return std::string(); };
  TImportacaoXmlCTe::ImportarCTeAnterior(codcte, [](const TDadosCTeAnterior&) { ADD_FAILURE(); });
  EXPECT_EQ(programa.alerta.Mensagens().size(), 1u);
  for (const char* t : {"participante", "qtdcargacet", "ctenf", "infodocanterior"})
    EXPECT_EQ(Contagem(std::string("select count(*) from ") + t), 0) << t;
}

// A file of 40,000 documents after the first (5.5 MB): the first is imported
// as if it were alone, the clerk is told the others were left, and only one
// document is ever read (the others would be refused if they were).
TEST_F(ImportacaoXmlCTe, ArquivoComMuitosCTeImportaOPrimeiro) {
  std::string texto = Ler(Amostra("02_")) + "\n";
  for (int n = 0; n < 40000; ++n)
    texto += "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" n=\"" + std::to_string(n) +
             "\"><ide><cUF>35</cUF><cCT>00000001</cCT><natOp>NADA</natOp></ide></infCte></CTe>\n";
  ASSERT_GT(texto.size(), 5000000u);
  const auto d = Importar(Gravar("muitos.xml", texto), codcte);
  ASSERT_TRUE(d.has_value()) << Mensagem();
  EXPECT_EQ(programa.alerta.Mensagens(),
            (std::vector<std::string>{"Deseja Importar os Dados Do CT-e Anterior",
                                      "O arquivo tem mais de um CT-e: foram importados os dados do primeiro."}));
  EXPECT_EQ(d->codremetente, Participante("07526557000886"));
  EXPECT_DOUBLE_EQ(d->valordacarga, 52585.10);
  EXPECT_EQ(Tabela("qtdcargacet", "unidade, tipomedida, quantidade", codcte), "KG|PESO BRUTO|26968.92");
  EXPECT_EQ(Tabela("infodocanterior", "chave", codcte), "26200110594397000140571910000000171000000087");
  EXPECT_EQ(Contagem("select count(*) from participante"), 3);
  // One document alone: no word about others.
  ASSERT_TRUE(Importar(Amostra("02_"), Novo()).has_value());
  EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"Deseja Importar os Dados Do CT-e Anterior"});
}

// A quantity or cargo value that is no number (infinity, NaN) is not turned
// into 0: the import is refused naming the field, and nothing is written.
TEST_F(ImportacaoXmlCTe, ValorQueNaoENumeroRecusaNomeandoOCampo) {
  const std::string amostra = Ler(Amostra("02_"));
  const struct {
    const char *de, *para, *mensagem;
  } casos[] = {
      {"<qCarga>26968.9200</qCarga>", "<qCarga>inf</qCarga>", "Arquivos Inválido\r\nqCarga: Conteúdo inválido [inf]"},
      {"<qCarga>26968.9200</qCarga>", "<qCarga>nan</qCarga>", "Arquivos Inválido\r\nqCarga: Conteúdo inválido [nan]"},
      {"<vCarga>52585.10</vCarga>", "<vCarga>-infinity</vCarga>",
       "Arquivos Inválido\r\nvCarga: Conteúdo inválido [-infinity]"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.para);
    std::string texto = amostra;
    const auto p = texto.find(c.de);
    ASSERT_NE(p, std::string::npos);
    texto.replace(p, std::string(c.de).size(), c.para);
    EXPECT_FALSE(Importar(Gravar("valor.xml", texto), codcte).has_value());
    EXPECT_EQ(Mensagem(), c.mensagem);
    for (const char* t : {"participante", "qtdcargacet", "ctenf", "infodocanterior"})
      EXPECT_EQ(Contagem(std::string("select count(*) from ") + t), 0) << t;
  }
}

TEST_F(ImportacaoXmlCTe, FalhaNoMeioDesfazParticipantesELinhas) {
  conn().ExecuteRaw("create function pg_temp.recusa() returns trigger language plpgsql as $$ begin "
                    "raise exception 'sem espaço'; end $$");
  conn().ExecuteRaw("create trigger recusa before insert on infodocanterior for each row execute function pg_temp.recusa()");
  EXPECT_FALSE(Importar(Amostra("07_"), codcte).has_value());
  conn().ExecuteRaw("drop trigger recusa on infodocanterior");
  // The file was read; the database refused the writing: said as such, not as a bad file.
  EXPECT_EQ(Mensagem(), app::TErroBanco::kRecusado);
  for (const char* t : {"participante", "qtdcargacet", "ctenf", "infodocanterior"})
    EXPECT_EQ(Contagem(std::string("select count(*) from ") + t), 0) << t;
}

TEST_F(ImportacaoXmlCTe, NFeComPerguntaERelatorio) {
  conn().ExecuteRaw("insert into ctenf (codcte, modelo, numero) values (" + std::to_string(codcte) + ", '01', 5)");
  TImportacaoXmlCTe::EscolherXmlsNFe = [] {
    ADD_FAILURE() << "dialog";
    return std::vector<std::string>{};
  };
  programa.alerta.Responder(false);
  EXPECT_FALSE(TImportacaoXmlCTe::ImportarXMLNFe(codcte).has_value());
  EXPECT_EQ(Mensagem(),
            "Ao Importar as NF-e Pelo Arquivo XML, o Valor da Carga e as Quantidades de Carga Serão Geradas Através "
            "dos Dados Presentes no Arquivo XML\r\nDeseja Continuar?");
  // An empty selection changes nothing either.
  programa.alerta.Responder(true);
  TImportacaoXmlCTe::EscolherXmlsNFe = [] { return std::vector<std::string>{}; };
  EXPECT_FALSE(TImportacaoXmlCTe::ImportarXMLNFe(codcte).has_value());
  EXPECT_EQ(Contagem("select count(*) from ctenf"), 1);

  const std::string sem = Gravar("sem_protocolo.xml", nfetest::Nota("9.00", {}));
  const std::string boa = Gravar("boa.xml", nfetest::Processada(nfetest::Nota("12.34", {{"2", "CAIXA", "3"}})));
  TImportacaoXmlCTe::EscolherXmlsNFe = [&] { return std::vector<std::string>{sem, boa}; };
  programa.alerta.Responder(true);
  const auto total = TImportacaoXmlCTe::ImportarXMLNFe(codcte);
  ASSERT_TRUE(total.has_value());
  EXPECT_DOUBLE_EQ(*total, 12.34);
  EXPECT_EQ(Mensagem(), "Os Seguintes Arquivos Não Foram Importados\r\nArquivo: " + sem +
                            "\r\nErro   : NFe sem Protocolo de Autorização\r\n");
  EXPECT_EQ(Contagem("select count(*) from ctenf"), 1);
  EXPECT_EQ(Linhas("select chaveacesso from ctenf"), std::vector<std::string>{nfetest::kChave});

  // Every file refused: nothing deleted, no value to set.
  TImportacaoXmlCTe::EscolherXmlsNFe = [&] { return std::vector<std::string>{sem}; };
  programa.alerta.Responder(true);
  EXPECT_FALSE(TImportacaoXmlCTe::ImportarXMLNFe(codcte).has_value());
  EXPECT_EQ(Linhas("select chaveacesso from ctenf"), std::vector<std::string>{nfetest::kChave});
}

}  // namespace
