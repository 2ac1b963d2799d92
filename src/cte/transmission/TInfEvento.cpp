/*
 * Names event kinds from one constant table and works out the authority code of an event. Both
 * name lookups search the table through Procurar and differ in the column they return and in their
 * fallback for a kind without a row. The code text of a kind does not come from the table but from
 * the shared code conversion, whose exceptions end here as an empty text. Nothing in this code
 * changes the event, so the calls can come in any order.
 */
#include "cte/transmission/TInfEvento.h"

#include <exception>

#include "dfe/codes/ConversaoLegada.h"

namespace cte {

using namespace dfe;

namespace {

// One row of the name table. The field curta must not be null: the lookups build a std::string
// from it without a check, while impressa may be left out.
struct Descricao {
  TZORoTipoEvento tipo;
  const char* curta;
  const char* impressa;  // nullptr: same as the short one
};

// The short names keep the authority's own spellings ("Resultonhecimento",
// "Complemetnar"): stored events and prints already carry them.
constexpr Descricao kDescricoes[] = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {teCancelamento, "Cancelamento", "CANCELAMENTO DO CT-e"},
    {teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {teManifDestDesconhecimento, "Resultonhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {teEPEC, "EPEC", "EPEC"},
    {teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {teEPECNFe, "EPEC", "EPEC"},
    {teRegistroCTe, "CT-e Autorizado para NF-e", nullptr},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado", nullptr},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", nullptr},
    {teCTeCancelado, "CT-e Cancelado", nullptr},
    {teMDFeCancelado, "MDF-e Cancelado", nullptr},
    {teVistoriaSuframa, "Vistoria SUFRAMA", nullptr},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", nullptr},
    {teCTeAutorizado, "CT-e Autorizado", nullptr},
    {teMDFeAutorizado, "MDF-e Autorizado", nullptr},
    {tePrestDesacordo, "Prestacao do Servico em Desacordo", "Prestação do Serviço em Desacordo"},
    {teGTV, "Informacoes da GTV", "Informações da GTV"},
    {teMDFeAutorizado2, "MDF-e Autorizado", nullptr},
    {teMDFeCancelado2, "MDF-e Cancelado", nullptr},
    {teAutCteComplementar, "Autorizado CTe Complemetnar", "Autorizado CTe Complementar"},
    {teCancCteComplementar, "Cancelado CTe Complementar", nullptr},
    {teCTeSubstituicao, "CTe de Substituicao", nullptr},
    {teCTeAnulacao, "CTe de Anulacao", nullptr},
    {teLiberacaoEPEC, "Liberacao de EPEC", nullptr},
    {teLiberacaoPrazoCanc, "Liberacao Prazo Cancelamento", nullptr},
    {teAutorizadoRedespacho, "Autorizado Redespacho", nullptr},
    {teautorizadoRedespIntermed, "Autorizado Redespacho Intermediario", nullptr},
    {teAutorizadoSubcontratacao, "Autorizado Subcontratacao", nullptr},
    {teautorizadoServMultimodal, "Autorizado Servico Vinculado Multimodal", nullptr},
    {teComprEntrega, "Comprovante de Entrega do CT-e", nullptr},
    {teCancComprEntrega, "Cancelamento do Comprovante de Entrega do CT-e", nullptr},
    {teCancPrestDesacordo, "Cancelamento Prestacao do Servico em Desacordo", nullptr},
    {teInsucessoEntregaCTe, "Insucesso na Entrega do CT-e", nullptr},
    {teCancInsucessoEntregaCTe, "Cancelamento do Insucesso de Entrega do CT-e", nullptr},
    {teVinculoPgto, "Vinculacao do Pagamento", nullptr},
    {teCancVinculoPgto, "Cancelamento da vinculacao do pagamento", nullptr},
};

// Linear search that returns the first row of the kind, so a second row for the same kind would
// never be found. The pointer refers to the constant table and stays valid; nullptr means the kind
// has no row.
const Descricao* Procurar(TZORoTipoEvento tipo) {
  for (const Descricao& d : kDescricoes)
    if (d.tipo == tipo) return &d;
  return nullptr;
}

}  // namespace

// A stored code wins over the key, even when the two disagree.
int32_t TInfEvento::cOrgao() const {
  if (cOrgao_ != 0) return cOrgao_;
  // The length is tested first, so both characters exist when they are compared. Plain range
  // comparisons accept ASCII digits alone, whatever the locale.
  if (chCTe.size() < 2 || chCTe[0] < '0' || chCTe[0] > '9' || chCTe[1] < '0' || chCTe[1] > '9') return 0;
  // A key starting with "35" gives 3 * 10 + 5 = 35.
  return (chCTe[0] - '0') * 10 + (chCTe[1] - '0');
}

std::string TInfEvento::DescEventoDe(TZORoTipoEvento tipo) {
  const Descricao* d = Procurar(tipo);
  // The null test is needed before d is dereferenced; a kind without a row gives an empty text
  // here, not the "Não Definido" of the printed name.
  return d != nullptr ? d->curta : "";
}

std::string TInfEvento::DescEvento() const { return DescEventoDe(tpEvento); }

std::string TInfEvento::TipoEvento() const {
  // A kind without a code makes the conversion throw; callers get an empty text instead and need
  // no handler of their own.
  try {
    return dfe::CodigoParaTexto(tpEvento, [](dfe::TZORoTipoEvento t) { return TpEventoParaCodigo(t); });
  } catch (const std::exception&) {
    return "";
  }
}

std::string TInfEvento::DescricaoTipoEvento(TZORoTipoEvento tipo) {
  const Descricao* d = Procurar(tipo);
  if (d == nullptr) return "Não Definido";
  // teGTV has a printed form and gives "Informações da GTV"; teCTeCancelado has none and falls
  // back to its short name, "CT-e Cancelado".
  return d->impressa != nullptr ? d->impressa : d->curta;
}

}  // namespace cte
