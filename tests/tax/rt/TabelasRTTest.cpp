// The reform tables on the test cluster: what the schema script creates, and
// the replacement of the tables from the official JSON arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RTDbFixture.h"
#include "platform/db/DbError.h"
#include "tax/rt/ETabelasRT.h"
#include "tax/rt/TController_Cst_Classtrib_Consulta_Gov.h"
#include "tax/rt/TController_RT_Anexo.h"
#include "tax/rt/TController_RT_CCredPres.h"
#include "tax/rt/TController_RT_CClasstrib.h"
#include "tax/rt/TController_RT_IndOper.h"

namespace {

using rtteste::RTDb;
using namespace tax::rt;

// Each test starts from empty download tables, whatever ran before it.
class TabelasRT : public RTDb {
 protected:
  // The base SetUp can skip or fail, and in GoogleTest that only returns from the base function,
  // so this one must stop by itself before touching the connection. rt_aliquota is left out of the
  // emptying because the schema test expects the single row it holds to be there; a test that adds
  // rows to it has to remove them itself.
  void SetUp() override {
    RTDb::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const char* t : {"rt_cst", "rt_cclasstrib", "rt_anexo", "rt_ccredpres", "rt_indoper"})
      conn().ExecuteRaw(std::string("delete from ") + t);
  }
};

// Two CSTs, the first one's classification claiming another CST, members in
// the letter case of the official service, one member no column bears.
const char* const kCsts = R"([
  {"CST":"000","DescricaoCST":"Tributação integral","IndIBSCBS":true,"IndRedBC":false,"Publicacao":"2025-10-30",
   "InicioVigencia":"2026-01-01","FimVigencia":null,
   "classificacoesTributarias":[
     {"cClassTrib":"000001","CST":"999","DescricaoClassTrib":"Tributadas integralmente","pRedIBS":0,"pRedCBS":0,
      "IndNFe":true,"IndCTe":true,"IndNovoDocumento":true,"TipoAliquota":"Padrão","Link":"x"}]},
  {"cst":"200","descricaocst":"Alíquota reduzida","indredaliq":true,
   "CLASSIFICACOESTRIBUTARIAS":[
     {"cClassTrib":"200001","pRedIBS":60,"pRedCBS":40.5,"IndCTe":true,"Anexo":1,"IndTribRegular":true},
     {"cClassTrib":"200002","pRedIBS":30,"pRedCBS":30}]}
])";

