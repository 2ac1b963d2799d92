// Statement texts of the SQL builder in both dialects, compared verbatim.
#include <gtest/gtest.h>

#include "EntidadesDao.h"
#include "framework/TvxEntidadeLista.h"
#include "framework/controllers/TConfig.h"
#include "framework/dao/EvxDAO.h"
#include "framework/dao/TvxSQL.h"

using namespace vx;
using daotest::TItemT;
using daotest::TParticipanteT;

namespace {

// The trailing space is part of the expected text: the pieces that follow start with a space too,
// so the statements hold two in a row.
const std::string kListaPg =
    "p.codparticipante, p.codcidade, p.razaosocial, p.ativo, p.limite, p.cadastro, p.obs, cid.nomecidade as cidade, "
    "cid.uf ";
// The same entity under the MySQL mapping: the key is id, the name column is razao and the city
// name comes from cid.nome. The tables are plural there as well.
const std::string kListaMy =
    "p.id, p.codcidade, p.razao, p.ativo, p.limite, p.cadastro, p.obs, cid.nome as cidade, cid.uf ";
const std::string kJoinPg = " inner join cidade cid on cid.codcidade=p.codcidade ";

// One entity type is read through both mappings; the second constructor argument chooses
// PostgreSQL when true and MySQL when false. The cases are collected first and compared in one
// loop, so one mismatch does not hide the others.
TEST(SqlBuilder, SelectsOfBothDialects) {
  TvxSQL pg(TParticipanteT::VxTipo(), true), my(TParticipanteT::VxTipo(), false);
  std::string s;
  struct Caso {
    std::string obtido, esperado;
  };
  std::vector<Caso> casos;
  pg.Select(s);
  casos.push_back({s, "SELECT " + kListaPg + " FROM participante p" + kJoinPg});
  // s still holds the previous statement here, so Select has to replace its content and not
  // append. The same holds for SelectAgrupado, Order, Count and MaxUpdate below.
  my.Select(s);
  casos.push_back({s, "SELECT " + kListaMy + " FROM participantes p inner join cidades cid on cid.id=p.codcidade "});
  // Field names match without regard to case, a joined column can be asked for by its alias, and
  // an unknown name is dropped silently. The join is written in any case.
  pg.Select({"RazaoSocial", "CIDADE", "naoexiste"}, s);
  casos.push_back({s, "SELECT p.razaosocial, cid.nomecidade as cidade  FROM participante p" + kJoinPg});
  // A column without an aggregate goes into GROUP BY as well. When every column has one, as in the
  // next case, the clause is left out.
  pg.SelectAgrupado({TCampoAgrupado::New("codcidade", TCATNenhum), TCampoAgrupado::New("limite", TCATMax)}, s);
  casos.push_back({s, "SELECT p.codcidade as codcidade, max(p.limite) as limite  FROM participante p" + kJoinPg +
                          " GROUP BY p.codcidade "});
  pg.SelectAgrupado({TCampoAgrupado::New("limite", TCATMin), TCampoAgrupado::New("limite", TCATSum)}, s);
  casos.push_back({s, "SELECT min(p.limite) as limite, sum(p.limite) as limite  FROM participante p" + kJoinPg});
  TvxSQL item(TItemT::VxTipo(), true);
  item.Select(s);
  casos.push_back({s, "SELECT i.id, i.nome, i.qtd, i.grupo, i.preco, i.updated_at  FROM item i"});
  // An unknown order field vanishes together with its comma. The cidade entry, passed with false,
  // comes out as the real column nomecidade without its table alias.
  pg.Order({TCampoOrder::New("razaosocial", tcoDecrescente), TCampoOrder::New("cidade", tcoCrescente, false),
            TCampoOrder::New("nada", tcoCrescente)},
           s);
  casos.push_back({s, "p.razaosocial desc, nomecidade asc "});
  // With no known field left the result is an empty text, so no ORDER BY may be written in front
  // of it unchecked.
  pg.Order({TCampoOrder::New("nada", tcoCrescente)}, s);
  casos.push_back({s, ""});
  pg.Count(s);
  casos.push_back({s, " SELECT count(*) as qtd from participante p"});
  pg.MaxUpdate(s);
  casos.push_back({s, " SELECT max(updated_at) as max from participante p"});
  s.clear();
  pg.UltimoUpdate(s);
  casos.push_back({s, " SELECT max(updated_at) as updated_at FROM participante p"});
  s.clear();
  // Pages hold 300 rows and count from 1, so page 3 skips (3 - 1) * 300 = 600. PostgreSQL may
  // evaluate that expression itself; MySQL accepts only a plain number in OFFSET, hence the
  // computed 600 in the next case.
  pg.SelectPaginado(3, s);
  casos.push_back({s, " SELECT " + kListaPg + " FROM participante p" + kJoinPg +
                          " ORDER BY p.codparticipante    LIMIT 300 OFFSET( 3 - 1) * 300   "});
  s.clear();
  my.SelectPaginado(3, s);
  casos.push_back({s, " SELECT " + kListaMy + " FROM participantes p inner join cidades cid on cid.id=p.codcidade " +
                          " ORDER BY p.id    LIMIT 300 OFFSET 600   "});
  for (size_t i = 0; i < casos.size(); ++i) EXPECT_EQ(casos[i].obtido, casos[i].esperado) << "caso " << i;
}

// Follows one entity through the statements that address a row by its key, checking both the text
// and the values bound to the numbered parameters.
TEST(SqlBuilder, KeyedStatementsNumberTheirParameters) {
  TvxSQL pg(TParticipanteT::VxTipo(), true);
  TParticipanteT e;
  e.Codparticipante = 7;
  e.Razaosocial = "abcdefghijklmno";
  std::string s;
  TvxParams p;
  pg.SelectItem(e, s, p);
  EXPECT_EQ(s, "SELECT " + kListaPg + " FROM participante p" + kJoinPg + " WHERE p.codparticipante = :p_0 ");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].Valor, TVariant(7));

  p.clear();
  pg.MontaTable(e, s, p);
  EXPECT_EQ(s, "SELECT codparticipante, codcidade, razaosocial, ativo, limite, cadastro, obs  from participante "
               "WHERE codparticipante = :p_0 ");
  // The overload without a parameter list writes the key value into the text itself.
  pg.MontaTable(e, s);
  EXPECT_EQ(s, "SELECT codparticipante, codcidade, razaosocial, ativo, limite, cadastro, obs  from participante "
               "WHERE codparticipante = 7 ");

  p.clear();
  s.clear();
  // Parameters are numbered in order of appearance: six assignments take p_0 to p_5, and the key,
  // left out of SET, takes p_6 in the condition.
  pg.Update(e, s, p);
  EXPECT_EQ(s, "UPDATE participante SET codcidade = :p_0, razaosocial = :p_1, ativo = :p_2, limite = :p_3, "
               "cadastro = :p_4, obs = :p_5  WHERE codparticipante = :p_6 ");
  ASSERT_EQ(p.size(), 7u);
  EXPECT_TRUE(p[0].Valor.IsNull()) << "a zero foreign key is null";
  EXPECT_EQ(p[1].Valor, TVariant("abcdefghij")) << "text cut to its size";
  EXPECT_TRUE(p[2].Valor.IsNull()) << "false under BooleanFalseNull";
  EXPECT_TRUE(p[4].Valor.IsNull()) << "a zero date-time";
  EXPECT_TRUE(p[5].Valor.IsNull()) << "an empty Nullable";
  EXPECT_EQ(p[6].Valor, TVariant(7));

  // The list must be emptied before each new statement, because numbering continues from the
  // values it already holds.
  p.clear();
  s.clear();
  // With a list of fields the SET follows the order of the list, not that of the entity. The key
  // is taken out of SET even when listed, the unknown name is skipped, and the condition on the
  // key is still added.
  pg.Update(e, {"Limite", "codparticipante", "nada", "razaosocial"}, s, p);
  EXPECT_EQ(s, "UPDATE participante SET limite = :p_0, razaosocial = :p_1  WHERE codparticipante = :p_2 ");
}

