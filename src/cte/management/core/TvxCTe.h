#pragma once
// The CT-e service: one object per user action that turns a stored CT-e into a
// signed, sent, stored, printed and mailed document. It owns its own CT-e
// component (TDMvxCte), configures it from the stored CT-e configuration and
// from configcte.ini, shows the component's progress in the shell's loading
// window and fills the document tree from the CT-e's rows. Callers create it,
// call one or two operations and free it.
//
// Company 0 (what every caller passes) is the single issuing company of the
// database; above 0 the multi-company mode reads the company's certificate from
// the table certificados.
//
// The document builders write two columns back to the CT-e before anything is
// signed: cnf, drawn once and kept for every later attempt, and
// datahoraemissao, stamped at each build.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cte/management/core/TCTE.h"
#include "cte/management/core/TCteCCe.h"
#include "cte/management/core/TCteConfiguracao.h"
#include "cte/management/core/TCteCorrecaoItem.h"
#include "cte/management/core/TCteXml.h"
#include "cte/management/core/TDMvxCte.h"
#include "cte/management/core/TEmitenteDFe.h"
#include "platform/crypto/SecretText.h"

namespace cte {
class TCTe;
}

namespace cte::gestao {

class TTravaCTe;

class TvxCTe {
 public:
  // The password of the certificate files, asked of the user once per run and
  // kept in memory only (the program's start sets the window that asks); none
  // when the user cancels or no one asks.
  using TSenhaCertificado = std::function<std::optional<platform::crypto::SecretText>()>;
  static void DefinirSenhaCertificado(TSenhaCertificado pergunta);
  [[nodiscard]] static bool SenhaCertificadoDefinida();
  // The certificate chosen from the user's store through the component (the
  // configuration screen's search): the store's library and this run's
  // password, as the service itself opens the store. Its serial number, empty
  // when none was chosen.
  [[nodiscard]] static std::string SelecionarCertificado(cte::TZORoCTe& componente);

  // Loads the configuration and the issuer and configures the component for
  // model 57; any failure leaves the constructor.
  TvxCTe(int32_t aEmpresaID, bool aExibeStatus);
  ~TvxCTe();
  TvxCTe(const TvxCTe&) = delete;
  TvxCTe& operator=(const TvxCTe&) = delete;

  void ExibeStatus(bool aExibeStatus) { FExibeStatus = aExibeStatus; }

  // ---- transmission, queries and events (TvxCTeTransmissao.cpp, TvxCTeEventos.cpp).
  // Each returns True only on success and puts the text for the user in Mensagem.