// The structure is read from the PostgreSQL catalogs rather than tried out with inserts, so a
// changed type, default or column order shows up as a text difference. rt_cclasstrib is too wide
// for that and is checked by counts and samples instead.
TEST_F(TabelasRT, SchemaCreatesTheSixTablesWithTheirColumnsAndDefaults) {
  struct Caso {
    const char* tabela;
    const char* colunas;  // name:type[:default], in order
  };
  // A column added to, dropped from or moved within one of these tables must be changed here too,
  // since the whole line is compared as one string.
  const Caso casos[] = {
      {"rt_cst",
       "id:integer cst:character varying(3) descricaocst:text indibscbs:boolean:false indredbc:boolean:false "
       "indredaliq:boolean:false indtransfcred:boolean:false inddif:boolean:false indajustecompet:boolean:false "
       "indibscbsmono:boolean:false indcredpresibszfm:boolean:false publicacao:date iniciovigencia:date "
       "fimvigencia:date"},
      {"rt_aliquota",
       "id:integer dtinivig:date dtfimvig:date uf:character varying(2):''::character varying "
       "codmunicipio:character varying(7):''::character varying pcbs:numeric(7,4):0 pibsuf:numeric(7,4):0 "
       "pibsmun:numeric(7,4):0 pis:numeric(7,4):0 descricao:character varying(120):''::character varying "
       "created_at:timestamp without time zone:now() updated_at:timestamp without time zone:now()"},
      {"rt_anexo",
       "id:integer nroanexo:integer codncmnbs:character varying(10) tipoanexo:character varying(3) dthinivig:date "
       "dthfimvig:date tipopermissao:text descrcondicao:text descrexcecao:text texobservacao:text "
       "nroitemanexolei:integer descritemanexo:text descranexo:text"},
      {"rt_ccredpres",
       "id:integer codcredpres:integer descrcredpres:text indapropriadfe:boolean:false "
       "indapropriaevento:boolean:false ctrdthinc:timestamp without time zone indcondsuspensiva:boolean:false "
       "indibs:boolean:false indcbs:boolean:false dthinivigibs:date dthfimvigibs:date dthinivigcbs:date "
       "dthfimvigcbs:date inddeduzcredpres:boolean:false"},
      {"rt_indoper",
       "id:integer codoperacao:character varying(20) nomeoperacao:text texdisplegal:text texlocaloperacao:text "
       "texlocalfornec:text texcaractfornec:text dthpublicacao:date dthinivig:date dthfimvig:date"},
  };
  // Builds one line per table in the notation of colunas, so that a mismatch prints both layouts
  // in full. The check does not stop the loop, and the remaining tables are still compared.
  for (const auto& c : casos) {
    std::string real;
    // The left join keeps columns that have no default. For those, ':' || null is null and
    // coalesce turns it into an empty string, so rt_cst.cst reads "cst:character varying(3)" while
    // indibscbs reads "indibscbs:boolean:false". System columns have attnum below 1, and dropped
    // columns stay in pg_attribute, hence both filters.
    for (const auto& linha : Coluna(
             "select a.attname || ':' || format_type(a.atttypid, a.atttypmod) || coalesce(':' || "
             "pg_get_expr(d.adbin, d.adrelid), '') from pg_attribute a left join pg_attrdef d on d.adrelid = "
             "a.attrelid and d.adnum = a.attnum where a.attrelid = '" + std::string(c.tabela) +
             "'::regclass and a.attnum > 0 and not a.attisdropped order by a.attnum")) {
      // The serial key's default names its sequence; the type says enough.
      real += (real.empty() ? "" : " ") + linha.substr(0, linha.rfind(":nextval") == std::string::npos
                                                              ? linha.size()
                                                              : linha.rfind(":nextval"));
    }
    EXPECT_EQ(real, c.colunas) << c.tabela;
  }
  // rt_cclasstrib: 38 columns; the unmapped one is there, booleans default false.
  EXPECT_EQ(Valor("select count(*) from information_schema.columns where table_name = 'rt_cclasstrib'"), "38");
  EXPECT_EQ(Valor("select data_type || coalesce(':' || column_default, '') from information_schema.columns where "
                  "table_name = 'rt_cclasstrib' and column_name = 'monofasiadiferimento'"),
            "boolean:false");
  // information_schema would report only "numeric" as the data type; format_type also shows the
  // precision and scale. With numeric(8,5) a rate of 60 reads back as 60.00000, which the
  // replacement test relies on.
  EXPECT_EQ(Valor("select format_type(atttypid, atttypmod) from pg_attribute where attrelid = "
                  "'rt_cclasstrib'::regclass and attname = 'predibs'"),
            "numeric(8,5)");
  // Together with the total of 38 this fixes the flags: a flag that loses its default lowers this
  // count to 24, and an extra column of any type raises the total.
  EXPECT_EQ(Valor("select count(*) from information_schema.columns where table_name = 'rt_cclasstrib' and "
                  "data_type = 'boolean' and column_default = 'false'"),
            "25");

  // Ordering by name gives the positions used below: aliquota first, then anexo, then cclasstrib.
  const auto indices = Coluna(
      "select indexname || ' ' || indexdef from pg_indexes where indexname in ('idx_rt_cclasstrib_anexo', "
      "'idx_rt_anexo_tipo_ncm', 'idx_rt_aliquota_vigencia') order by indexname");
  // An assertion that ends the test, because the next lines index the vector and a missing index
  // would make them read past its end.
  ASSERT_EQ(indices.size(), 3u);
  EXPECT_NE(indices[0].find("(dtinivig, uf, codmunicipio)"), std::string::npos) << indices[0];
  // The server prints the indexed expression in its own form. PostgreSQL uses an expression index
  // only for queries that apply the same expression, so searches on the bare column would not
  // benefit from it.
  EXPECT_NE(indices[1].find("(tipoanexo, TRIM(BOTH FROM codncmnbs))"), std::string::npos) << indices[1];
  EXPECT_NE(indices[2].find("(anexo)"), std::string::npos) << indices[2];

  // The initial rate row, and the only one. uf and codmunicipio are empty strings, not nulls,
  // which gives the three bars in a row after "null". A null in any part would make the whole
  // concatenation null, hence the coalesce on the open end date.
  EXPECT_EQ(Coluna("select dtinivig || '|' || coalesce(dtfimvig::text, 'null') || '|' || uf || '|' || codmunicipio "
                   "|| '|' || pcbs || '|' || pibsuf || '|' || pibsmun || '|' || pis || '|' || (descricao <> '') "
                   "from rt_aliquota"),
            std::vector<std::string>{"2026-01-01|null|||0.9000|0.1000|0.0000|0.0000|true"});
}