TEST(SqlBuilder, InsertsAndDeletes) {
  TvxEntidadeLista<TItemT> lista;
  auto& a = lista.Add();
  a.Nome = "a'b\\c";
  a.Qtd = 3;
  a.Preco = 1.5;
  lista.Add().Nome = "x";
  TvxSQL pg(TItemT::VxTipo(), true);
  std::string s;
  TvxParams p;
  // True leaves the generated key id out of the columns. Two entities of five columns each give
  // two groups in one statement and ten parameters.
  pg.InsertList(true, lista, s, p);
  EXPECT_EQ(s, "INSERT INTO item (nome, qtd, grupo, preco, updated_at )  VALUES (:p_0, :p_1, :p_2, :p_3, :p_4), "
               "(:p_5, :p_6, :p_7, :p_8, :p_9) ");
  EXPECT_EQ(p.size(), 10u);
  s.clear();
  // The bounds 1 and 2 select a single row. p was not cleared, so its ten values make the
  // numbering go on at p_10.
  pg.InsertList(true, lista, s, p, 1, 2);
  EXPECT_EQ(s, "INSERT INTO item (nome, qtd, grupo, preco, updated_at )  VALUES (:p_10, :p_11, :p_12, :p_13, :p_14) ");
  s.clear();
  lista.Delete(1);
  // Without parameters the values become literals: the apostrophe turns into a space, the single
  // backslash is doubled, and the unset grupo and updated_at are written as null.
  pg.InsertList(true, lista, s);
  EXPECT_EQ(s, "INSERT INTO item (nome, qtd, grupo, preco, updated_at )  VALUES ('a b\\\\c', 3, null, 1.5, null) ");
  s.clear();
  // False writes the key column too, here with the entity's value 0.
  pg.InsertList(false, lista, s);
  EXPECT_EQ(s, "INSERT INTO item (id, nome, qtd, grupo, preco, updated_at )  VALUES (0, 'a b\\\\c', 3, null, 1.5, null) ");

  TvxSQL part(TParticipanteT::VxTipo(), true), partMy(TParticipanteT::VxTipo(), false);
  // The third value restricts the delete to one company only where the mapping has that column:
  // PostgreSQL ignores the 9, while MySQL adds empresa_id = 9 and turns the key name into id.
  part.Delete("CodParticipante", 5, 9, s);
  EXPECT_EQ(s, "DELETE FROM participante WHERE codparticipante = 5");
  partMy.Delete("codparticipante", 5, 9, s);
  EXPECT_EQ(s, "DELETE FROM participantes WHERE id = 5 and empresa_id = 9");
  p.clear();
  part.Delete("codparticipante", 5, 0, s, p);
  EXPECT_EQ(s, "DELETE FROM participante WHERE codparticipante = :p_0");
  // A column name goes into the text and cannot be bound as a parameter, so it must be one the
  // entity maps. An unknown one raises here, while the field lists of Select and Update skip it.
  EXPECT_THROW(part.Delete("codparticipante; drop table item", 5, 0, s), EvxColunaDesconhecida);
  p.clear();
  pg.Delete({TCampoValor::New("id", 0, twMaiorIgual)}, 0, s, p);
  EXPECT_EQ(s, "DELETE FROM item WHERE id >= :p_0 ");

  p.clear();
  s.clear();
  TvxSQL cfg(TConfig::VxTipo(), true);
  // The first list gives the assignments and the second the conditions; the unknown condition nada
  // is dropped and the known one stays.
  cfg.Update({TCampoValor::New("conteudo", "x", twIgual)},
             {TCampoValor::New("codconfig", 3, twIgual), TCampoValor::New("nada", 1, twIgual)}, s, p);
  EXPECT_EQ(s, "UPDATE config SET conteudo = :p_0  WHERE codconfig = :p_1 ");
  p.clear();
  s.clear();
  // The word WHERE stays although its only condition was dropped. That makes the text a syntax
  // error, where a statement without WHERE would change every row.
  cfg.Update({TCampoValor::New("conteudo", "x", twIgual)}, {TCampoValor::New("nada", 1, twIgual)}, s, p);
  EXPECT_EQ(s, "UPDATE config SET conteudo = :p_0  WHERE  ") << "no condition left: the server refuses it";
}

