/*
 * Holds the one fixed text of the correction letter's conditions of use and the two setters that
 * guard their fields: corrections are copied item by item, and the conditions come from that text,
 * not from the argument.
 */
#include "cte/transmission/TDetEvento.h"

namespace cte {

const std::string& TDetEvento::CondicoesDeUso() {
  // The blank missing after each ";" is part of the text the authority checks.
  static const std::string texto =
      "A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a utilizacao de "
      "carta de correcao, para regularizacao de erro ocorrido na emissao de documentos fiscais relativos a "
      "prestacao de servico de transporte, desde que o erro nao esteja relacionado com: I - as variaveis que "
      "determinam o valor do imposto tais como: base de calculo, aliquota, diferenca de preco, quantidade, valor "
      "da prestacao;II - a correcao de dados cadastrais que implique mudanca do emitente, tomador, remetente ou do "
      "destinatario;III - a data de emissao ou de saida.";
  return texto;
}

void TDetEvento::SetinfCorrecao(const TInfCorrecaoCollection& origem) {
  // Clear below would empty the source as well if a list were assigned to itself.
  if (&origem == &infCorrecao_) return;
  infCorrecao_.Clear();
  for (int32_t i = 0; i < origem.Count(); ++i) infCorrecao_.New() = origem[i];
}

void TDetEvento::SetxCondUso(const std::string& /*ignorado*/) { xCondUso_ = CondicoesDeUso(); }

}  // namespace cte
