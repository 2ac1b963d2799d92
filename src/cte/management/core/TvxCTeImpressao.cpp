// Reprint, e-mail and export of a transmitted CT-e. None of them builds the
// document again: each loads the XML the transmission stored under the key of
// the CT-e's xmlcte row, so the printed and mailed document is the one the
// authority received.
#include <filesystem>
#include <system_error>

#include "app/shell/TErroBanco.h"
#include "cte/management/core/ComBarra.h"
#include "cte/management/core/TArquivoConfigCTe.h"
#include "cte/management/core/TController_CteCCe.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TEventoCTe.h"
#include "framework/TextoHelper.h"

namespace cte::gestao {

namespace fs = std::filesystem;

namespace {

// Pads on the left to three places: 4 becomes "004". A longer number is left as it is.
std::string TresDigitos(int n) {
  std::string s = std::to_string(n);
  while (s.size() < 3) s.insert(s.begin(), '0');
  return s;
}

// The configured message as lines, whether it was typed with CR LF or LF.
std::vector<std::string> Linhas(const std::string& texto) {
  // LF ends a line and CR is dropped, so "a\r\nb" gives "a" and "b". A final LF adds an empty last
  // line, whereas an empty text gives no line at all.
  std::vector<std::string> linhas;
  if (texto.empty()) return linhas;
  std::string atual;
  for (char c : texto) {
    if (c == '\n') {
      linhas.push_back(atual);
      atual.clear();
    } else if (c != '\r') {
      atual += c;
    }
  }
  linhas.push_back(atual);
  return linhas;
}

// Keeps the printer's progress window setting across a PDF written without it.
class MostraStatusGuardado {
 public:
  // A null printer is accepted and makes both ends do nothing. The destructor also runs when the
  // PDF throws, so the setting comes back on that path too; copying is forbidden so that it is
  // restored once.
  explicit MostraStatusGuardado(print::TZORoCTeDACTEClass* d) : d_(d), valor_(d ? d->MostraStatus : false) {}
  ~MostraStatusGuardado() {
    if (d_) d_->MostraStatus = valor_;
  }
  MostraStatusGuardado(const MostraStatusGuardado&) = delete;
  MostraStatusGuardado& operator=(const MostraStatusGuardado&) = delete;

