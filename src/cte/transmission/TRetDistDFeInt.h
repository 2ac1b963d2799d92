#pragma once
// Reader of the distribution reply (retDistDFeInt): each docZip entry is
// Base64, gzip, bounded when unpacked; the processed document or event it
// holds is read for the few fields that name and place its file.
#include <cstdint>
#include <string>
#include <vector>

#include "dfe/codes/Enumeracoes.h"
#include "dfe/codes/TCodigo.h"
#include "platform/types/TDateTime.h"

namespace cte {

struct TDocZip {
  std::string NSU;
  std::string schemaTexto;
  // False when the schema attribute names no known kind.
  bool schemaConhecido = false;
  dfe::TSchemaDFe schema = dfe::schresNFe;
  // The unpacked document; empty when the entry was refused.
  std::string XML;
  // Why the entry was refused, for the log.
  std::string Erro;
  // Codes of the entry kept as read because the program's table lacks them.
  std::vector<std::string> Alertas;
  // Summary of a processed document.
  std::string chDFe, CNPJCPF, xNome, IE;
  vx::TDateTime dhEmi;
  // A processed event.
  std::string Id, CNPJ;
  vx::TDateTime dhEvento;
  dfe::TCodigo<dfe::TZORoTipoEvento> tpEvento = dfe::teNaoMapeado;
  std::string NomeArq;
};

class TRetDistDFeInt {
 public:
  // An entry above this many bytes unpacked is refused: twice what the
  // authorities accept in a message, and what keeps the tree of a hostile
  // entry of tiny elements small.
  static constexpr size_t kLimiteEntrada = 1u << 20;
  // What one reply may hold unpacked in all: the authority sends at most 50
  // documents, few of them large.
  static constexpr size_t kLimiteTotal = 64 * 1000 * 1000;

  std::string versao;
  dfe::TZORoTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  vx::TDateTime dhResp;
  std::string ultNSU;
  std::string maxNSU;
  std::vector<TDocZip> docZip;
  std::string XmlRetorno;

  // False when the reply is empty, too large or not XML; a refused entry
  // does not fail the reply, it keeps its Erro.
  bool LerXml();
};

}  // namespace cte
