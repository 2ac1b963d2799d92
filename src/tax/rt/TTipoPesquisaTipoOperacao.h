#pragma once
// Which document's operation types a pick list or search offers, and the fixed
// condition each adds to its query (over tipooperacao t).
namespace tax::rt {

enum class TTipoPesquisaTipoOperacao { tpoTodos, tpoNFe, tpoNFSe, tpoCTe, tpoNFCom };

// The condition of that document; nullptr for tpoTodos (every operation type).
constexpr const char* CondicaoPesquisa(TTipoPesquisaTipoOperacao tipo) {
  switch (tipo) {
    case TTipoPesquisaTipoOperacao::tpoTodos: return nullptr;
    case TTipoPesquisaTipoOperacao::tpoNFe: return "t.indnfe = true";
    case TTipoPesquisaTipoOperacao::tpoNFSe: return "t.indnfse = true";
    case TTipoPesquisaTipoOperacao::tpoCTe: return "t.indcte = true";
    case TTipoPesquisaTipoOperacao::tpoNFCom: return "t.indnfcom = true";
  }
  return nullptr;
}

}  // namespace tax::rt
