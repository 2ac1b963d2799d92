#pragma once
// Which document's classifications a classification search offers, and the
// fixed condition each adds to the search query (over rt_cclasstrib c).
namespace tax::rt {

enum class TTipoPesquisaCClassTrib { tpvTodos, tpcNFE, tpcNFcE, tpcCTE, tpcCTEOs, tpcNFCom, tpcNFSe };

// The condition of that kind; nullptr for tpvTodos (every classification).
constexpr const char* CondicaoPesquisa(TTipoPesquisaCClassTrib tipo) {
  switch (tipo) {
    case TTipoPesquisaCClassTrib::tpvTodos: return nullptr;
    case TTipoPesquisaCClassTrib::tpcNFE: return "c.indnfe = true";
    case TTipoPesquisaCClassTrib::tpcNFcE: return "c.indnfce = true";
    case TTipoPesquisaCClassTrib::tpcCTE: return "c.indcte = true";
    case TTipoPesquisaCClassTrib::tpcCTEOs: return "c.indcteos = true";
    case TTipoPesquisaCClassTrib::tpcNFCom: return "c.indnfcom = true";
    case TTipoPesquisaCClassTrib::tpcNFSe: return "c.indnfse = true";
  }
  return nullptr;
}

}  // namespace tax::rt