  // The status of a CT-e whose request left for the authority and whose answer
  // never came back: its key is stored, and the next transmission or
  // consultation settles it by querying that key before anything is resent.
  static constexpr const char* kEnviadaSemRetorno = "Enviada sem retorno";
  // What the authority holds for a CT-e, as the service records it.
  static constexpr const char* kTransmitida = "Transmitida";
  static constexpr const char* kCancelada = "Cancelada";
  static constexpr const char* kDenegado = "Denegado";
  // A status whose key and processed document are final ("Transmitida",
  // "Cancelada", "Denegado" / "Denegada", "Anulado"): never transmitted again.
  [[nodiscard]] static bool StatusEncerrado(const std::string& Status);
  // What a duplicate refusal whose named key is another document's says:
  // "A SEFAZ tem autorizado para o número <n> o CT-e de chave <key>, que não
  // é este documento: nada foi registrado neste CT-e."
  [[nodiscard]] static std::string MensagemOutroDocumento(int32_t NumeroCTe, const std::string& Chave);
  // Builds, signs, sends and records one CT-e; True when authorised (100 or 150).
  // A missing CT-e raises to the caller. Refused, with nothing changed, while
  // another station holds the CT-e (what it does: TTravaCTe::MensagemOcupado)
  // and for a status StatusEncerrado names.
  [[nodiscard]] bool Transmitir(int32_t CodCte, std::string& Mensagem);
  // True when the service answered 107; Mensagem "<code> - <reason>".
  [[nodiscard]] bool StatusServico(const std::string& Modelo, std::string& Mensagem);
  // Queries the typed key, else the stored one, and records what the answer's
  // status codes and key say, with the processed document when it is missing.
  // Cancelar, Anular, Inutilizar and Consultar take the CT-e's lock as
  // Transmitir does.
  [[nodiscard]] bool Consultar(int32_t CodCte, const std::string& ChaveAcesso, std::string& Mensagem);
  [[nodiscard]] bool Cancelar(int32_t CodCte, const std::string& Justificativa, std::string& Mensagem);
  // Event of service in disagreement (model 57 only).
  [[nodiscard]] bool Anular(int32_t CodCte, const std::string& Justificativa, std::string& Mensagem);
  // Voids the number of a CT-e never transmitted.
  [[nodiscard]] bool Inutilizar(int32_t CodCte, const std::string& Justificativa, std::string& Mensagem);
  // A correction letter; NSeqEvento 0 takes the CT-e's highest sequence plus 1.
  [[nodiscard]] bool CCe(int32_t CodCte, const TCteCorrecoes& Correcoes, int32_t NSeqEvento, std::string& Mensagem);
  // The same, naming the processed event file in NomeArquivoXml when registered.
  [[nodiscard]] bool CCe(int32_t CodCte, const TCteCorrecoes& Correcoes, int32_t NSeqEvento, std::string& Mensagem,
                         std::string& NomeArquivoXml);
  // Sends a stored letter (cte_cce) and records its outcome in it, under
  // the CT-e's lock with the letter read there (TAlteracaoCCe): refused with
  // nothing written while another station holds the CT-e or once the letter
  // is "Enviado". "Enviado sem retorno" is stored before the request leaves
  // and stays when no answer came back; a duplicate whose registered event is
  // another letter makes it "Rejeitado", naming that letter.
  [[nodiscard]] bool EnviarCCeDoBanco(int32_t CodCteCCe, std::string& Mensagem);

  // ---- reprint, e-mail and export of a transmitted CT-e, from its stored XML
  // (the document "<key>-cte.xml" in the model's folder). True on success; the
  // text for the user goes to Mensagem.
  // Loading the CT-e and configuring the component are unprotected here: their
  // failures reach the caller.
  [[nodiscard]] bool Imprimir(int32_t CodCte, std::string& Mensagem);
  [[nodiscard]] bool ImprimirEventoCancelamento(int32_t CodCte, std::string& Mensagem);
  [[nodiscard]] bool ImprimirEventoCCe(int32_t CodCteCCe, std::string& Mensagem);
  [[nodiscard]] bool EnviarEmail(int32_t CodCte, const std::string& EmailDestino,
                                 const std::string& ComplementoMensagem, std::string& Mensagem);
  // Copies the XML to PastaXml and writes the DACTE as PDF to PastaPdf (a failed
  // PDF leaves no file); a missing cancellation event is only reported.
  [[nodiscard]] bool ExportarXmlPdf(int32_t CodCte, const std::string& PastaXml, const std::string& PastaPdf,
                                    bool IncluirEventoCancelamento, std::string& Mensagem);

  // ---- checks before a transmission; they read only and let "CT-e %d não
  // encontrado." reach the caller.
  // The amounts: one line per failed rule, each ended by CR LF.
  [[nodiscard]] bool ValidarValoresCTe(int32_t CodCte, std::string& Erros);
  // Identification, parties, RNTRC (model 57), the reform tables and the
  // amounts; no rule gives a warning.
  [[nodiscard]] bool ValidarCTeAntesTransmissao(int32_t CodCte, std::vector<std::string>& Erros,
                                                std::vector<std::string>& Avisos);

 private:
  // Shared by the reprint, mail and export: loads the CT-e (into *CTe when
  // given), configures the component for its model and reads its xmlcte row;
  // the row's trimmed key goes to Chave.
  [[nodiscard]] std::unique_ptr<TCteXml> CTeGravado(int32_t CodCte, std::string& Chave,
                                                    std::unique_ptr<TCTE>* CTe = nullptr);

 public:

 private:
  // The tests reach the shared steps through it.
  friend class TvxCTeAcesso;