 private:
  // Not owned: the printer must outlive this guard.
  print::TZORoCTeDACTEClass* d_;
  bool valor_;
};

// Prints the processed event of the file through the component's printer;
// `qual` names the event in the messages ("de cancelamento").
bool ImprimirEventoDoArquivo(cte::TZORoCTe& zoro, const std::string& arquivo, const std::string& qual,
                             std::string& Mensagem) {
  // Checked before reading, so that a missing file is reported with its path instead of as an
  // unreadable one.
  if (!fs::is_regular_file(arquivo)) {
    Mensagem = "XML do evento " + qual + " não encontrado em \"" + arquivo + "\".";
    return false;
  }
  cte::TEventoCTe& eventos = zoro.EventoCTe();
  // The list is shared with the sending operations. Events left from one of them would otherwise
  // stay beside the event read here.
  eventos.Evento().Clear();
  if (!eventos.LerXML(arquivo)) {
    Mensagem = "Falha ao ler XML do evento " + qual + ".";
    return false;
  }
  // Exceptions from the printer are not caught here; both callers turn them into Mensagem.
  zoro.ImprimirEvento();
  return true;
}

}  // namespace

// First step of the operations that only read a stored CT-e. Chave comes back empty when there was
// no transmission, and each caller has to test it before loading the XML. CTe is optional and
// receives the row for a caller that needs more than the key.
std::unique_ptr<TCteXml> TvxCTe::CTeGravado(int32_t CodCte, std::string& Chave, std::unique_ptr<TCTE>* CTe) {
  auto cte = CarregarCTe(CodCte);
  // No certificate is asked for, since these operations sign and send nothing; a station without
  // one can still reprint.
  ConfigurarZORo(ModeloDoCTe(cte.get()), TUsoCertificado::Nenhum);
  auto xml = ObterXmlCTe(CodCte);
  Chave = vx::Trim(xml->Chaveacesso);
  // Moved last, because the model was still read from cte above.
  if (CTe) *CTe = std::move(cte);
  return xml;
}

bool TvxCTe::Imprimir(int32_t CodCte, std::string& Mensagem) {
  Mensagem.clear();
  const auto CTe = CarregarCTe(CodCte);
  ConfigurarZORo(ModeloDoCTe(CTe.get()), TUsoCertificado::Nenhum);
  try {
    const auto xml = ObterXmlCTe(CodCte);
    const std::string chave = vx::Trim(xml->Chaveacesso);
    if (xml->Codxmlcte <= 0 || chave.empty()) {
      Mensagem = "CT-e ainda não foi transmitido (sem XML para imprimir).";
      return false;
    }
    LimparDocumentos();
    CarregarXmlCTe(chave);
    // Has to come after the XML is loaded and before printing: the cancellation is known from the
    // row's status and must reach the printer with the document.
    MarcarCancelada(vx::Trim(xml->Status));
    FDM->ZORoCTe1().Conhecimentos().Imprimir();
    return true;
  } catch (const std::exception& e) {
    Mensagem = app::TErroBanco::Texto(e);
    return false;
  }
}

bool TvxCTe::ImprimirEventoCancelamento(int32_t CodCte, std::string& Mensagem) {
  Mensagem.clear();
  try {
    std::string chave;
    const auto xml = CTeGravado(CodCte, chave);
    if (chave.empty()) {
      Mensagem = "CT-e ainda não foi transmitido (sem chave de acesso).";
      return false;
    }
    // Only the exact status Cancelar and Liquidar record leads to a search for the event file.
    if (vx::Trim(xml->Status) != "Cancelada") {
      Mensagem = "CT-e não está cancelado — nada a imprimir como evento.";
      return false;
    }
    LimparDocumentos();
    CarregarXmlCTe(chave);
    return ImprimirEventoDoArquivo(FDM->ZORoCTe1(), CaminhoEventoCancelamento(chave), "de cancelamento", Mensagem);
  } catch (const std::exception& e) {
    Mensagem = app::TErroBanco::Texto(e);
    return false;
  }
}

bool TvxCTe::ImprimirEventoCCe(int32_t CodCteCCe, std::string& Mensagem) {
  Mensagem.clear();
  try {
    const auto cce = TController_CteCCe::Get(CodCteCCe);
    if (!cce || cce->Codcte_cce <= 0) {
      Mensagem = "Carta de Correção não encontrada (codcte_cce informado não existe).";
      return false;
    }
    // The same 1 to 20 range EnviarCCe enforces, so a number outside it cannot belong to a letter
    // sent from here and no file is looked for.
    if (cce->Nseqevento < 1 || cce->Nseqevento > 20) {
      Mensagem = "Número sequencial da CC-e (" + std::to_string(cce->Nseqevento) +
                 ") fora da faixa 1..20 — CC-e inválida.";
      return false;
    }
    std::string chave;
    const auto xml = CTeGravado(cce->Codcte, chave);
    if (chave.empty()) {
      Mensagem = "CT-e ainda não foi transmitido (sem chave de acesso).";
      return false;
    }
    LimparDocumentos();
    CarregarXmlCTe(chave);
    auto& arquivos = FDM->ZORoCTe1().Configuracoes().Arquivos();
    const std::string pasta = ComBarra(
        arquivos.GetPathEvento(dfe::teCCe, TArquivoConfigCTe::ChaveServico(FEmit->Cnpjcpf), "", vx::TDateTime()));
    // The name stored at registration wins. Without one it is rebuilt from the event type 110110,
    // the key and the sequence: sequence 2 gives "110110", the 44-digit key, "002" and the suffix.
    const std::string nome = vx::Trim(cce->Nomearquivoxml);
    const std::string arquivo =
        pasta + (nome.empty() ? "110110" + chave + TresDigitos(cce->Nseqevento) + "-procEventoCTe.xml" : nome);
    return ImprimirEventoDoArquivo(FDM->ZORoCTe1(), arquivo, "de Carta de Correção", Mensagem);
  } catch (const std::exception& e) {
    Mensagem = app::TErroBanco::Texto(e);
    return false;
  }
}

bool TvxCTe::EnviarEmail(int32_t CodCte, const std::string& EmailDestino, const std::string& ComplementoMensagem,
                         std::string& Mensagem) {
  Mensagem.clear();
  try {
    std::string chave;
    std::unique_ptr<TCTE> CTe;
    const auto xml = CTeGravado(CodCte, chave, &CTe);
    if (chave.empty()) {
      Mensagem = "CT-e ainda não foi transmitido (sem XML para envio).";
      return false;
    }
    LimparDocumentos();
    CarregarXmlCTe(chave);
    // A cancelled CT-e goes out with the cancelled marking, as it prints: a
    // clean DACTE of a cancelled CT-e would pass for a valid one.
    MarcarCancelada(vx::Trim(xml->Status));

    // The configured message is split into lines, but the complement is added as a single entry,
    // exactly as typed. With neither of them the body is empty and the mail is still sent.
    std::vector<std::string> corpo = Linhas(FConfig->Emailmensagem);
    if (!vx::Trim(ComplementoMensagem).empty()) corpo.push_back(ComplementoMensagem);
    std::string assunto = "CT-e nº " + std::to_string(CTe->Numerocte);
    // The number always stays in the subject: a configured "Fatura" and CT-e 123 give "Fatura -
    // CT-e nº 123".
    if (!vx::Trim(FConfig->Emailassunto).empty()) assunto = FConfig->Emailassunto + " - " + assunto;

    FDM->ZORoCTe1().Conhecimentos().Items(0).EnviarEmail(EmailDestino, assunto, corpo, true, nullptr, nullptr,
                                                         nullptr, true, nullptr);
    Mensagem = "E-mail enviado para " + EmailDestino + ".";
    return true;
  } catch (const std::exception& e) {
    Mensagem = app::TErroBanco::Texto(e);
    return false;
  }
}

bool TvxCTe::ExportarXmlPdf(int32_t CodCte, const std::string& PastaXml, const std::string& PastaPdf,
                            bool IncluirEventoCancelamento, std::string& Mensagem) {
  Mensagem.clear();
  try {
    std::string chave;
    const auto xml = CTeGravado(CodCte, chave);
    if (xml->Codxmlcte <= 0 || chave.empty()) {
      Mensagem = "CT-e ainda não foi transmitido (sem XML).";
      return false;
    }
    LimparDocumentos();
    CarregarXmlCTe(chave);
    // The XML is exported first and replaces an earlier export of the same key. If the PDF fails
    // afterwards the method returns false, but this copy stays in the folder.
    fs::copy_file(CaminhoXmlCTe(chave), fs::path(PastaXml) / (chave + "-cte.xml"),
                  fs::copy_options::overwrite_existing);

    const std::string status = vx::Trim(xml->Status);
    MarcarCancelada(status);
    print::TZORoCTeDACTEClass* dacte = FDM->DACTERL();
    // Used only for the removal below; ImprimirPDF is not given this name, so it has to match the
    // file the printer writes.
    const fs::path pdf = fs::path(PastaPdf) / (chave + "-cte.pdf");
    try {
      // Declared before the setting is changed and inside the try, so the progress window setting
      // is already restored when the handler runs.
      MostraStatusGuardado guardado(dacte);
      if (dacte) {
        dacte->SetPathPDF(PastaPdf);
        dacte->MostraStatus = false;
      }
      FDM->ZORoCTe1().Conhecimentos().Items(0).ImprimirPDF();
    } catch (...) {
      // Half a PDF would pass for the DACTE in the export folder.
      std::error_code ec;
      // The form with an error code does not throw, so a PDF that cannot be removed, or was never
      // created, does not hide the original exception thrown again below.
      fs::remove(pdf, ec);
      throw;
    }

    // A missing event file does not fail the export: the result is still true and Mensagem carries
    // the warning, so a caller should show Mensagem on success too.
    if (IncluirEventoCancelamento && status == "Cancelada") {
      const fs::path evento = CaminhoEventoCancelamento(chave);
      if (fs::is_regular_file(evento))
        fs::copy_file(evento, fs::path(PastaXml) / evento.filename(), fs::copy_options::overwrite_existing);
      else
        Mensagem = "XML do evento de cancelamento não encontrado em \"" + evento.string() + "\".";
    }
    return true;
  } catch (const std::exception& e) {
    Mensagem = app::TErroBanco::Texto(e);
    return false;
  }
}

}  // namespace cte::gestao