// The update below never names updated_at, and a column default acts only on inserts, so the new
// value has to come from the database itself.
TEST_F(TabelasRT, AnUpdateOfARateRowMovesItsUpdatedAt) {
  // Both timestamps are given explicitly to override their now() defaults. With dates this old, a
  // moved updated_at cannot be confused with the time of the insert.
  conn().ExecuteRaw("insert into rt_aliquota (dtinivig, uf, created_at, updated_at) values ('2027-01-01', 'SP', "
                    "'2001-01-01', '2001-01-01')");
  conn().ExecuteRaw("update rt_aliquota set pcbs = 8.8 where uf = 'SP'");
  // The window of an hour avoids comparing exact times. A lone boolean reads back as "t", whereas
  // one concatenated with text, as in the other tests, reads "true" or "false".
  EXPECT_EQ(Valor("select updated_at > now() - interval '1 hour' from rt_aliquota where uf = 'SP'"), "t");
  EXPECT_EQ(Valor("select created_at from rt_aliquota where uf = 'SP'"), "2001-01-01 00:00:00");
  // SetUp does not empty rt_aliquota, and the schema test expects exactly one row in it, so this
  // row must not outlive the test.
  conn().ExecuteRaw("delete from rt_aliquota where uf = 'SP'");
}

// One call replaces both tables. The rows with CST 010 appear nowhere in the JSON, so they must be
// gone afterwards, which shows a replacement and not a merge.
TEST_F(TabelasRT, CstsAndClassificationsAreReplacedTogether) {
  conn().ExecuteRaw("insert into rt_cst (cst) values ('010')");
  conn().ExecuteRaw("insert into rt_cclasstrib (cst, cclasstrib) values ('010', '010001')");
  TController_Cst_Classtrib_Consulta_Gov::AtualizarByJson(kCsts);

  // Members absent from an object take the empty value of their column: CST 200 has no IndIBSCBS
  // and reads false, and no Publicacao and reads null, shown as "-". Ordering by id also shows
  // that rows are inserted in array order.
  EXPECT_EQ(Coluna("select cst || '|' || descricaocst || '|' || indibscbs || '|' || indredaliq || '|' || "
                   "coalesce(publicacao::text, '-') || '|' || coalesce(fimvigencia::text, 'null') from rt_cst order "
                   "by id"),
            (std::vector<std::string>{"000|Tributação integral|true|false|2025-10-30|null",
                                      "200|Alíquota reduzida|false|true|-|null"}));
  // Stored under the CST object's code whatever their own member said; the
  // unknown member is ignored; mixed-case members fill their columns.
  EXPECT_EQ(Coluna("select cst || '|' || cclasstrib || '|' || predibs || '|' || predcbs || '|' || indcte || '|' || "
                   "indtribregular || '|' || coalesce(anexo::text, 'null') from rt_cclasstrib order by id"),
            (std::vector<std::string>{"000|000001|0.00000|0.00000|true|false|null",
                                      "200|200001|60.00000|40.50000|true|true|1",
                                      "200|200002|30.00000|30.00000|false|false|null"}));
  EXPECT_EQ(Valor("select tipoaliquota || '|' || link from rt_cclasstrib where cclasstrib = '000001'"), "Padrão|x");
}

