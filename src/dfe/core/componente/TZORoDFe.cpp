#include "dfe/core/componente/TZORoDFe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "dfe/base/EZORoDFeException.h"
#include "dfe/core/componente/DescargaEmDisco.h"
#include "dfe/util/Arquivos.h"
#include "dfe/util/Texto.h"
#include "dfe/xml/XmlHtml.h"

namespace dfe {

namespace fs = std::filesystem;

TZORoDFe::TZORoDFe() = default;
TZORoDFe::~TZORoDFe() = default;

void TZORoDFe::Inicializar() {
  FPConfiguracoes = CriarConfiguracoes();
  FSSL = std::make_unique<TDFeSSL>();
  TConfiguracoes& c = *FPConfiguracoes;
  FSSL->SetURLPFX(c.Certificados().URLPFX());
  FSSL->SetArquivoPFX(c.Certificados().ArquivoPFX());
  FSSL->SetDadosPFX(c.Certificados().DadosPFX());
  FSSL->NameSpaceURI = GetNameSpaceURI();
  FSSL->SetNumeroSerie(c.Certificados().NumeroSerie());
  FSSL->SetSenha(c.Certificados().Senha().Reveal());
  FSSL->ProxyHost = c.WebServices().ProxyHost();
  FSSL->ProxyPass = c.WebServices().ProxyPass();
  FSSL->ProxyPort = c.WebServices().ProxyPort();
  FSSL->ProxyUser = c.WebServices().ProxyUser();
  FSSL->TimeOut = c.WebServices().TimeOut();
  FSSL->TimeOutPorThread = c.WebServices().TimeOutPorThread();
  FSSL->SSLType = c.WebServices().SSLType();
  FSSL->ArquivoCA = c.WebServices().ArquivoCA();
  FSSL->SetSSLCryptLib(c.Geral().SSLCryptLib());
  FSSL->SetSSLHttpLib(c.Geral().SSLHttpLib());
  FSSL->SetSSLXmlSignLib(c.Geral().SSLXmlSignLib());
  FPIniParams.Clear();
  FPIniParamsCarregado = false;
}

std::string TZORoDFe::ComPrefixoErro(const std::string& texto) {
  // Many messages already begin with the prefix; the log shows it once.
  return texto.rfind("ERRO: ", 0) == 0 ? texto : "ERRO: " + texto;
}

void TZORoDFe::FazerLog(const std::string& msg, bool& tratado) {
  tratado = false;
  if (!msg.empty() && OnGerarLog) OnGerarLog(msg, tratado);
}

void TZORoDFe::GerarException(const std::string& msg, const std::exception* e) {
  std::string texto = msg;
  if (e) texto = msg.empty() ? std::string(e->what()) : msg + "\r\n" + e->what();
  bool tratado = false;
  FazerLog(ComPrefixoErro(texto), tratado);
  // The hook only hears of the error: a step that failed never turns into
  // success because a log line was marked handled.
  throw EZORoDFeException(TextoSemConversao(texto), 0);
}

namespace {

// A descriptor closed when the scope ends.
struct Descritor {
  int fd = -1;
  ~Descritor() {
    if (fd >= 0) ::close(fd);
  }
};

// Writes the parts, one after the other, to a temporary file of the same
// folder and renames it over the target, so a failed write leaves the previous
// file whole; the flush to the disk follows on the flushing thread. The
// document keeps the mode mkstemp gives it, its owner's only: fiscal documents
// name every party and value of the office's business.
void GravarSubstituindo(const fs::path& destino, std::initializer_list<std::string_view> partes) {
  std::string modelo = (destino.parent_path() / ("." + destino.filename().string() + ".XXXXXX")).string();
  Descritor d;
  d.fd = ::mkstemp(modelo.data());
  if (d.fd < 0) throw std::runtime_error(std::string("Não foi possível criar ") + modelo + ": " + std::strerror(errno));
  const fs::path temporario = modelo;
  try {
    for (std::string_view dados : partes) {
      size_t escrito = 0;
      while (escrito < dados.size()) {
        const ssize_t n = ::write(d.fd, dados.data() + escrito, dados.size() - escrito);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error(destino.string() + ": " + std::strerror(errno));
        escrito += static_cast<size_t>(n);
      }
    }
    fs::rename(temporario, destino);
  } catch (...) {
    std::error_code ec;
    fs::remove(temporario, ec);
    throw;
  }
  TDescargaEmDisco::Instancia().Agendar(std::exchange(d.fd, -1), destino.string());
}

}  // namespace

bool TZORoDFe::Gravar(const std::string& nomeArquivo, const std::string& conteudoXML, const std::string& aPath,
                      bool conteudoEhUTF8) {
  try {
    const fs::path p(nomeArquivo);
    const std::string nome = p.filename().string();
    if (nome.empty()) throw EZORoDFeException(TextoSemConversao("Nome de arquivo não informado"));
    std::string pasta = p.parent_path().string();
    if (pasta.empty()) pasta = aPath;
    if (pasta.empty()) pasta = FPConfiguracoes->Arquivos().PathSalvar();
    pasta = IncluirBarraFinal(pasta);

    // The text goes to the file as it stands unless a step changes it: a
    // document is not copied on its way to the disk.
    std::string_view conteudo = conteudoXML;
    std::string semMarcas, convertido;
    if (conteudo.find("<-><->") != std::string_view::npos) {
      semMarcas = conteudoXML;
      for (size_t i; (i = semMarcas.find("<-><->")) != std::string::npos;) semMarcas.erase(i, 6);
      conteudo = semMarcas;
    }
    std::string_view declaracao;
    if (XmlDeclaradoUTF8(conteudo)) {
      // kept as it is
    } else if (!conteudoEhUTF8) {
      convertido = ConverterXmlParaUTF8(conteudo);
      conteudo = convertido;
    } else {
      declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    }

    fs::create_directories(pasta);
    GravarSubstituindo(fs::path(pasta) / nome, {declaracao, conteudo});
    // A flush that failed since the last save is told now: the file this
    // call wrote is in place, an earlier one may not have reached the disk.
    if (const auto falhas = TDescargaEmDisco::Instancia().RetirarFalhas(); !falhas.empty()) {
      std::string texto = "Não foi possível descarregar no disco:";
      for (const auto& f : falhas) texto += "\r\n" + f;
      throw std::runtime_error(texto);
    }
    return true;
  } catch (const EZORoDFeException& e) {
    bool tratado = false;
    FazerLog(ComPrefixoErro(e.what()), tratado);
    throw;
  } catch (const std::exception& e) {
    GerarException("Erro ao salvar.", &e);
  }
  return false;
}

void TZORoDFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const std::vector<std::string>* sMensagem, const std::vector<std::string>* sCC,
                           const std::vector<std::string>* anexos, const std::string* streamNFe,
                           const std::string& nomeArq, const std::vector<std::string>* sReplyTo,
                           const std::vector<std::string>* sBCC) {
  const std::shared_ptr<platform::mail::SmtpMail> mail = FMAIL.lock();
  if (!mail) throw EZORoDFeException(TextoSemConversao("Componente ZORoMail não associado"));
  mail->Clear();
  mail->AddAddress(sPara, "");
  mail->Subject = sAssunto;
  if (sMensagem) {
    std::string texto;
    for (const auto& l : *sMensagem) texto += l + "\r\n";
    mail->Body = texto;
    mail->AltBody = RemoverTags(texto);
  }
  mail->ClearAttachments();
  if (streamNFe) mail->AddAttachmentData(*streamNFe, nomeArq);
  if (anexos)
    for (const auto& a : *anexos) mail->AddAttachmentFile(a, "");
  if (sCC)
    for (const auto& a : *sCC) mail->AddCC(a);
  if (sBCC)
    for (const auto& a : *sBCC) mail->AddBCC(a);
  if (sReplyTo)
    for (const auto& a : *sReplyTo) mail->AddReplyTo(a);
  mail->Send();
}

}  // namespace dfe
