// The operations that talk to the authority after, or instead of, the
// transmission: service status, consultation, cancellation, disagreement,
// number voiding and correction letters, with the status each one records.
#include "app/shell/TErroBanco.h"
#include "cte/management/core/CatalogoCCe.h"
#include "cte/management/core/TAlteracaoCCe.h"
#include "cte/management/core/TArquivoConfigCTe.h"
#include "cte/management/core/TController_CteCCe.h"
#include "cte/management/core/TController_CteCCeCorrecao.h"
#include "cte/management/core/TController_CteXml.h"
#include "cte/management/core/TTravaCTe.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/transmission/EZORoCTeExceptionResultadoIncerto.h"
#include "cte/transmission/TCTeConsulta.h"
#include "cte/transmission/TCTeEnvEvento.h"
#include "cte/transmission/TCTeInutilizacao.h"
#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TEventoCTe.h"
#include "cte/transmission/TWebServices.h"
#include "dfe/util/Valores.h"
#include "framework/TextoHelper.h"
#include "framework/controllers/TConexaoDAO.h"
#include "framework/controllers/TController_ModeloSerie.h"
#include "platform/types/TDateTime.h"

namespace cte::gestao {

namespace {

constexpr const char* kSemChave = "CT-e ainda não foi transmitido (sem chave de acesso).";

bool Contem(const std::string& texto, const char* trecho) { return texto.find(trecho) != std::string::npos; }

// Justifications and texts count characters, not bytes.
size_t Caracteres(const std::string& s) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so one is counted per
  // character: "ação" takes 6 bytes and counts as 4.
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Cuts just before the lead byte of character n + 1, so a multibyte character is never split. With
// "ação" and n = 2 the third lead byte is at index 3, which gives "aç" in 3 bytes. A text of n
// characters or fewer comes back whole.
std::string PrimeirosCaracteres(const std::string& s, size_t n) {
  size_t contados = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && contados++ == n) return s.substr(0, i);
  return s;
}

// Measured on the trimmed text, which is also what the callers send, so padding with spaces does
// not reach the minimum: 14 characters are refused and 15 pass.
bool JustificativaCurta(const std::string& j) { return Caracteres(vx::Trim(j)) < 15; }

std::string SoDigitos(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

vx::TDateTime Agora() { return vx::TDateTime(vx::TDayCount::Now()); }

// The one event of the batch for the CT-e whose XML the collection holds.
cte::TInfEvento& NovoEvento(cte::TZORoCTe& zoro, const std::string& chave, const std::string& cnpj,
                            dfe::TZORoTipoEvento tipo, int32_t sequencia) {
  // The reference points into the component's own event list. Callers go on filling what their
  // event type needs (protocol and justification, body, corrections) before the batch is sent.
  cte::TInfEvento& ev = zoro.EventoCTe().Evento().New().InfEvento;
  ev.chCTe = chave;
  ev.CNPJ = cnpj;
  ev.dhEvento = Agora();
  ev.tpEvento = tipo;
  ev.nSeqEvento = sequencia;
  return ev;
}

}  // namespace

bool TvxCTe::EnviarEventoRegistrado(int64_t Lote, std::string& Mensagem) {
  // The return value is dropped because the outcome is judged below from the event's own code. An
  // exception is not caught here: it passes to the caller, and EnviarCCe needs it to tell an
  // uncertain outcome from a refusal.
  cte::TZORoCTe& zoro = FDM->ZORoCTe1();
  (void)zoro.EnviarEvento(Lote);
  auto& lista = zoro.EventoCTe().Evento();
  // The event's own reason comes first. When the batch was refused as a whole the event may carry
  // none, and the batch's reason is shown instead. With an empty list the code is taken as 0,
  // which counts as not registered.
  Mensagem = lista.Count() > 0 ? lista[lista.Count() - 1].RetInfEvento.xMotivo : std::string();
  if (Mensagem.empty()) Mensagem = zoro.EnvEvento().xMotivo;
  // Registered and bound to the CT-e (135, 134 out of time), read from the code.
  const int cStat = lista.Count() > 0 ? lista[lista.Count() - 1].RetInfEvento.cStat : 0;
  return cStat == 134 || cStat == 135;
}

// Shared last step of Cancelar and Anular. The caller must have loaded the CT-e and added its
// event already. Status is written only after the authority registered the event, so a refusal or
// a failed request never reaches GravarStatus.
bool TvxCTe::EnviarEventoDoCTe(int32_t CodCte, const std::string& Status, std::string& Mensagem) {
  try {
    if (!EnviarEventoRegistrado(1, Mensagem)) return false;
    GravarStatus(CodCte, Status);
    return true;
  } catch (const std::exception& e) {
    Mensagem = app::TErroBanco::Texto(e);
    return false;
  }
}

bool TvxCTe::StatusServico(const std::string& Modelo, std::string& Mensagem) {
  Mensagem.clear();
  try {
    ConfigurarZORo(Modelo);
    cte::TCTeStatusServico& s = FDM->ZORoCTe1().WebServices().StatusServico();
    (void)s.Executar();
    Mensagem = std::to_string(s.cStat) + " - " + s.xMotivo;
    // 107 is the authority's code for a service in operation. Any other code returns false, but
    // its number and reason are already in Mensagem for the user to read.
    return s.cStat == 107;
  } catch (const std::exception& e) {
    Mensagem = app::TErroBanco::Texto(e);
    return false;
  }
}

bool TvxCTe::Consultar(int32_t CodCte, const std::string& ChaveAcesso, std::string& Mensagem) {
  Mensagem.clear();
  try {
    std::unique_ptr<TCTE> cte = CarregarCTe(CodCte);
    // Null means another activity holds the CT-e, and Travar has already put the message for it in
    // Mensagem. The lock is released when this pointer goes out of scope, so it covers everything
    // down to the return.
    const std::unique_ptr<TTravaCTe> trava = Travar(*cte, Mensagem);
    if (!trava) return false;
    // Read a second time because the first copy predates the lock and served only to take it:
    // another station may have changed the row in between.
    cte = CarregarCTe(CodCte);
    ConfigurarZORo(ModeloDoCTe(cte.get()));
    const std::unique_ptr<TCteXml> xml = ObterXmlCTe(CodCte);
    std::string chave = vx::Trim(ChaveAcesso);
    // A typed key wins over the stored one, which lets a CT-e whose row lost its key still be
    // queried. The length is tested only after ChaveServico has been applied.
    if (chave.empty()) chave = vx::Trim(xml->Chaveacesso);
    chave = TArquivoConfigCTe::ChaveServico(chave);
    if (chave.size() != 44) {
      Mensagem = "CT-e sem chave de acesso valida para consultar. Informe manualmente a chave (44 digitos).";
      return false;
    }
    // True means that the authority answered, not that the CT-e is authorised: an unknown or
    // denied key also returns true, with the reason in Mensagem. Liquidar itself records the
    // status, key and protocol, so nothing is written here.
    return Liquidar(*cte, chave, *xml, Mensagem) != TSituacao::SemResposta;
  } catch (const std::exception& e) {
    Mensagem = app::TErroBanco::Texto(e);
    return false;
  }
}

bool TvxCTe::Cancelar(int32_t CodCte, const std::string& Justificativa, std::string& Mensagem) {
  Mensagem.clear();
  // Checked before any row is read or lock taken, so a short text costs no database work.
  if (JustificativaCurta(Justificativa)) {
    Mensagem = "Justificativa de cancelamento deve ter ao menos 15 caracteres.";
    return false;
  }
  const std::unique_ptr<TCTE> cte = CarregarCTe(CodCte);
  const std::unique_ptr<TTravaCTe> trava = Travar(*cte, Mensagem);
  if (!trava) return false;
  ConfigurarZORo(ModeloDoCTe(cte.get()));
  const std::unique_ptr<TCteXml> xml = ObterXmlCTe(CodCte);
  const std::string chave = vx::Trim(xml->Chaveacesso);
  // The event must cite the access key, so a row without an identifier and a row without a key are
  // both treated as never transmitted.
  if (xml->Codxmlcte <= 0 || chave.empty()) {
    Mensagem = kSemChave;
    return false;
  }
  // The component is shared by the operations of this class. What an earlier one loaded is dropped
  // first, so that the collection holds only the CT-e this event is about.
  LimparDocumentos();
  CarregarXmlCTe(chave);
  cte::TInfEvento& ev =
      NovoEvento(FDM->ZORoCTe1(), chave, TArquivoConfigCTe::ChaveServico(FEmit->Cnpjcpf), dfe::teCancelamento, 1);
  // A cancellation cites the protocol of the authorisation, which GravarRetornoEnvio or Liquidar
  // stored in the row.
  ev.detEvento.nProt = xml->Numeroprotocolo;
  ev.detEvento.xJust = vx::Trim(Justificativa);
  // The spelling matters: EnviarCCe, ImprimirEventoCancelamento and ExportarXmlPdf compare the
  // stored status with exactly this text, case included.
  return EnviarEventoDoCTe(CodCte, "Cancelada", Mensagem);
}

bool TvxCTe::Anular(int32_t CodCte, const std::string& Justificativa, std::string& Mensagem) {
  Mensagem.clear();
  if (JustificativaCurta(Justificativa)) {
    Mensagem = "Justificativa da anulação deve ter ao menos 15 caracteres.";
    return false;
  }
  const std::unique_ptr<TCTE> cte = CarregarCTe(CodCte);
  // Tested before the lock is taken, since the model alone decides it. From here on the
  // configuration can use "57" as a constant.
  if (ModeloDoCTe(cte.get()) != "57") {
    Mensagem = "Anulação só é aplicável ao CT-e modelo 57.";
    return false;
  }
  const std::unique_ptr<TTravaCTe> trava = Travar(*cte, Mensagem);
  if (!trava) return false;
  ConfigurarZORo("57");
  const std::unique_ptr<TCteXml> xml = ObterXmlCTe(CodCte);
  const std::string chave = vx::Trim(xml->Chaveacesso);
  if (chave.empty()) {
    Mensagem = kSemChave;
    return false;
  }
  LimparDocumentos();
  CarregarXmlCTe(chave);
  cte::TInfEvento& ev =
      NovoEvento(FDM->ZORoCTe1(), chave, TArquivoConfigCTe::ChaveServico(FEmit->Cnpjcpf), dfe::tePrestDesacordo, 1);
  // The body is derived from the issuer's state for this event; Cancelar and EnviarCCe do not set
  // it themselves.
  ev.SetcOrgao(dfe::SiglaUFParaCodigo(vx::Trim(FEmit->Uf)));
  ev.detEvento.xOBS = vx::Trim(Justificativa);
  // "Anulado" is among the statuses StatusEncerrado recognises, so Transmitir refuses this CT-e
  // from then on.
  return EnviarEventoDoCTe(CodCte, "Anulado", Mensagem);
}

bool TvxCTe::Inutilizar(int32_t CodCte, const std::string& Justificativa, std::string& Mensagem) {
  Mensagem.clear();
  if (JustificativaCurta(Justificativa)) {
    Mensagem = "Justificativa de inutilização deve ter ao menos 15 caracteres.";
    return false;
  }
  const std::unique_ptr<TCTE> cte = CarregarCTe(CodCte);
  const std::unique_ptr<TTravaCTe> trava = Travar(*cte, Mensagem);
  if (!trava) return false;
  const std::unique_ptr<TCteXml> xml = ObterXmlCTe(CodCte);
  // The opposite of the other operations: here a key must be absent. Transmitir stores the key
  // before the request leaves, so its presence means the number may already belong to a document
  // the authority received.
  if (!vx::Trim(xml->Chaveacesso).empty()) {
    Mensagem = "CT-e já transmitido não pode ser inutilizado. Use Cancelar (ate 168h) ou Anular (Prestacao em "
               "Desacordo).";
    return false;
  }
  ConfigurarZORo(ModeloDoCTe(cte.get()));
  const auto serie = vx::TController_ModeloSerie::Get(cte->Codmodeloserie);
  if (!serie || serie->Codmodeloserie <= 0) {
    Mensagem = "Modelo/Série do CT-e não localizado.";
    return false;
  }
  // Gives 0 for anything but 1 to 9 plain digits: " 057 " becomes 57, while "5A" and an empty text
  // become 0. Nine digits fit an int, so std::stoi can neither overflow nor throw here.
  const auto inteiro = [](const std::string& s) {
    const std::string t = vx::Trim(s);
    if (t.empty() || t.size() > 9 || SoDigitos(t) != t) return 0;
    return std::stoi(t);
  };
  const int modelo = inteiro(serie->Modelo);
  const int numSerie = inteiro(serie->Serie);
  if (modelo == 0 || cte->Numerocte <= 0) {
    Mensagem = "Modelo/Série/Número inválidos para inutilização.";
    return false;
  }
  // The voiding is declared for a year: that of the emission, or the current one when the CT-e has
  // no emission date yet.
  const int ano = (!cte->Datahoraemissao.IsZero() ? cte->Datahoraemissao : Agora()).Parts().year;
  LimparDocumentos();
  try {
    // The range starts and ends at the same number, so this call voids the number of this CT-e and
    // no other.
    cte::TZORoCTe& zoro = FDM->ZORoCTe1();
    (void)zoro.Inutilizar(TArquivoConfigCTe::ChaveServico(FEmit->Cnpjcpf), vx::Trim(Justificativa), ano, numSerie,
                          cte->Numerocte, cte->Numerocte);
    const cte::TCTeInutilizacao& s = zoro.Inutilizacao();
    Mensagem = std::to_string(s.cStat) + " - " + s.xMotivo;
    // 102 is the code for an accepted voiding. With any other the row is left as it was and the
    // code and reason go back to the caller.
    if (s.cStat != 102) return false;
    // Only the status and the protocol are set. No key is given, as a voided number has no
    // document behind it.
    TController_CteXml::TAlteracao a;
    a.Status = "Inutilizada";
    a.Numeroprotocolo = s.Protocolo;
    TController_CteXml::Gravar(CodCte, FEmpresaID, a);
    return true;
  } catch (const std::exception& e) {
    Mensagem = app::TErroBanco::Texto(e);
    return false;
  }
}

bool TvxCTe::CCe(int32_t CodCte, const TCteCorrecoes& Correcoes, int32_t NSeqEvento, std::string& Mensagem) {
  std::string arquivo;
  return CCe(CodCte, Correcoes, NSeqEvento, Mensagem, arquivo);
}

bool TvxCTe::CCe(int32_t CodCte, const TCteCorrecoes& Correcoes, int32_t NSeqEvento, std::string& Mensagem,
                 std::string& NomeArquivoXml) {
  bool incerto = false;
  // This path takes its own lock and has no step to run before sending. The uncertain flag is not
  // passed on: such a caller sees an unanswered request as false, with the explanation in
  // Mensagem.
  return EnviarCCe(CodCte, Correcoes, NSeqEvento, Mensagem, NomeArquivoXml, false, {}, incerto);
}

// Common path of both CCe overloads and EnviarCCeDoBanco. Travado says that the caller already
// holds the CT-e's lock. AntesDoEnvio runs once the checks have passed and the event is built,
// just before the request. On false, Incerto must be read too: when set, the letter may be
// registered and must not be treated as refused.
bool TvxCTe::EnviarCCe(int32_t CodCte, const TCteCorrecoes& Correcoes, int32_t NSeqEvento, std::string& Mensagem,
                       std::string& NomeArquivoXml, bool Travado, const std::function<void()>& AntesDoEnvio,
                       bool& Incerto) {
  Mensagem.clear();
  NomeArquivoXml.clear();
  Incerto = false;
  if (Correcoes.empty()) {
    Mensagem = "Informe ao menos uma correção.";
    return false;
  }
  if (Correcoes.size() > 20) {
    Mensagem = "Uma Carta de Correção aceita no máximo 20 alterações (MOC §6.4).";
    return false;
  }
  const std::unique_ptr<TCTE> cte = CarregarCTe(CodCte);
  // One event of a CT-e at a time across stations: its sequence and its
  // status are read under the lock a transmission takes.
  std::unique_ptr<TTravaCTe> trava;
  // A caller that passes Travado keeps its own lock until the outcome is stored. The pointer is
  // declared outside this block so that a lock taken here lasts to the end of the method.
  if (!Travado) {
    trava = Travar(*cte, Mensagem);
    if (!trava) return false;
  }
  const std::string modelo = ModeloDoCTe(cte.get());
  ConfigurarZORo(modelo);
  const std::unique_ptr<TCteXml> xml = ObterXmlCTe(CodCte);
  const std::string chave = vx::Trim(xml->Chaveacesso);
  if (chave.empty()) {
    Mensagem = kSemChave;
    return false;
  }
  if (vx::Trim(xml->Status) == "Cancelada") {
    Mensagem = "CT-e cancelado não aceita Carta de Correção (MOC O06).";
    return false;
  }
  // Every correction is checked before the event is built, and the first error stops the letter.
  // The message counts from 1, so index 1 reads "Correção 2: ". The forbidden-field check comes
  // last, when both names are known to be present and of valid length.
  for (size_t i = 0; i < Correcoes.size(); ++i) {
    const TCteCorrecaoItem& c = Correcoes[i];
    const std::string n = "Correção " + std::to_string(i + 1) + ": ";
    const std::string grupo = vx::Trim(c.GrupoAlterado);
    const std::string campo = vx::Trim(c.CampoAlterado);
    std::string erro;
    if (grupo.empty() || campo.empty())
      erro = "GrupoAlterado e CampoAlterado são obrigatórios.";
    else if (Caracteres(grupo) > 20)
      erro = "GrupoAlterado tem mais de 20 caracteres.";
    else if (Caracteres(campo) > 20)
      erro = "CampoAlterado tem mais de 20 caracteres.";
    else if (Caracteres(c.ValorAlterado) > 500)
      erro = "ValorAlterado tem mais de 500 caracteres.";
    else if (c.NroItemAlterado < 0 || c.NroItemAlterado > 99)
      erro = "NroItemAlterado deve estar entre 1 e 99 (0 = não aplicável).";
    else if (CampoProibidoCCe(modelo, grupo, campo))
      erro = "campo \"" + grupo + "." + campo +
             "\" é PROIBIDO de alteração por CC-e (MOC §13 - rejeição 681 garantida).\r\nVariáveis de valor/imposto, "
             "identidade fiscal das partes e data de emissão não podem ser corrigidos por CC-e (Art. 58-B SINIEF "
             "06/89). Use CT-e Substituto/Complemento se necessário.";
    if (!erro.empty()) {
      Mensagem = n + erro;
      return false;
    }
  }
  // A positive number is used as given; 0 or less asks for the next one. After a last sequence of
  // 3 the letter gets 4; after 20 it would get 21, which the range check refuses.
  const int32_t seq = NSeqEvento > 0 ? NSeqEvento : TController_CteCCe::UltimaSequencia(CodCte) + 1;
  if (seq < 1 || seq > 20) {
    Mensagem = "Número sequencial da CC-e fora da faixa permitida (1..20). Valor: " + std::to_string(seq) +
               ". MOC §6.4 - rejeição 636.";
    return false;
  }
  LimparDocumentos();
  CarregarXmlCTe(chave);
  cte::TInfEvento& ev =
      NovoEvento(FDM->ZORoCTe1(), chave, TArquivoConfigCTe::ChaveServico(FEmit->Cnpjcpf), dfe::teCCe, seq);
  ev.detEvento.SetxCondUso("");
  // Group and field are sent trimmed, as they were checked. The value goes as typed, with its
  // spaces, which is also how its 500 characters were counted.
  for (const TCteCorrecaoItem& c : Correcoes) {
    auto& item = ev.detEvento.infCorrecao().New();
    item.grupoAlterado = vx::Trim(c.GrupoAlterado);
    item.campoAlterado = vx::Trim(c.CampoAlterado);
    item.valorAlterado = c.ValorAlterado;
    item.nroItemAlterado = c.NroItemAlterado;
  }
  try {
    // Inside the try on purpose: if the caller cannot save its pending state, the exception stops
    // the sending and is reported as an ordinary error with Incerto false, since nothing has left.
    if (AntesDoEnvio) AntesDoEnvio();
    if (!EnviarEventoRegistrado(seq, Mensagem)) return false;
    auto& lista = FDM->ZORoCTe1().EventoCTe().Evento();
    // The name is set only for a registered letter, as the digits of the event's identifier plus
    // the suffix. It has the same form as the name ImprimirEventoCCe builds when none is stored.
    if (lista.Count() > 0) NomeArquivoXml = SoDigitos(lista[0].InfEvento.Id) + "-procEventoCTe.xml";
    return true;
  } catch (const cte::EZORoCTeExceptionResultadoIncerto& e) {
    // The request may be registered: neither a rejection nor an error.
    Incerto = true;
    Mensagem = e.Completo();
    return false;
  } catch (const std::exception& e) {
    Mensagem = app::TErroBanco::Texto(e);
    return false;
  }
}

// Reads the answer the last sending left in the shared component, so it has to be called before
// anything clears or refills the event list. 631, a duplicate event, may come for the batch or for
// the event itself, and both are checked.
bool TvxCTe::DuplicidadeDeOutroEvento() {
  cte::TZORoCTe& zoro = FDM->ZORoCTe1();
  auto& lista = zoro.EventoCTe().Evento();
  return zoro.EnvEvento().cStat == 631 || (lista.Count() > 0 && lista[0].RetInfEvento.cStat == 631);
}

std::string TvxCTe::CartaDaSequencia(const TCteCCe& Carta) {
  const auto cartas = TController_CteCCe::ListarPorCte(Carta.Codcte);
  // Points into cartas, which must stay alive until the message is built.
  const TCteCCe* dona = nullptr;
  for (std::size_t i = 0; i < cartas->Count(); ++i) {
    const TCteCCe& c = (*cartas)[i];
    // The letter itself and those of other sequences are passed over. If letters 10 and 12 share
    // the sequence and only 12 may be registered, 12 replaces 10; if only 10 may be, 12 does not
    // replace it.
    if (c.Codcte_cce == Carta.Codcte_cce || c.Nseqevento != Carta.Nseqevento) continue;
    // A registered one first: that is the one the authority holds.
    if (dona == nullptr || TAlteracaoCCe::TalvezRegistrada(c.Status)) dona = &c;
  }
  const std::string seq = "A sequência " + std::to_string(Carta.Nseqevento) + " deste CT-e ";
  const std::string fim = " Nada desta CC-e foi registrado: exclua-a e grave uma nova.";
  if (dona == nullptr)
    return seq + "já está registrada na SEFAZ por outra CC-e, com outras correções, que não está nesta lista." + fim;
  return seq + "já está registrada na SEFAZ por outra CC-e, com outras correções: a CC-e cód. " +
         std::to_string(dona->Codcte_cce) + " (status \"" + dona->Status + "\")." + fim;
}

bool TvxCTe::EnviarCCeDoBanco(int32_t CodCteCCe, std::string& Mensagem) {
  Mensagem.clear();
  // This first reading only tells which CT-e to lock; its other contents are not used for sending.
  const std::unique_ptr<TCteCCe> lida = TController_CteCCe::Get(CodCteCCe);
  if (!lida || lida->Codcte_cce <= 0) {
    Mensagem = "CC-e cód. " + std::to_string(CodCteCCe) + " não encontrada.";
    return false;
  }
  // The letter is read again under its CT-e's lock, held until its outcome is
  // stored: no other station edits, deletes or sends it meanwhile, and what a
  // station did before counts (a letter registered since is not sent again).
  const TAlteracaoCCe guarda(vx::TConexaoDAO::GetConn(), lida->Codcte, CodCteCCe, TAlteracaoCCe::TTipo::Envio);
  if (!guarda.Permitida()) {
    Mensagem = guarda.Motivo();
    return false;
  }
  const std::unique_ptr<TCteCCe> cce = TController_CteCCe::Get(CodCteCCe);
  const auto correcoes = TController_CteCCeCorrecao::ListarPorCCe(CodCteCCe);
  if (!correcoes || correcoes->Count() == 0) {
    Mensagem = "CC-e sem correções — adicione ao menos uma antes de enviar.";
    return false;
  }
  TCteCorrecoes lista;
  for (std::size_t i = 0; i < correcoes->Count(); ++i) {
    const TCteCCeCorrecao& c = (*correcoes)[i];
    lista.push_back({c.Grupoalterado, c.Campoalterado, c.Valoralterado, c.Nroitemalterado});
  }
  std::string arquivo;
  bool incerto = false;
  // Committed before the request leaves: a station that stops while it waits
  // leaves a letter that may be registered, never one that can be edited.
  const auto antesDoEnvio = [&] {
    TController_CteCCe::AtualizarRetorno(CodCteCCe, TAlteracaoCCe::kEnviadoSemRetorno,
                                         "Enviada à SEFAZ; aguardando o retorno.", "");
  };
  // Travado is true because guarda already holds the lock of this CT-e.
  const bool registrado = EnviarCCe(cce->Codcte, lista, cce->Nseqevento, Mensagem, arquivo, true, antesDoEnvio, incerto);
  std::string protocolo;
  // The order of the cases matters: an uncertain outcome must be settled before the wording is
  // looked at, or a letter that may be registered would be stored as "Erro" and lose its pending
  // state.
  std::string status;
  if (registrado) {
    status = "Enviado";
    auto& eventos = FDM->ZORoCTe1().EventoCTe().Evento();
    if (eventos.Count() > 0) protocolo = eventos[0].RetInfEvento.nProt;
  } else if (incerto) {
    status = TAlteracaoCCe::kEnviadoSemRetorno;
  } else if (DuplicidadeDeOutroEvento()) {
    // The authority holds another letter under this sequence: this one was refused.
    status = "Rejeitado";
    Mensagem += "\r\n" + CartaDaSequencia(*cce);
  } else {
    // The comparison is case-sensitive: "Rejeição: ..." gives "Rejeitado", while the local range
    // message, which says "rejeição 636" in lower case, gives "Erro". The stem stops before the
    // accented letters.
    status = Contem(Mensagem, "Rejei") ? "Rejeitado" : "Erro";
  }
  const vx::TDateTime agora = Agora();
  // Replaces the pending status written before the request, and also records failures found before
  // anything was sent. The stored message is cut to 500 characters while the caller keeps the full
  // text. A null date means that the letter was not registered.
  TController_CteCCe::AtualizarRetorno(CodCteCCe, status, PrimeirosCaracteres(Mensagem, 500), protocolo,
                                       registrado ? &agora : nullptr);
  if (!arquivo.empty()) TController_CteCCe::AtualizarArquivoXml(CodCteCCe, arquivo);
  return registrado;
}

}  // namespace cte::gestao