// Checks the flattening on its own, on a parsed list and without storing anything. The first
// classification says CST 999 in the JSON but comes out as 000, the code of the object that
// contains it.
TEST_F(TabelasRT, ExtractedClassificationsTakeTheirCstObjectsCode) {
  auto lista = vx::TvxEntidadeLista<TCST_Consulta_Gov>::ParseJson(kCsts);
  ASSERT_NE(lista, nullptr);
  // The result holds pointers, and lista stays in scope until after their last use.
  const auto planas = TController_Cst_Classtrib_Consulta_Gov::ExtrairClassificacoes(*lista);
  std::vector<std::string> v;
  for (const auto* c : planas) v.push_back(c->Cst + "/" + c->Cclasstrib);
  EXPECT_EQ(v, (std::vector<std::string>{"000/000001", "200/200001", "200/200002"}));
}

// An empty array is a valid reply that clears the tables, unlike an empty text, which is refused
// and deletes nothing. Blanks around and inside the brackets make no difference.
TEST_F(TabelasRT, EmptyArraysEmptyTheirTables) {
  TController_Cst_Classtrib_Consulta_Gov::AtualizarByJson(kCsts);
  // SetUp has already emptied these tables, so without a row in each one the zero counts below
  // would prove nothing.
  conn().ExecuteRaw("insert into rt_anexo (codncmnbs) values ('1')");
  conn().ExecuteRaw("insert into rt_ccredpres (codcredpres) values (1)");
  conn().ExecuteRaw("insert into rt_indoper (codoperacao) values ('1')");
  TController_Cst_Classtrib_Consulta_Gov::AtualizarByJson("[]");
  TController_RT_Anexo::AtualizarByJson(" [ ] ");
  TController_RT_CCredPres::AtualizarByJson("[]");
  TController_RT_IndOper::AtualizarByJson("[]");
  for (const char* t : {"rt_cst", "rt_cclasstrib", "rt_anexo", "rt_ccredpres", "rt_indoper"})
    EXPECT_EQ(Valor(std::string("select count(*) from ") + t), "0") << t;
}

// The column tipoanexo is filled from a member with another name. In the first object the member
// "tipoanexo" with XXX loses to TipoNomenclatura; in the second it stands alone and is still not
// used.
TEST_F(TabelasRT, AnnexTypeComesFromTipoNomenclaturaOnly) {
  TController_RT_Anexo::AtualizarByJson(
      R"([{"NroAnexo":1,"CodNcmNbs":"01012100","TipoNomenclatura":"NCM","tipoanexo":"XXX","DthIniVig":"2026-01-01",
           "DescrAnexo":"Anexo I","NroItemAnexoLei":7},
          {"NroAnexo":2,"CodNcmNbs":"1.0101","tipoanexo":"NBS"}])");
  // The second row ends in "||null|null": its type is an empty string, since a null would have
  // printed "null", while the missing date and item number are true nulls. The code 1.0101 keeps
  // its dot.
  EXPECT_EQ(Coluna("select nroanexo || '|' || codncmnbs || '|' || coalesce(tipoanexo, 'null') || '|' || "
                   "coalesce(dthinivig::text, 'null') || '|' || coalesce(nroitemanexolei::text, 'null') from "
                   "rt_anexo order by id"),
            (std::vector<std::string>{"1|01012100|NCM|2026-01-01|7", "2|1.0101||null|null"}));
}

