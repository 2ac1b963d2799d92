/*
 * Turns the JSON array of CST objects into two flat lists, one of CSTs and one of classifications,
 * and swaps the content of both tables for them. All parsing and copying is done before the
 * transaction opens, so an exception there leaves the tables as they were. The rule cache is
 * emptied last, after the commit.
 */
#include "tax/rt/TController_Cst_Classtrib_Consulta_Gov.h"

#include "framework/controllers/TConexaoDAO.h"
#include "framework/dao/TvxDAO.h"
#include "framework/dao/TvxRTTI.h"
#include "tax/rt/SubstituicaoRT.h"

namespace tax::rt {

namespace {
const char* const kRecurso = "classTrib (rt_cst, rt_cclasstrib)";
}

vx::ivxDAO<TRT_CST>::Ptr TController_Cst_Classtrib_Consulta_Gov::GetDao() {
  return vx::TvxDAO<TRT_CST>::New(vx::TConexaoDAO::GetConn(), true);
}

std::vector<TRT_CClasstrib*> TController_Cst_Classtrib_Consulta_Gov::ExtrairClassificacoes(
    const vx::TvxEntidadeLista<TCST_Consulta_Gov>& lista) {
  std::vector<TRT_CClasstrib*> out;
  for (const auto& cst : lista)
    for (const auto& c : cst->classificacoesTributarias) {
      // The list is const, but its entries are reached through pointers, so this assignment
      // changes the caller's own objects.
      c->Cst = cst->Cst;
      out.push_back(c.get());
    }
  return out;
}

void TController_Cst_Classtrib_Consulta_Gov::AtualizarByJson(const std::string& aJson) {
  auto lista = substituicao::Ler<TCST_Consulta_Gov>(aJson, kRecurso);
  // These are raw pointers into lista, which has to live until the copies below are made.
  const std::vector<TRT_CClasstrib*> classes = ExtrairClassificacoes(*lista);

  vx::TvxEntidadeLista<TRT_CST> csts;
  for (const auto& g : *lista) {
    // Id is not copied and stays 0. A flag added to both types needs its own line here, or the row
    // is stored with the default value.
    TRT_CST& c = csts.Add();
    c.Cst = g->Cst;
    c.Descricaocst = g->Descricaocst;
    c.Indibscbs = g->Indibscbs;
    c.Indredbc = g->Indredbc;
    c.Indredaliq = g->Indredaliq;
    c.Indtransfcred = g->Indtransfcred;
    c.Inddif = g->Inddif;
    c.Indajustecompet = g->Indajustecompet;
    c.Indibscbsmono = g->Indibscbsmono;
    c.Indcredpresibszfm = g->Indcredpresibszfm;
    c.Publicacao = g->Publicacao;
    c.Iniciovigencia = g->Iniciovigencia;
    c.Fimvigencia = g->Fimvigencia;
  }
  vx::TvxEntidadeLista<TRT_CClasstrib> planas;
  for (const TRT_CClasstrib* c : classes) vx::TvxRTTI::CopyObject(*c, planas.Add());

  {
    platform::db::Transaction tx(vx::TConexaoDAO::GetConn());
    // Both deletes before the inserts, in the order the tables are named.
    auto daoCst = GetDao();
    auto daoClasse = vx::TvxDAO<TRT_CClasstrib>::New(vx::TConexaoDAO::GetConn(), true);
    // With keys counted up from 1, "id >= 0" matches each row, so the condition works as a full
    // wipe.
    daoCst->Delete({vx::TCampoValor::New("id", 0, vx::twMaiorIgual)}, 0);
    daoClasse->Delete({vx::TCampoValor::New("id", 0, vx::twMaiorIgual)}, 0);
    // An empty list skips its insert, but the deletes have already run: CSTs that bring no
    // classifications leave rt_cclasstrib empty.
    if (csts.Count() > 0) daoCst->Insert(true, csts, 0);
    if (planas.Count() > 0) daoClasse->Insert(true, planas, 0);
    tx.Commit();
  }
  // Clearing before the commit would let a concurrent reader fill the cache again with the old
  // rows.
  TCacheRT::Instancia().Limpar();
}

void TController_Cst_Classtrib_Consulta_Gov::AtualizarByArquivo(const std::string& Arquivo) {
  AtualizarByJson(vx::lista_detail::LeArquivo(Arquivo));
}

}  // namespace tax::rt