  // ---- configuration and helpers shared by the operations
  // Whether the operation signs or authenticates with the certificate: only
  // then is this run's certificate password asked for. Reading a stored
  // document (reprint, mail, export) uses no certificate.
  enum class TUsoCertificado { Assinar, Nenhum };
  void ConfigurarZORo(const std::string& Modelo, TUsoCertificado Uso = TUsoCertificado::Assinar);
  void ConfigurarCertificado(TUsoCertificado Uso);
  // "57" moCTe, "67" moCTeOS; raises "Modelo \"%s\" não suportado (use 57 ou 67)."
  void DefinirModelo(const std::string& Modelo);
  // "57" for no CT-e, no model/series or an empty model; else the trimmed model.
  [[nodiscard]] std::string ModeloDoCTe(const TCTE* CTe) const;
  // Raises "CT-e %d não encontrado." when there is no such CT-e.
  [[nodiscard]] std::unique_ptr<TCTE> CarregarCTe(int32_t CodCte) const;
  void LimparDocumentos();
  [[nodiscard]] std::string CaminhoXmlCTe(const std::string& Chave);
  // Raises "XML do CT-e não encontrado em \"%s\"." when the file is missing.
  void CarregarXmlCTe(const std::string& Chave);
  // The CT-e's xmlcte row, or a new one for it.
  [[nodiscard]] std::unique_ptr<TCteXml> ObterXmlCTe(int32_t CodCte) const;
  void GravarStatus(int32_t CodCte, const std::string& Status) const;
  void MarcarCancelada(const std::string& Status);
  [[nodiscard]] std::string CaminhoEventoCancelamento(const std::string& Chave);
  void ExibirStatusZORo();

  // ---- transmission and events
  // The CT-e's lock across stations, or none with the message saying another
  // station holds it.
  [[nodiscard]] std::unique_ptr<TTravaCTe> Travar(const TCTE& CTe, std::string& Mensagem) const;
  // Records an authorisation of the collection's document: key, receipt,
  // protocol and "Transmitida".
  void GravarRetornoEnvio(int32_t CodCte);
  // What one query of a key found.
  enum class TSituacao { Autorizado, Cancelado, Denegado, Desconhecido, SemResposta, Outra };
  // Settles a CT-e by one query of `chave`, read by its status codes and key:
  // authorised, cancelled or denied are recorded (key, protocol, status, and
  // the key's code when it is this CT-e's), the signed document of the key,
  // when its file is there, becoming the processed one; unknown to the
  // authority (217) clears the pending state of that very key in `Linha`;
  // no answer or another answer changes nothing. Mensagem gets the reply's
  // reason and what could not be written.
  [[nodiscard]] TSituacao Liquidar(const TCTE& CTe, const std::string& chave, const TCteXml& Linha,
                                   std::string& Mensagem);
  // Whether the document file of that key (this office's copy of what the
  // authority holds) is the collection's document: same number, series and
  // issuer with the same values and parties. The collection is emptied.
  [[nodiscard]] bool MesmoDocumentoNoDisco(const std::string& Chave);
  // A duplicate refusal of `Enviada` naming `Autorizada` for the same number:
  // settled by the named key's query when the authorised document is this
  // CT-e's (MesmoDocumentoNoDisco); otherwise, or when the query does not
  // settle it, what this attempt wrote is undone and nothing is recorded.
  [[nodiscard]] bool LiquidarDuplicidade(TCTE& CTe, const std::string& Enviada, const std::string& Autorizada,
                                         const TCteXml& Anterior, const std::string& Recusa, std::string& Mensagem);
  // Prints the DACTE of the collection's authorised document; a failure becomes
  // the returned text (the authorisation stands).
  [[nodiscard]] std::string ImprimirAutorizado();
  // The same, a failure added to Mensagem.
  void ImprimirLiquidado(std::string& Mensagem);
  // Sends the event batch and tells whether the authority registered it;
  // Mensagem gets the event service's reason.
  [[nodiscard]] bool EnviarEventoRegistrado(int64_t Lote, std::string& Mensagem);
  // The correction letter's checks, event and sending (CCe), under the CT-e's
  // lock unless the caller holds it (Travado). AntesDoEnvio runs just before
  // the request leaves; Incerto tells that it may have been registered and no
  // answer says whether.
  [[nodiscard]] bool EnviarCCe(int32_t CodCte, const TCteCorrecoes& Correcoes, int32_t NSeqEvento,
                               std::string& Mensagem, std::string& NomeArquivoXml, bool Travado,
                               const std::function<void()>& AntesDoEnvio, bool& Incerto);
  // The last event was refused because the authority holds another event
  // (another letter's corrections) under its kind and sequence.
  [[nodiscard]] bool DuplicidadeDeOutroEvento();
  // Which stored letter of the CT-e holds the letter's sequence, for the clerk.
  [[nodiscard]] static std::string CartaDaSequencia(const TCteCCe& Carta);
  // Sends the batch (lot 1) and, when registered, records Status for the CT-e.
  [[nodiscard]] bool EnviarEventoDoCTe(int32_t CodCte, const std::string& Status, std::string& Mensagem);
  // The document folder: the configured one, or "Docs" in the data folder.
  [[nodiscard]] std::string PastaDocumentos() const;
  // The plain value of a stored secret setting (the proxy and mail passwords,
  // the multi-company certificate password): an "enc1:" text is deciphered with
  // the program's secrets key; a text stored before the cipher passes as it is.
  // Raises naming the setting (`campo`), never the value, when an enciphered
  // text cannot be read.
  [[nodiscard]] static platform::crypto::SecretText Segredo(const std::string& armazenado, const std::string& campo);