TEST(SqlBuilder, MySqlUpsertAndExistenceCheck) {
  TvxSQL my(TConfig::VxTipo(), false);
  TConfig c;
  std::string s;
  TvxParams p;
  // An upsert that meets an existing row would not report that row's id by itself; id =
  // LAST_INSERT_ID(id) makes MySQL return it as the last inserted id, as after a plain insert.
  my.InsertItem(true, c, s, p);
  EXPECT_EQ(s,
            "INSERT INTO configs (empresa_id, chave, nome, identificador, conteudo, created_at, updated_at )  VALUES "
            "(:p_0, :p_1, :p_2, :p_3, :p_4, :p_5, :p_6)  ON DUPLICATE KEY UPDATE  id = LAST_INSERT_ID(id), "
            "empresa_id = VALUES(empresa_id), chave = VALUES(chave), nome = VALUES(nome), identificador = "
            "VALUES(identificador), conteudo = VALUES(conteudo), created_at = VALUES(created_at), updated_at = "
            "VALUES(updated_at) ");
  p.clear();
  // The check compares the key and the identifying columns only; conteudo and the two dates take
  // no part in it.
  my.MontaVerificaExiste(c, s, p);
  EXPECT_EQ(s, "SELECT c.id, c.empresa_id, c.chave, c.nome, c.identificador  from configs c WHERE c.id = :p_0 and "
               "c.empresa_id = :p_1 and c.chave = :p_2 and c.nome = :p_3 and c.identificador = :p_4 ");
  s.clear();
  p.clear();
  TvxSQL pg(TConfig::VxTipo(), true);
  // codconfig is listed although the first argument is true, unlike the id of item, so the mapping
  // of the entity also decides whether a key is left out.
  pg.InsertItem(true, c, s, p);
  EXPECT_EQ(s, "INSERT INTO config (codconfig, chave, nome, identificador, conteudo, created_at, updated_at )  VALUES "
               "(:p_0, :p_1, :p_2, :p_3, :p_4, :p_5, :p_6)")
      << "PostgreSQL has no upsert clause";
}

}  // namespace