TEST_F(TabelasRT, CreditsAndIndicatorsFillTheirColumns) {
  TController_RT_CCredPres::AtualizarByJson(
      R"([{"CodCredPres":3,"DescrCredPres":"Produtor rural","IndApropriaDFe":true,"IndCBS":true,
           "CtrDthInc":"2025-11-01 10:30:00","DthIniVigIBS":"2026-01-01"}])");
  TController_RT_IndOper::AtualizarByJson(R"([{"CodOperacao":"030101","NomeOperacao":"Transporte"}])");
  // IndIBS is absent and reads false, and the missing end date is null. CtrDthInc keeps its time
  // of day because its column is a timestamp, unlike the validity dates.
  EXPECT_EQ(Valor("select codcredpres || '|' || indapropriadfe || '|' || indibs || '|' || indcbs || '|' || "
                  "ctrdthinc || '|' || dthinivigibs || '|' || coalesce(dthfimvigibs::text, 'null') from rt_ccredpres"),
            "3|true|false|true|2025-11-01 10:30:00|2026-01-01|null");
  EXPECT_EQ(Valor("select codoperacao || '|' || nomeoperacao from rt_indoper"), "030101|Transporte");
}

// Here the JSON parses and the server refuses a value, so the error is a DbError and not an
// ETabelasRT. The deletion of the old rows has to be undone along with the inserts.
TEST_F(TabelasRT, AFailedInsertKeepsTheOldRowsAndKeys) {
  TController_Cst_Classtrib_Consulta_Gov::AtualizarByJson(kCsts);
  // The ids are part of the comparison so that rows deleted and inserted again under new keys
  // would not pass as the old ones.
  const auto antes = Coluna("select id || cst from rt_cst union all select id || cclasstrib from rt_cclasstrib");
  std::string longo = kCsts;
  // The 8 characters replaced are the six digits and their two quotes. Only the first
  // classification becomes too long; the rest of the text stays valid.
  longo.replace(longo.find("\"000001\""), 8, "\"0000011\"");  // seven characters for varchar(6)
  EXPECT_THROW(TController_Cst_Classtrib_Consulta_Gov::AtualizarByJson(longo), platform::db::DbError);
  EXPECT_EQ(Coluna("select id || cst from rt_cst union all select id || cclasstrib from rt_cclasstrib"), antes);
  // A transaction left open after an error would make PostgreSQL reject the statements that follow
  // on this connection, including the insert just below.
  EXPECT_FALSE(conn().InTransaction());

  conn().ExecuteRaw("insert into rt_indoper (codoperacao) values ('antigo')");
  // The code has 21 characters and codoperacao is varchar(20).
  EXPECT_THROW(TController_RT_IndOper::AtualizarByJson(R"([{"CodOperacao":"123456789012345678901"}])"),
               platform::db::DbError);
  EXPECT_EQ(Coluna("select codoperacao from rt_indoper"), std::vector<std::string>{"antigo"});
  conn().ExecuteRaw("delete from rt_indoper");
}