  // ---- filling the document tree: one new document in the emptied collection,
  // with cnf (first time) and datahoraemissao (every time) saved to the CT-e first
  bool GerarCTeModelo57(TCTE& CTe);
  bool GerarCTeModelo67(TCTE& CTe);
  void PreencherIde(TCTE& CTe, cte::TCTe& doc);
  void PreencherPrestacao(const TCTE& CTe, cte::TCTe& doc) const;
  void PreencherEmitente(cte::TCTe& doc) const;
  void PreencherComponentes(const TCTE& CTe, cte::TCTe& doc) const;
  void PreencherParticipantes(const TCTE& CTe, cte::TCTe& doc) const;
  void PreencherTomador(const TCTE& CTe, cte::TCTe& doc) const;
  void PreencherComplemento(const TCTE& CTe, cte::TCTe& doc) const;
  void PreencherSubstituicao(const TCTE& CTe, cte::TCTe& doc) const;
  void PreencherObservacoes(const TCTE& CTe, cte::TCTe& doc) const;
  void PreencherPercurso(const TCTE& CTe, cte::TCTe& doc) const;
  void PreencherSeguros(const TCTE& CTe, cte::TCTe& doc) const;
  void PreencherICMS(const TCTE& CTe, cte::TCTe& doc) const;
  void PreencherIBSCBS(TCTE& CTe, cte::TCTe& doc) const;
  void PreencherTributosFederais(const TCTE& CTe, cte::TCTe& doc) const;
  void PreencherRodoviario(const TCTE& CTe, cte::TCTe& doc) const;
  void PreencherQuantidadesCarga(const TCTE& CTe, cte::TCTe& doc) const;
  void PreencherDocAnteriores(const TCTE& CTe, cte::TCTe& doc) const;
  void PreencherDocumentos(const TCTE& CTe, cte::TCTe& doc) const;
  void PreencherDocReferenciados(const TCTE& CTe, cte::TCTe& doc) const;
  void PreencherServicoOS(const TCTE& CTe, cte::TCTe& doc) const;
  void PreencherVeiculoOS(int32_t codveiculomdfe, cte::TCTe& doc) const;
  [[nodiscard]] bool RegrasReformaAtivas() const;
  // With the reform rules on, what keeps the CT-e's IBS/CBS from going out:
  // its classification, or the classification's CST, missing from the reform
  // tables, or values never computed from them (a CT-e stored before the
  // tables were there). Empty when nothing does, and for a blank
  // classification (a rule of its own).
  [[nodiscard]] std::string RecusaReforma(const TCTE& CTe) const;
  // A new document in the emptied collection, filled up to its value components.
  [[nodiscard]] cte::TCTe& DocumentoNovo(TCTE& CTe);

  int32_t FEmpresaID = 0;
  std::unique_ptr<TDMvxCte> FDM;
  std::unique_ptr<TCteConfiguracao> FConfig;
  std::unique_ptr<TEmitenteDFe> FEmit;
  bool FExibeStatus = false;
  std::string FModelo;
};

}  // namespace cte::gestao
