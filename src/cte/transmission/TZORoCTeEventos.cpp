// The component's event batch: completing each event from the loaded
// documents and sending the events one request each.
#include <memory>

#include "cte/model/TCTe.h"
#include "cte/transmission/Conhecimento.h"
#include "cte/transmission/EZORoCTeExceptionResultadoIncerto.h"
#include "cte/transmission/TCTeEnvEvento.h"
#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TEventoCTe.h"
#include "cte/transmission/TZORoCTe.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/util/Utf8.h"

namespace cte {

TEventoCTe& TZORoCTe::EventoCTe() {
  if (!FEventoCTe) FEventoCTe = std::make_unique<TEventoCTe>();
  return *FEventoCTe;
}

TInfEventoCollection* TZORoCTe::EventosCTe() { return &EventoCTe().Evento(); }

TCTeEnvEvento& TZORoCTe::EnvEvento() {
  if (!FEnvEvento) FEnvEvento = std::make_unique<TCTeEnvEvento>(*this, EventoCTe());
  return *FEnvEvento;
}

bool TZORoCTe::EnviarEvento(std::int64_t lote) {
  TInfEventoCollection& lista = EventoCTe().Evento();
  if (lista.Count() == 0) GerarException("ERRO: Nenhum Evento adicionado ao Lote");
  if (lista.Count() > 20)
    GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: " +
                   std::to_string(lista.Count()));
  TCTeEnvEvento& servico = EnvEvento();
  for (int32_t i = 0; i < lista.Count(); ++i) {
    TInfEvento& ev = lista[i].InfEvento;
    if (ev.nSeqEvento == 0) ev.nSeqEvento = 1;
    ev.tpAmb = Configuracoes().WebServices().Ambiente;
    if (Conhecimentos().Count() == 0) continue;
    const std::string chave = dfe::ChaveAcessoSemPrefixo(ev.chCTe);
    Conhecimento* doc = nullptr;
    if (chave.empty()) {
      doc = &Conhecimentos().Items(0);
    } else {
      for (int32_t j = 0; j < Conhecimentos().Count() && doc == nullptr; ++j)
        if (Conhecimentos().Items(j).NumID() == chave) doc = &Conhecimentos().Items(j);
      if (doc == nullptr) GerarException("Não existe CTe com a chave [" + chave + "] carregado");
    }
    if (dfe::utf8::Aparar(ev.CNPJ).empty()) ev.CNPJ = doc->CTe().emit.CNPJ;
    if (chave.empty()) ev.chCTe = doc->NumID();
    if (ev.tpEvento == dfe::teCancelamento && dfe::utf8::Aparar(ev.detEvento.nProt).empty())
      ev.detEvento.nProt = doc->CTe().procCTe.nProt;
  }
  // One request per event, in list order: the authority registers one event
  // per message and answers only for it.
  servico.idLote = lote;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    servico.Indice = i;
    bool registrado = false;
    try {
      registrado = servico.Executar();
    } catch (const EZORoCTeExceptionResultadoIncerto& e) {
      // Never resent: one query tells whether the authority registered it.
      const TConciliacaoEvento c = ConciliarEvento(i);
      if (c == TConciliacaoEvento::Registrado) continue;
      // The sequence is another event's: this one was refused as a duplicate.
      if (c == TConciliacaoEvento::OutroEvento) GerarException(lista[i].RetInfEvento.xMotivo);
      // The authority answered that it holds no such event: known, not registered.
      if (c == TConciliacaoEvento::NaoRegistrado)
        GerarException((e.Falha.empty() ? std::string() : e.Falha + "\r\n") + "Consulta do CT-e " + e.Chave +
                       ": o evento não está registrado na SEFAZ.");
      throw;
    }
    if (registrado) continue;
    const std::string motivo = servico.Msg;
    // A duplicate settles the event only when what is registered is this event.
    if (servico.cStat == 631 && ConciliarEvento(i) == TConciliacaoEvento::Registrado) continue;
    GerarException(motivo);
  }
  return true;
}

}  // namespace cte