// These texts must be refused with ETabelasRT before the stored rows are lost, and the message
// must tell which table was being loaded. Each text goes through both controllers.
TEST_F(TabelasRT, TextsThatAreNoArrayOfReadableObjectsDeleteNothing) {
  TController_Cst_Classtrib_Consulta_Gov::AtualizarByJson(kCsts);
  conn().ExecuteRaw("insert into rt_anexo (codncmnbs) values ('antigo')");
  // A parser that recurses once per bracket without a limit could exhaust the stack on 100000
  // levels.
  const std::string fundo(100000, '[');
  // "element not an object" begins with a good element, so one bad element refuses the whole
  // array. "just past the depth bound" nests nine levels: the outer array, the object and seven
  // arrays. "huge" is an empty array but for 65 MiB of blanks, and the short form of it is
  // accepted, so only its size can be the reason to refuse it.
  const struct {
    const char* nome;
    std::string texto;
  } casos[] = {
      {"empty", ""},
      {"object", R"({"CST":"000"})"},
      {"not json", "<html>erro</html>"},
      {"truncated", R"([{"CST":"000")"},
      {"element not an object", R"([{"CST":"000"}, 5])"},
      {"nested arrays", "[[1]]"},
      {"deep", fundo + std::string(100000, ']')},
      {"just past the depth bound", "[{\"a\":[[[[[[[1]]]]]]]}]"},
      // Values whose shape their property cannot take (each text carries a
      // member of both tables' entities).
      {"object for a flag or number", R"([{"IndIBSCBS":{"sim":true},"NroAnexo":{"n":1}}])"},
      {"text for a list", R"([{"classificacoesTributarias":"nenhuma","NroAnexo":{"n":2}}])"},
      {"array for a number", R"([{"CST":"000","classificacoesTributarias":[{"pRedIBS":[60]}],"NroAnexo":[1]}])"},
      {"huge", "[" + std::string(65u * 1024u * 1024u, ' ') + "]"},
  };
  for (const auto& c : casos) {
    for (int tabela = 0; tabela < 2; ++tabela) {
      // A plain try is used because the message is inspected as well. An exception of another type
      // is not caught here and fails the test.
      try {
        if (tabela == 0) TController_Cst_Classtrib_Consulta_Gov::AtualizarByJson(c.texto);
        else TController_RT_Anexo::AtualizarByJson(c.texto);
        ADD_FAILURE() << c.nome << " was accepted";
      } catch (const ETabelasRT& e) {
        // Only the opening quote and the start of the name are matched, so the rest of the quoted
        // name is free.
        EXPECT_NE(std::string(e.what()).find(tabela == 0 ? "\"classTrib" : "\"anexos"), std::string::npos)
            << c.nome << ": " << e.what();
      }
    }
  }
  // Counted once after all the cases: nothing is inserted between them, so a deletion by any one
  // of them would still show here. kCsts holds two CSTs and three classifications.
  EXPECT_EQ(Valor("select count(*) from rt_cst"), "2");
  EXPECT_EQ(Valor("select count(*) from rt_cclasstrib"), "3");
  EXPECT_EQ(Coluna("select codncmnbs from rt_anexo"), std::vector<std::string>{"antigo"});
  conn().ExecuteRaw("delete from rt_anexo");
}

TEST_F(TabelasRT, ReadsAndSaveOfTheControllers) {
  TController_Cst_Classtrib_Consulta_Gov::AtualizarByJson(kCsts);
  // 200001 carries IndTribRegular as true, 200002 does not carry it, and the third code is not
  // stored. An unknown code therefore answers false just like a stored one without the flag.
  EXPECT_TRUE(TController_RT_CClasstrib::ExigeTribRegular("200001"));
  EXPECT_FALSE(TController_RT_CClasstrib::ExigeTribRegular("200002"));
  EXPECT_FALSE(TController_RT_CClasstrib::ExigeTribRegular("inexistente"));
  // A code that is not found gives an object with an empty code, not a null pointer, so callers
  // must test the code to know whether anything was found.
  EXPECT_EQ(TController_RT_CClasstrib::Get("nada")->Cclasstrib, "");

  TRT_Anexo a;
  a.Nroanexo = 4;
  a.Codncmnbs = "2201";
  a.Tipoanexo = "NCM";
  // The first save inserts and writes the new key into the caller's object. That key is what makes
  // the second save an update.
  TController_RT_Anexo::Salvar(a);
  const std::string id = Valor("select id from rt_anexo where codncmnbs = '2201'");
  EXPECT_EQ(std::to_string(a.Id), id);  // the drawn key comes back
  a.Codncmnbs = "2202";
  TController_RT_Anexo::Salvar(a);
  // A single row with the same id and the new code shows that the second save changed the row
  // instead of adding another.
  EXPECT_EQ(Coluna("select id || '|' || codncmnbs || '|' || tipoanexo from rt_anexo"),
            std::vector<std::string>{id + "|2202|NCM"});
  conn().ExecuteRaw("delete from rt_anexo");
}

}  // namespace
