// Reprint, event prints, e-mail and export of a transmitted CT-e from its
// stored XML: a signed document of the test company written where the
// transmission keeps it, its xmlcte row, the DACTE printed to a PDF file and
// read back, mail received by the local SMTP peer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DocumentoBase.h"
#include "FerramentasPdf.h"
#include "SmtpPeer.h"
#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TDMvxCte.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/transmission/TConhecimentos.h"
#include "framework/TextoHelper.h"
#include "platform/crypto/Encoding.h"
#include "print/TZORoCTeDACTeRL.h"

using namespace cte::gestao;
namespace fs = std::filesystem;

namespace {

// An unreadable file gives an empty string rather than an error, so a test that needs to know the
// file exists must check that separately.
std::string Ler(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Text read back from a PDF may split the 44-digit key with spaces or line breaks, so searches for
// it run on text with all whitespace removed. The lambda takes unsigned char because isspace is
// undefined for negative values, which the bytes of accented UTF-8 letters would be with a signed
// char.
std::string SemBrancos(std::string t) {
  std::erase_if(t, [](unsigned char c) { return std::isspace(c) != 0; });
  return t;
}

// Builds a complete processed event: the request (eventoCTe) with `det` as its type-specific part,
// and the authority's reply (retEventoCTe) registering it. Code, key and sequence are repeated in
// both halves so that they agree. Nothing is signed, so it serves readers and printing only.
std::string ProcEvento(const std::string& codigo, const std::string& chave, int seq, const std::string& det) {
  // The Id needs three digits: 2 gives "002" and 20 gives "020". The prefix is right for one or
  // two digits only, which covers the valid range of 1 to 20.
  const std::string s = (seq < 10 ? "00" : "0") + std::to_string(seq);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" "
         "versao=\"4.00\"><eventoCTe versao=\"4.00\"><infEvento Id=\"ID" + codigo + chave + s +
         "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chCTe>" + chave +
         "</chCTe><dhEvento>2026-03-10T10:00:00-03:00</dhEvento><tpEvento>" + codigo + "</tpEvento><nSeqEvento>" +
         std::to_string(seq) + "</nSeqEvento><detEvento versaoEvento=\"4.00\">" + det +
         "</detEvento></infEvento></eventoCTe><retEventoCTe versao=\"4.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP"
         "</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a CT-e</xMotivo>"
         "<chCTe>" + chave + "</chCTe><tpEvento>" + codigo + "</tpEvento><nSeqEvento>" + std::to_string(seq) +
         "</nSeqEvento><dhRegEvento>2026-03-10T10:05:00-03:00</dhRegEvento><nProt>135260000000777</nProt>"
         "</infEvento></retEventoCTe></procEventoCTe>";
}

// Gives each test one CT-e that has not been transmitted. A test calls Transmitido to store its
// XML and row, then Servico to get a service printing to a file it can read back. The tests then
// alter the row, the files or the settings and check the return value, the message and what was
// written.
class ImpressaoCTe : public ctetest::DocumentoBase {
 protected:
  void SetUp() override {
    fxtest::AppQt();
    TDMvxCte::DefinirFabricaDACTE([] { return std::make_unique<print::TZORoCTeDACTeRL>(); });
    DocumentoBase::SetUp();
    // A skip or fatal failure inside the base SetUp only leaves that function, so it has to be
    // tested here before the connection is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // Production: a homologation DACTE carries its own marking in place of the
    // cancelled one.
    conn().ExecuteRaw("update configuracaocte set tipoambiente = 'Produção'");
    // The number 123 is what people see, as in the mail subject "CT-e nº 123"; codcte is the
    // database code that the service calls take.
    codcte = NovoCTe({{"numerocte", "123"}});
    Quantidade(codcte);
  }
  // The factory is static and would otherwise stay in place for later tests. GoogleTest runs this
  // even after SetUp returned early, so it must not depend on codcte being set.
  void TearDown() override {
    TDMvxCte::DefinirFabricaDACTE(nullptr);
    DocumentoBase::TearDown();
  }

  // Builds and signs the CT-e, writes it where the transmission keeps it and
  // records its row; returns the key.
  std::string Transmitido(const std::string& status = "Transmitida") {
    auto c = Construir(codcte);
    const std::string xml = AssinarEValidar(c, "transmitido");
    // The key is read from the document itself, so the file name, the xmlcte row and the signed
    // XML all carry the same one.
    const std::string chave = c.acesso->Componente().Conhecimentos().Items(0).NumID();
    const fs::path arquivo = c.acesso->CaminhoXmlCTe(chave);
    // An ofstream does not create folders: without this the write would fail silently and the
    // tests would see a missing XML.
    fs::create_directories(arquivo.parent_path());
    // The temporary stream closes at the end of the statement, so the whole document is on disk
    // before the row that refers to it is inserted.
    std::ofstream(arquivo, std::ios::binary) << xml;
    conn().ExecuteRaw("insert into xmlcte (codcte, chaveacesso, numeroprotocolo, status) values (" +
                      std::to_string(codcte) + ", '" + chave + "', '135260000000001', '" + status + "')");
    return chave;
  }

  // A service whose prints go to a PDF file instead of a printer.
  std::unique_ptr<TvxCTe> Servico(const fs::path& impressao) {
    auto s = std::make_unique<TvxCTe>(0, false);
    // Borrowed from the service, which keeps owning it; returning `s` moves the pointer and not
    // the object, so these settings stay in force for the caller.
    print::TZORoCTeDACTEClass* d = TvxCTeAcesso(*s).DM().DACTERL();
    // Preview, setup and progress windows are turned off so that the print runs unattended.
    d->MostraPreview = false;
    d->MostraSetup = false;
    d->MostraStatus = false;
    d->ArquivoImpressao = impressao.string();
    return s;
  }

  // Asks the service's own configuration for the event folder, using the CNPJ that ProcEvento
  // writes, so a test puts its file where the service will look.
  fs::path PastaEvento(TvxCTe& s, dfe::TZORoTipoEvento tipo) {
    return TvxCTeAcesso(s).Componente().Configuracoes().Arquivos().GetPathEvento(tipo, "11222333000181", "",
                                                                                 vx::TDateTime());
  }

  // Code of the CT-e under test; still 0 when SetUp returned early.
  int codcte = 0;
};

TEST_F(ImpressaoCTe, ImprimeODACTeComACancelaSoQuandoCancelada) {
  const std::string chave = Transmitido();
  // The status is compared without regard to case or surrounding spaces, so " cancelada " must
  // print the mark, while an empty status prints normally without it.
  for (const std::string status : {"Transmitida", "Cancelada", " cancelada ", ""}) {
    conn().ExecuteRaw("update xmlcte set status = '" + status + "'");
    const fs::path pdf = programa.pasta() / "impresso.pdf";
    // The same path serves every round; removing the previous PDF keeps an old print from
    // satisfying the checks.
    fs::remove(pdf);
    auto s = Servico(pdf);
    // Starts with old text to prove that a successful print clears the message and does not merely
    // leave it alone.
    std::string msg = "antiga";
    ASSERT_TRUE(s->Imprimir(codcte, msg)) << msg;
    EXPECT_EQ(msg, "");
    const std::string texto = fxtest::PdfTexto(pdf.string(), false);
    EXPECT_NE(SemBrancos(texto).find(chave), std::string::npos) << status;
    // Expected result by the same rule: " cancelada " becomes "cancelada" and expects the mark,
    // "Transmitida" and "" do not.
    const bool cancelada = vx::LowerCase(vx::Trim(status)) == "cancelada";
    EXPECT_EQ(texto.find("CT-e CANCELADO") != std::string::npos, cancelada) << status;
  }
}

// A stored authorised document is printed and exported as it is: no
// certificate in the store and no password asked.
TEST_F(ImpressaoCTe, AutorizadoImprimeSemCertificadoNemSenha) {
  const std::string chave = Transmitido();
  // Done only after Transmitido, which has to sign the document first; from here on the store has
  // no certificate to offer.
  fs::remove_all(programa.pasta() / "certs" / "My");
  int perguntas = 0;
  // Counts each request and answers with no password. A count is needed because a request that was
  // made and then ignored would not show in the results.
  TvxCTe::DefinirSenhaCertificado([&perguntas] {
    ++perguntas;
    return std::optional<platform::crypto::SecretText>();
  });
  const fs::path pdf = programa.pasta() / "sem-certificado.pdf";
  auto s = Servico(pdf);
  std::string msg;
  ASSERT_TRUE(s->Imprimir(codcte, msg)) << msg;
  EXPECT_NE(SemBrancos(fxtest::PdfTexto(pdf.string(), false)).find(chave), std::string::npos);
  const fs::path destino = programa.pasta() / "exportado";
  fs::create_directories(destino);
  // XML and PDF go to the same folder; their extensions keep the names apart.
  ASSERT_TRUE(s->ExportarXmlPdf(codcte, destino.string(), destino.string(), false, msg)) << msg;
  EXPECT_NE(SemBrancos(fxtest::PdfTexto((destino / (chave + "-cte.pdf")).string(), false)).find(chave),
            std::string::npos);
  EXPECT_EQ(perguntas, 0);
}

TEST_F(ImpressaoCTe, SemTransmissaoNadaAImprimir) {
  const fs::path pdf = programa.pasta() / "nada.pdf";
  // One state of the xmlcte table and the message each of the four operations must give for it.
  // The wording differs by operation, so each is compared in full.
  struct Caso {
    std::string insercao;  // the xmlcte row, or none
    std::string imprimir, evento, email, exportar;
  };
  // The first case has no row; the second has one whose key is three spaces, which must count as
  // no key and give the same four messages.
  const std::vector<Caso> casos = {
      {"", "CT-e ainda não foi transmitido (sem XML para imprimir).",
       "CT-e ainda não foi transmitido (sem chave de acesso).", "CT-e ainda não foi transmitido (sem XML para envio).",
       "CT-e ainda não foi transmitido (sem XML)."},
      {"insert into xmlcte (codcte, chaveacesso, status) values (" + std::to_string(codcte) + ", '   ', '')",
       "CT-e ainda não foi transmitido (sem XML para imprimir).",
       "CT-e ainda não foi transmitido (sem chave de acesso).", "CT-e ainda não foi transmitido (sem XML para envio).",
       "CT-e ainda não foi transmitido (sem XML)."},
  };
  for (const auto& c : casos) {
    // Clears the row of the previous case, so each one starts from exactly the state it describes.
    conn().ExecuteRaw("delete from xmlcte");
    if (!c.insercao.empty()) conn().ExecuteRaw(c.insercao);
    auto s = Servico(pdf);
    std::string msg;
    EXPECT_FALSE(s->Imprimir(codcte, msg));
    EXPECT_EQ(msg, c.imprimir);
    EXPECT_FALSE(s->ImprimirEventoCancelamento(codcte, msg));
    EXPECT_EQ(msg, c.evento);
    EXPECT_FALSE(s->EnviarEmail(codcte, "cliente@empresa.test", "", msg));
    EXPECT_EQ(msg, c.email);
    EXPECT_FALSE(s->ExportarXmlPdf(codcte, programa.pasta().string(), programa.pasta().string(), true, msg));
    EXPECT_EQ(msg, c.exportar);
  }
  // Checked once at the end, since every service above prints to this same path.
  EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(ImpressaoCTe, XmlAusenteNomeiaOCaminho) {
  const std::string chave = Transmitido();
  auto s = Servico(programa.pasta() / "x.pdf");
  const std::string caminho = TvxCTeAcesso(*s).CaminhoXmlCTe(chave);
  // Fixes the stored layout as well: folder "CTe" under the XML folder, file named by the key plus
  // "-cte.xml".
  EXPECT_EQ(caminho, (pastaXml / "CTe" / (chave + "-cte.xml")).string());
  // The row and its key stay, so the service gets past the "not transmitted" check and fails on
  // the missing file.
  fs::remove(caminho);
  const std::string esperado = "XML do CT-e não encontrado em \"" + caminho + "\".";
  std::string msg;
  EXPECT_FALSE(s->Imprimir(codcte, msg));
  EXPECT_EQ(msg, esperado);
  EXPECT_FALSE(s->EnviarEmail(codcte, "cliente@empresa.test", "", msg));
  EXPECT_EQ(msg, esperado);
  EXPECT_FALSE(s->ExportarXmlPdf(codcte, programa.pasta().string(), programa.pasta().string(), false, msg));
  EXPECT_EQ(msg, esperado);
}

TEST_F(ImpressaoCTe, CTeInexistente) {
  auto s = Servico(programa.pasta() / "x.pdf");
  std::string msg;
  // Reprint loads the CT-e outside its protection; the others report it.
  EXPECT_THROW((void)s->Imprimir(999, msg), EvxCTe);
  EXPECT_FALSE(s->ImprimirEventoCancelamento(999, msg));
  EXPECT_EQ(msg, "CT-e 999 não encontrado.");
  EXPECT_FALSE(s->EnviarEmail(999, "a@b.test", "", msg));
  EXPECT_EQ(msg, "CT-e 999 não encontrado.");
  EXPECT_FALSE(s->ExportarXmlPdf(999, "/tmp", "/tmp", false, msg));
  EXPECT_EQ(msg, "CT-e 999 não encontrado.");
}

TEST_F(ImpressaoCTe, EventoDeCancelamento) {
  // Removes one obstacle at a time, in the order the service reports them: status not cancelled,
  // event file missing, file unreadable, and finally a good file that prints.
  const std::string chave = Transmitido();
  const fs::path pdf = programa.pasta() / "evento.pdf";
  std::string msg;
  {
    auto s = Servico(pdf);
    EXPECT_FALSE(s->ImprimirEventoCancelamento(codcte, msg));
    EXPECT_EQ(msg, "CT-e não está cancelado — nada a imprimir como evento.");
  }
  // The surrounding spaces are deliberate: the status must still be recognised as cancelled.
  conn().ExecuteRaw("update xmlcte set status = ' Cancelada '");
  auto s = Servico(pdf);
  const std::string arquivo = TvxCTeAcesso(*s).CaminhoEventoCancelamento(chave);
  EXPECT_FALSE(s->ImprimirEventoCancelamento(codcte, msg));
  EXPECT_EQ(msg, "XML do evento de cancelamento não encontrado em \"" + arquivo + "\".");

  // The file now exists but is cut off inside a tag, which separates the reading failure from the
  // missing file above. The stream creates no folder, so the event folder must already be there.
  std::ofstream(arquivo, std::ios::binary) << "<procEventoCTe><quebrado";
  EXPECT_FALSE(s->ImprimirEventoCancelamento(codcte, msg));
  EXPECT_EQ(msg, "Falha ao ler XML do evento de cancelamento.");
  // Covers every refusal so far: none of them may leave a PDF behind.
  EXPECT_FALSE(fs::exists(pdf));

  // Opening the stream truncates, so this replaces the broken text. The protocol in the event is
  // the one Transmitido stored in the row, and the justification is the text looked for in the
  // PDF.
  std::ofstream(arquivo, std::ios::binary) << ProcEvento(
      "110111", chave, 1,
      "<evCancCTe><descEvento>Cancelamento</descEvento><nProt>135260000000001</nProt><xJust>FRETE LANCADO EM "
      "DUPLICIDADE</xJust></evCancCTe>");
  ASSERT_TRUE(s->ImprimirEventoCancelamento(codcte, msg)) << msg;
  const std::string texto = fxtest::PdfTexto(pdf.string(), false);
  EXPECT_NE(texto.find("FRETE LANCADO EM DUPLICIDADE"), std::string::npos) << texto;
  EXPECT_NE(SemBrancos(texto).find(chave), std::string::npos);
}

TEST_F(ImpressaoCTe, EventoDeCartaDeCorrecao) {
  const std::string chave = Transmitido();
  const fs::path pdf = programa.pasta() / "cce.pdf";
  // Inserts a correction letter and returns its codcte_cce, which is what ImprimirEventoCCe takes.
  // An empty `arquivo` is stored as null, leaving the service to derive the file name from the
  // sequence.
  auto carta = [&](int seq, const std::string& arquivo) {
    return Id("insert into cte_cce (codcte, nseqevento, status, nomearquivoxml) values (" + std::to_string(codcte) +
              ", " + std::to_string(seq) + ", 'Enviado', " + (arquivo.empty() ? "null" : "'" + arquivo + "'") +
              ") returning codcte_cce");
  };
  auto s = Servico(pdf);
  const fs::path pasta = PastaEvento(*s, dfe::teCCe);
  // Shared by both letters below; the second one swaps the corrected value to tell the two prints
  // apart.
  const std::string det =
      "<evCCeCTe><descEvento>Carta de Correcao</descEvento><infCorrecao><grupoAlterado>ide</grupoAlterado>"
      "<campoAlterado>natOp</campoAlterado><valorAlterado>PRESTACAO CORRIGIDA</valorAlterado></infCorrecao>"
      "<xCondUso>A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89</xCondUso></evCCeCTe>";
  std::string msg;

  EXPECT_FALSE(s->ImprimirEventoCCe(4242, msg));
  EXPECT_EQ(msg, "Carta de Correção não encontrada (codcte_cce informado não existe).");
  // The values just outside each end of the accepted range. No file is written for them: the
  // sequence is refused before any file is looked for.
  for (int seq : {0, 21}) {
    EXPECT_FALSE(s->ImprimirEventoCCe(carta(seq, ""), msg));
    EXPECT_EQ(msg, "Número sequencial da CC-e (" + std::to_string(seq) + ") fora da faixa 1..20 — CC-e inválida.");
  }

  const int segunda = carta(2, "");
  // Event code, key and three-digit sequence, the same digits as the event's Id without its "ID"
  // prefix; sequence 2 gives "002".
  const std::string padrao = (pasta / ("110110" + chave + "002-procEventoCTe.xml")).string();
  EXPECT_FALSE(s->ImprimirEventoCCe(segunda, msg));
  EXPECT_EQ(msg, "XML do evento de Carta de Correção não encontrado em \"" + padrao + "\".");
  // Not XML at all, so the file is found but cannot be read.
  std::ofstream(padrao, std::ios::binary) << "nada disso";
  EXPECT_FALSE(s->ImprimirEventoCCe(segunda, msg));
  EXPECT_EQ(msg, "Falha ao ler XML do evento de Carta de Correção.");
  std::ofstream(padrao, std::ios::binary) << ProcEvento("110110", chave, 2, det);
  ASSERT_TRUE(s->ImprimirEventoCCe(segunda, msg)) << msg;
  EXPECT_NE(fxtest::PdfTexto(pdf.string(), false).find("PRESTACAO CORRIGIDA"), std::string::npos);

  // A stored file name wins over the one the sequence would give.
  fs::remove(pdf);
  // The name is stored with spaces around it while the file is written without them, so it must be
  // trimmed. No file exists under the name sequence 3 would give, so success can only come from
  // the stored one.
  const int guardada = carta(3, " guardada-procEventoCTe.xml ");
  // Keeps the text before "PRESTACAO", inserts the new value and resumes at the closing tag, so
  // only valorAlterado differs from the first letter.
  std::ofstream(pasta / "guardada-procEventoCTe.xml", std::ios::binary)
      << ProcEvento("110110", chave, 3, det.substr(0, det.find("PRESTACAO")) + "VALOR DO ARQUIVO GUARDADO" +
                                            det.substr(det.find("</valorAlterado>")));
  ASSERT_TRUE(s->ImprimirEventoCCe(guardada, msg)) << msg;
  EXPECT_NE(fxtest::PdfTexto(pdf.string(), false).find("VALOR DO ARQUIVO GUARDADO"), std::string::npos);
}

TEST_F(ImpressaoCTe, ExportaXmlPdfEEventoDeCancelamento) {
  const std::string chave = Transmitido("Cancelada");
  // Two folders, so a file sent to the wrong destination would be noticed.
  const fs::path xmls = programa.pasta() / "exp-xml", pdfs = programa.pasta() / "exp-pdf";
  fs::create_directories(xmls);
  fs::create_directories(pdfs);
  auto s = Servico(programa.pasta() / "nao-usado.pdf");
  TvxCTeAcesso a(*s);
  // Servico turned this off; it is turned on here so that the check after the export can tell a
  // restored setting from one left off.
  a.DM().DACTERL()->MostraStatus = true;
  const std::string evento = a.CaminhoEventoCancelamento(chave);
  std::string msg;

  // The event file missing is reported, and the export still succeeds.
  ASSERT_TRUE(s->ExportarXmlPdf(codcte, xmls.string(), pdfs.string(), true, msg)) << msg;
  // A true result can come with a non-empty message: the missing event is a warning, not a
  // failure.
  EXPECT_EQ(msg, "XML do evento de cancelamento não encontrado em \"" + evento + "\".");
  // The exported XML must be the stored one byte for byte.
  EXPECT_EQ(Ler(xmls / (chave + "-cte.xml")), Ler(a.CaminhoXmlCTe(chave)));
  const fs::path pdf = pdfs / (chave + "-cte.pdf");
  ASSERT_TRUE(fs::exists(pdf));
  const std::string texto = fxtest::PdfTexto(pdf.string(), false);
  EXPECT_NE(SemBrancos(texto).find(chave), std::string::npos);
  // The stored XML is the same as for a CT-e in force; the mark follows the status in the row.
  EXPECT_NE(texto.find("CT-e CANCELADO"), std::string::npos);
  EXPECT_TRUE(a.DM().DACTERL()->MostraStatus) << "the progress setting comes back";
  EXPECT_FALSE(fs::exists(programa.pasta() / "nao-usado.pdf")) << "an export prints nothing";

  // An empty evCancCTe is enough here, as the event is compared as a file and not printed.
  std::ofstream(evento, std::ios::binary) << ProcEvento("110111", chave, 1, "<evCancCTe/>");
  ASSERT_TRUE(s->ExportarXmlPdf(codcte, xmls.string(), pdfs.string(), true, msg)) << msg;
  EXPECT_EQ(msg, "");
  EXPECT_EQ(Ler(xmls / fs::path(evento).filename()), Ler(evento));

  // Without the flag, or for a CT-e not cancelled, the event stays out.
  fs::remove(xmls / fs::path(evento).filename());
  // Each call lacks one condition: first the CT-e is cancelled but the flag is off, then the flag
  // is on but the status is "Transmitida". The copy was removed beforehand, so one found at the
  // end would have come from these calls.
  ASSERT_TRUE(s->ExportarXmlPdf(codcte, xmls.string(), pdfs.string(), false, msg));
  conn().ExecuteRaw("update xmlcte set status = 'Transmitida'");
  ASSERT_TRUE(s->ExportarXmlPdf(codcte, xmls.string(), pdfs.string(), true, msg));
  EXPECT_EQ(msg, "");
  EXPECT_FALSE(fs::exists(xmls / fs::path(evento).filename()));
  // The PDF was exported earlier with the mark to this same path, so its absence shows that the
  // file was written again under the new status.
  EXPECT_EQ(fxtest::PdfTexto(pdf.string(), false).find("CT-e CANCELADO"), std::string::npos);
}

TEST_F(ImpressaoCTe, PdfQueFalhaNaoDeixaArquivo) {
  const std::string chave = Transmitido();
  TDMvxCte::DefinirFabricaDACTE(nullptr);  // a component with no printer cannot write the PDF
  // Built directly, since Servico writes its settings through the printer, which does not exist
  // here.
  TvxCTe s(0, false);
  const fs::path pdfs = programa.pasta() / "exp-falha";
  fs::create_directories(pdfs);
  const fs::path antigo = pdfs / (chave + "-cte.pdf");
  // A PDF left by an earlier export under the same name must also go when the new one fails, or it
  // could be taken for the current document.
  std::ofstream(antigo, std::ios::binary) << "%PDF de outra exportação";
  std::string msg;
  EXPECT_FALSE(s.ExportarXmlPdf(codcte, pdfs.string(), pdfs.string(), false, msg));
  EXPECT_EQ(msg, "Componente DACTE não associado.");
  EXPECT_FALSE(fs::exists(antigo));
}

// Adds the mail settings to the fixture. The order matters: the peer first, since its port goes
// into the settings, then Configurar, then the service, whose TLS mode is already decided once it
// is built.
class EmailCTe : public ImpressaoCTe {
 protected:
  void Configurar(int porta, bool seguro, const std::string& assunto) {
    // User and password are the pair the peers are given as "user:password". The message uses an
    // E'' literal, so the database turns the escaped \r\n into a real line break.
    conn().ExecuteRaw("update configuracaocte set emailservidor = '127.0.0.1', emailporta = " +
                      std::to_string(porta) + ", emailusuario = 'cte@fretix.test', emailsenha = 'senha-do-correio', "
                      "emailconseg = " + (seguro ? "true" : "false") + ", emailassunto = '" + assunto +
                      "', emailmensagem = E'Segue o CT-e em anexo.\\r\\nAtenciosamente'");
  }
  std::unique_ptr<TvxCTe> ServicoCorreio() {
    auto s = Servico(programa.pasta() / "nao-usado.pdf");
    // The peer's certificate comes from the test authority, so that authority has to be added for
    // verification to succeed.
    TvxCTeAcesso(*s).DM().ZORoMail1().ExtraCaBundle = fxtest::TestCert("ca.pem");
    TvxCTeAcesso(*s).DM().ZORoMail1().TimeoutMs = 20000;
    return s;
  }
  // The subject as it appears in the message: UTF-8 in Base64, because "º" is not ASCII. It
  // expects a single encoded word, which these short subjects fit: "Transportes - CT-e nº 123" is
  // 26 bytes, 36 in Base64 and 48 with the markers, under the limit of 75.
  static std::string Assunto(const std::string& t) {
    return "Subject: =?UTF-8?B?" + platform::crypto::Encoding::Base64(t) + "?=";
  }
};

TEST_F(EmailCTe, ChegaAoServidorComAssuntoCorpoEAnexos) {
  const std::string chave = Transmitido();
  struct Caso {
    bool seguro;
    std::string assunto, complemento, assuntoEsperado;
  };
  // Covers no prefix, a prefix with complement, and both made only of spaces. A blank prefix must
  // not leave a stray " - " in the subject, and a blank complement adds nothing to the body.
  const std::vector<Caso> casos = {
      {false, "", "", "CT-e nº 123"},
      {true, "Transportes", "Pedido 778", "Transportes - CT-e nº 123"},
      {true, "  ", "   ", "CT-e nº 123"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.assuntoEsperado + " / " + c.complemento);
    // A new peer for each case, so the count of one message below belongs to this case alone.
    fxtest::SmtpPeer peer(false, false, "cte@fretix.test:senha-do-correio");
    Configurar(peer.Port(), c.seguro, c.assunto);
    auto s = ServicoCorreio();
    // The mode is the same with the secure option on or off, because the peer does not listen on
    // the implicit TLS port.
    EXPECT_EQ(TvxCTeAcesso(*s).DM().ZORoMail1().Tls, platform::mail::SmtpTls::StartTls);
    std::string msg;
    ASSERT_TRUE(s->EnviarEmail(codcte, "cliente@empresa.test", c.complemento, msg)) << msg;
    EXPECT_EQ(msg, "E-mail enviado para cliente@empresa.test.");
    const auto recebidas = peer.Messages();
    ASSERT_EQ(recebidas.size(), 1u);
    const std::string& m = recebidas[0];
    EXPECT_NE(m.find(Assunto(c.assuntoEsperado)), std::string::npos) << m.substr(0, 600);
    EXPECT_NE(m.find("Segue o CT-e em anexo.\r\nAtenciosamente\r\n"), std::string::npos);
    // Compares presence with expectation, so the complement must appear when given and must be
    // missing when blank.
    EXPECT_EQ(m.find("Pedido 778") != std::string::npos, !vx::Trim(c.complemento).empty());
    EXPECT_NE(m.find("filename=\"" + chave + "-cte.xml\""), std::string::npos);
    EXPECT_NE(m.find("filename=\"" + chave + "-cte.pdf\""), std::string::npos);
    EXPECT_NE(peer.Log().find("cliente@empresa.test"), std::string::npos);
    // The password is needed to log in but must not turn up in the message; after the loop the
    // program's log is checked for it too.
    EXPECT_EQ(m.find("senha-do-correio"), std::string::npos);
  }
  // The PDF stays in the DACTE's folder.
  EXPECT_TRUE(fs::exists(pastaXml / "PDF_CTE" / (chave + "-cte.pdf")));
  EXPECT_EQ(programa.LerLog().find("senha-do-correio"), std::string::npos);
}

TEST_F(EmailCTe, CanceladaSaiComAMarcaDeCancelamento) {
  const std::string chave = Transmitido("Cancelada");
  fxtest::SmtpPeer peer(false, false, "cte@fretix.test:senha-do-correio");
  Configurar(peer.Port(), false, "");
  auto s = ServicoCorreio();
  std::string msg;
  ASSERT_TRUE(s->EnviarEmail(codcte, "cliente@empresa.test", "", msg)) << msg;
  ASSERT_EQ(peer.Messages().size(), 1u);
  const fs::path pdf = pastaXml / "PDF_CTE" / (chave + "-cte.pdf");
  // The mark is read from the PDF kept on disk, which the mail step wrote.
  EXPECT_NE(fxtest::PdfTexto(pdf.string(), false).find("CT-e CANCELADO"), std::string::npos);
}

TEST_F(EmailCTe, ServidorNaoConfiavelRecusadoSemExporASenha) {
  Transmitido();
  // Only the second argument makes this peer differ from the ones accepted earlier. The test
  // authority is still loaded, so the refusal shows that the extra trust does not extend to any
  // certificate.
  fxtest::SmtpPeer peer(false, true, "cte@fretix.test:senha-do-correio");
  Configurar(peer.Port(), true, "");
  auto s = ServicoCorreio();
  std::string msg;
  EXPECT_FALSE(s->EnviarEmail(codcte, "cliente@empresa.test", "", msg));
  EXPECT_NE(msg.find("Falha ao enviar e-mail"), std::string::npos) << msg;
  EXPECT_EQ(msg.find("senha-do-correio"), std::string::npos);
  // The connection must end before a message is handed over, not after.
  EXPECT_TRUE(peer.Messages().empty());
  EXPECT_EQ(programa.LerLog().find("senha-do-correio"), std::string::npos);
}

// "Secure connection" means implicit TLS only on its own port; elsewhere, and
// when off, the server must offer STARTTLS: never plain text.
TEST_F(EmailCTe, ConexaoSeguraPelaPorta) {
  struct Caso {
    int porta;
    bool seguro;
    platform::mail::SmtpTls tls;
  };
  // Implicit TLS needs both port 465 and the secure option: 465 with the option off, 587 with it
  // on and 25 with it off all give STARTTLS.
  for (const Caso& c : {Caso{465, true, platform::mail::SmtpTls::Implicit},
                        Caso{465, false, platform::mail::SmtpTls::StartTls},
                        Caso{587, true, platform::mail::SmtpTls::StartTls},
                        Caso{25, false, platform::mail::SmtpTls::StartTls}}) {
    Configurar(c.porta, c.seguro, "");
    // Nothing connects here; building the service is enough to read the settings and fix the mode.
    TvxCTe s(0, false);
    EXPECT_EQ(TvxCTeAcesso(s).DM().ZORoMail1().Tls, c.tls) << c.porta << " " << c.seguro;
  }
}

// The document's own mail step over implicit TLS: the XML and the DACTE under
// the key's names.
TEST_F(EmailCTe, DocumentoEnviadoPorTlsImplicito) {
  const std::string chave = Transmitido();
  fxtest::SmtpPeer peer(true);
  Configurar(peer.Port(), true, "");
  auto s = ServicoCorreio();
  TvxCTeAcesso a(*s);
  a.ConfigurarZORo("57");
  // The peer expects TLS from the first byte but is not on port 465, so the settings alone would
  // choose STARTTLS. Set after ConfigurarZORo so that nothing done there can replace it.
  a.DM().ZORoMail1().Tls = platform::mail::SmtpTls::Implicit;
  a.CarregarXmlCTe(chave);
  // Called on the loaded document and not through the service, so a failure arrives as an
  // exception and not as false with a message. CarregarXmlCTe must run first, or there is no
  // document at position 0.
  ASSERT_NO_THROW(a.Componente().Conhecimentos().Items(0).EnviarEmail("cliente@empresa.test", "Assunto",
                                                                      {"linha 1"}, true, nullptr, nullptr, nullptr,
                                                                      false));
  const auto recebidas = peer.Messages();
  ASSERT_EQ(recebidas.size(), 1u);
  EXPECT_NE(recebidas[0].find("filename=\"" + chave + "-cte.xml\""), std::string::npos);
  EXPECT_NE(recebidas[0].find("filename=\"" + chave + "-cte.pdf\""), std::string::npos);
  EXPECT_FALSE(fs::exists(pastaXml / "PDF_CTE" / (chave + "-cte.pdf"))) << "not kept when asked so";
}

}  // namespace
