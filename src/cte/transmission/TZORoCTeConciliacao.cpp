// Settling unknown outcomes by consulting, never by resending, and the
// component's query and cancellation operations.
#include <memory>

#include "cte/model/ConversaoCTeServicos.h"
#include "cte/model/TCTe.h"
#include "cte/transmission/Conhecimento.h"
#include "cte/model/EZORoCTeException.h"
#include "cte/transmission/EZORoCTeExceptionResultadoIncerto.h"
#include "cte/transmission/TCTeConsulta.h"
#include "cte/transmission/TCTeEnvEvento.h"
#include "cte/transmission/TCTeInutilizacao.h"
#include "cte/transmission/TCTeRetRecepcao.h"
#include "dfe/core/VerificacoesDFe.h"
#include "dfe/util/Texto.h"
#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TEventoCTe.h"
#include "cte/transmission/TWebServices.h"
#include "cte/transmission/TZORoCTe.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/base/EZORoDFeException.h"
#include "dfe/util/Arquivos.h"
#include "dfe/util/Utf8.h"
#include "platform/types/TDateTime.h"

namespace cte {

TCTeConsulta& TZORoCTe::Consulta() {
  if (!FConsulta) FConsulta = std::make_unique<TCTeConsulta>(*this, Conhecimentos());
  return *FConsulta;
}

bool TZORoCTe::ConciliarAutorizacao(const std::string& chave) {
  TCTeConsulta& q = Consulta();
  try {
    q.SetCTeChave(chave);
    (void)q.Executar();
  } catch (const std::exception& e) {
    bool tratado = false;
    FazerLog("Consulta de conciliação sem resposta: " + std::string(e.what()), tratado);
    return false;
  }
  if (q.cStat == 0) return false;
  TCTeRecepcao& r = WebServices().Enviar();
  if (TZORoCTe::cStatProcessado(q.protCTe.cStat) && dfe::ChaveAcessoSemPrefixo(q.protCTe.chDFe) == chave) {
    // The reception ends as if its own reply had carried this protocol.
    r.cStat = q.protCTe.cStat;
    r.xMotivo = q.protCTe.xMotivo;
    r.Msg = q.protCTe.xMotivo;
    r.Protocolo = q.protCTe.nProt;
    r.dhRecbto = q.protCTe.dhRecbto;
    return true;
  }
  // Answered, and not authorised: the outcome is known, the reason is the query's.
  throw EZORoCTeException(q.XMotivo.empty() ? "Consulta do CT-e " + chave + " sem protocolo de autorização."
                                            : q.XMotivo);
}

bool TZORoCTe::EnviarConciliando(const std::string& lote, bool sincrono) {
  const bool os = Configuracoes().Geral().ModeloDF() == moCTeOS;
  const std::string chave = Conhecimentos().Count() > 0 ? Conhecimentos().Items(0).NumID() : "";
  // The lot form exists only before layout 4.00 (the reception is synchronous from then on).
  const bool porLote = !os && !sincrono && Configuracoes().Geral().ModeloDF() == moCTe &&
                       Configuracoes().Geral().VersaoDF <= ve300;
  if (porLote) Retorno().Clear();
  bool recebido = false;
  try {
    recebido = os ? WebServices().EnviaOS(lote) : WebServices().Envia(lote, sincrono);
  } catch (const EZORoCTeExceptionResultadoIncerto& e) {
    try {
      if (ConciliarAutorizacao(e.Chave)) return true;
    } catch (const EZORoCTeException& consulta) {
      // The query answered, and not with an authorisation: what failed on the
      // way comes first, so the query's reply is never read as the reception's.
      if (e.Falha.empty()) throw;
      throw EZORoCTeException(e.Falha + "\r\nConsulta do CT-e " + e.Chave + ": " + consulta.what());
    }
    throw;
  } catch (const dfe::EZORoDFeException&) {
    TCTeRecepcao& env = WebServices().Enviar();
    if (porLote && env.cStat == 103 && !env.Recibo.empty()) {
      // Only received: the result of the lot comes from the receipt query below.
    } else if (env.cStat == 204 && !chave.empty() && ConciliarAutorizacao(chave)) {
      // A duplicate means this key was already authorised, maybe by a request
      // whose answer was lost: the query told it is this document.
      return true;
    } else {
      throw;
    }
  }
  if (!porLote) return recebido;
  TCTeRetRecepcao& r = Retorno();
  r.Recibo = WebServices().Enviar().Recibo;
  if (!r.ExecutarConsultaRecibo()) throw EZORoCTeException(r.Msg);
  return true;
}

namespace {

// A correction's text as the authority keeps it: the writer trims it, and XML
// reads a line break as LF whatever was written.
std::string TextoCorrecao(const std::string& s) {
  std::string r;
  for (char c : dfe::utf8::Aparar(s))
    if (c != '\r') r += c;
  return r;
}

// Whether the registered event is the one sent. Two correction letters of one
// sequence differ by their corrections, which are compared one by one in
// order; other kinds of event are told apart by their kind and sequence.
bool MesmoEvento(const TInfEvento& enviado, const TInfEvento& registrado) {
  if (enviado.tpEvento != dfe::teCCe) return true;
  const auto& a = enviado.detEvento.infCorrecao();
  const auto& b = registrado.detEvento.infCorrecao();
  if (a.Count() != b.Count()) return false;
  for (int32_t i = 0; i < a.Count(); ++i)
    if (TextoCorrecao(a[i].grupoAlterado) != TextoCorrecao(b[i].grupoAlterado) ||
        TextoCorrecao(a[i].campoAlterado) != TextoCorrecao(b[i].campoAlterado) ||
        TextoCorrecao(a[i].valorAlterado) != TextoCorrecao(b[i].valorAlterado) ||
        a[i].nroItemAlterado != b[i].nroItemAlterado)
      return false;
  return true;
}

}  // namespace

TZORoCTe::TConciliacaoEvento TZORoCTe::ConciliarEvento(int32_t indice) {
  TInfEventoCollectionItem& item = EventoCTe().Evento()[indice];
  const std::string chave = dfe::ChaveAcessoSemPrefixo(item.InfEvento.chCTe);
  TCTeConsulta& q = Consulta();
  try {
    q.SetCTeChave(chave);
    (void)q.Executar();
  } catch (const std::exception& e) {
    bool tratado = false;
    FazerLog("Consulta de conciliação sem resposta: " + std::string(e.what()), tratado);
    return TConciliacaoEvento::SemResposta;
  }
  const TRetEventoCTe* ev = q.EventoRegistrado(item.InfEvento.chCTe, item.InfEvento.tpEvento, item.InfEvento.nSeqEvento);
  if (q.cStat == 0) return TConciliacaoEvento::SemResposta;
  if (ev == nullptr) return TConciliacaoEvento::NaoRegistrado;
  if (!MesmoEvento(item.InfEvento, ev->InfEvento)) {
    // Nothing of the other event becomes this one's: no protocol, no file.
    TRetInfEvento& d = item.RetInfEvento;
    d.cStat = 631;
    d.xMotivo = "Rejeição: Duplicidade de evento: a sequência " + std::to_string(item.InfEvento.nSeqEvento) +
                " deste CT-e já está registrada na SEFAZ com outro conteúdo.";
    d.nProt.clear();
    return TConciliacaoEvento::OutroEvento;
  }
  for (int32_t i = 0; i < ev->retEvento.Count(); ++i) {
    const TRetInfEvento& r = ev->retEvento[i].RetInfEvento;
    if (!TCTeEnvEvento::cStatRegistrado(r.cStat)) continue;
    TRetInfEvento& d = item.RetInfEvento;
    d.Id = r.Id; d.tpAmb = r.tpAmb; d.verAplic = r.verAplic; d.cOrgao = r.cOrgao; d.cStat = r.cStat;
    d.xMotivo = r.xMotivo; d.chCTe = r.chCTe; d.tpEvento = r.tpEvento; d.xEvento = r.xEvento;
    d.nSeqEvento = r.nSeqEvento; d.dhRegEvento = r.dhRegEvento; d.nProt = r.nProt;
    d.XML = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + ev->XmlRetorno;
    if (item.InfEvento.Id.empty()) item.InfEvento.Id = ev->InfEvento.Id;
    auto& a = Configuracoes().Arquivos();
    const std::string nome = TCTeEnvEvento::NomeArquivoProcEvento(ev->InfEvento.Id);
    if (a.SalvarEvento && !nome.empty()) {
      try {
        const std::string pasta = dfe::IncluirBarraFinal(
            a.GetPathEvento(item.InfEvento.tpEvento, item.InfEvento.CNPJ, item.InfEvento.detEvento.IE, vx::TDateTime()));
        if (Gravar(nome, ev->XmlRetorno, pasta, true)) d.NomeArquivo = pasta + nome;
      } catch (const std::exception& e) {
        bool tratado = false;
        FazerLog("Processado do evento não gravado: " + std::string(e.what()), tratado);
      }
    }
    return TConciliacaoEvento::Registrado;
  }
  return TConciliacaoEvento::NaoRegistrado;
}

bool TZORoCTe::Consultar(const std::string& chave, bool extrairEventos) {
  TCTeConsulta& q = Consulta();
  q.ExtrairEventos = extrairEventos;
  if (!chave.empty()) {
    Conhecimentos().Clear();
    q.SetCTeChave(chave);
    if (!q.Executar()) GerarException(q.Msg);
    return true;
  }
  if (Conhecimentos().Count() == 0) GerarException("ERRO: Nenhum CT-e ou Chave Informada!");
  // A query that fails is reported, never taken for one that answered.
  for (int32_t i = 0; i < Conhecimentos().Count(); ++i) {
    q.SetCTeChave(Conhecimentos().Items(i).NumID());
    if (!q.Executar()) GerarException(q.Msg);
  }
  return true;
}

bool TZORoCTe::Cancelamento(const std::string& justificativa, std::int64_t lote) {
  if (Conhecimentos().Count() == 0) GerarException("ERRO: Nenhum CT-e Informado!");
  for (int32_t i = 0; i < Conhecimentos().Count(); ++i) {
    Conhecimento& c = Conhecimentos().Items(i);
    TCTeConsulta& q = Consulta();
    q.SetCTeChave(c.NumID());
    if (!q.Executar()) throw EZORoCTeException(q.Msg);
    if (q.Cancelado) continue;
    EventoCTe().Evento().Clear();
    TInfEvento& ev = EventoCTe().Evento().New().InfEvento;
    ev.CNPJ = c.CTe().emit.CNPJ;
    ev.SetcOrgao(dfe::ChaveAcessoSemPrefixo(q.CTeChave()).size() >= 2 ? std::stoi(q.CTeChave().substr(0, 2)) : 0);
    ev.dhEvento = vx::TDateTime(vx::TDayCount::Now());
    ev.tpEvento = dfe::teCancelamento;
    ev.chCTe = q.CTeChave();
    // The cancellation cites the authorisation, never another event's protocol.
    ev.detEvento.nProt = q.protCTe.nProt;
    ev.detEvento.xJust = justificativa;
    try {
      (void)EnviarEvento(lote);
    } catch (const std::exception& e) {
      std::string texto = e.what();
      const std::string& motivo = EnvEvento().EventoRetorno().xMotivo;
      if (!motivo.empty() && texto.find(motivo) == std::string::npos) texto += " - " + motivo;
      throw EZORoCTeException(texto);
    }
  }
  return true;
}

TCTeRetRecepcao& TZORoCTe::Retorno() {
  if (!FRetorno) FRetorno = std::make_unique<TCTeRetRecepcao>(*this, Conhecimentos());
  return *FRetorno;
}

TCTeInutilizacao& TZORoCTe::Inutilizacao() {
  if (!FInutilizacao) FInutilizacao = std::make_unique<TCTeInutilizacao>(*this);
  return *FInutilizacao;
}

bool TZORoCTe::Inutilizar(const std::string& cnpj, const std::string& justificativa, int ano, int serie,
                          int numeroInicial, int numeroFinal) {
  const std::string limpo = dfe::FiltrarLetrasDigitosMaiusculas(cnpj);
  if (!dfe::CNPJValido(limpo)) throw EZORoCTeException("CNPJ: " + limpo + ", inválido.");
  TCTeInutilizacao& s = Inutilizacao();
  s.CNPJ = limpo;
  s.Modelo = std::stoi(ModeloCTeParaTexto(Configuracoes().Geral().ModeloDF()));
  s.Serie = serie;
  s.Ano = ano;
  s.NumeroInicial = numeroInicial;
  s.NumeroFinal = numeroFinal;
  s.SetJustificativa(justificativa);
  if (!s.Executar()) s.RaiseErro(s.Msg);
  return true;
}

}  // namespace cte
