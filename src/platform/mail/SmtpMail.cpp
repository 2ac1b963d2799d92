/*
 * Collects one message and sends it through libcurl in a single blocking call. The Add methods
 * only fill lists; Send checks the settings, then builds the envelope, the header lines and the
 * MIME tree on a new handle and runs the transfer. A failed transfer goes through Motivo, which
 * turns libcurl's code, OpenSSL's verdict and the server's reply into the text of a MailError.
 * Send leaves the message in place, so Clear must come before composing the next one. The lists,
 * the tree and the bundle path handed to libcurl must outlive the transfer.
 */
#include "platform/mail/SmtpMail.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/files/ArquivoAutoridades.h"

namespace platform::mail {

namespace {

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MimeDeleter {
  void operator()(curl_mime* m) const { curl_mime_free(m); }
};

// A header value may not carry a line break: it would start a header of the
// caller's choosing.
std::string SemQuebra(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

// The loop variable is unsigned because, where char is signed, bytes from 0x80 up would be
// negative and pass as ASCII.
bool SoAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// Turns each 3 bytes into 4 characters of 6 bits: "Man" gives "TWFu". A tail of one or two bytes
// is filled with zero bits and padded, so "M" gives "TQ==" and "Ma" gives "TWE=".
std::string Base64(const std::string& s) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for texts shorter than two bytes.
  for (; i + 2 < s.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(s[i]) << 16) | (static_cast<unsigned char>(s[i + 1]) << 8) |
                       static_cast<unsigned char>(s[i + 2]);
    out += t[(v >> 18) & 63];
    out += t[(v >> 12) & 63];
    out += t[(v >> 6) & 63];
    out += t[v & 63];
  }
  if (i < s.size()) {
    unsigned v = static_cast<unsigned char>(s[i]) << 16;
    if (i + 1 < s.size()) v |= static_cast<unsigned char>(s[i + 1]) << 8;
    out += t[(v >> 18) & 63];
    out += t[(v >> 12) & 63];
    out += i + 1 < s.size() ? t[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// RFC 2047 encoded word for texts that are not plain ASCII.
std::string Palavra(const std::string& s) {
  // Breaks are removed before encoding, since Base64 would carry them through to the decoded text.
  // The bytes are labelled UTF-8 without conversion, so callers must pass UTF-8: "é" becomes
  // "=?UTF-8?B?w6k=?=".
  const std::string t = SemQuebra(s);
  return SoAscii(t) ? t : "=?UTF-8?B?" + Base64(t) + "?=";
}

std::string Endereco(const SmtpMail::Address& a) {
  const std::string addr = "<" + SemQuebra(a.address) + ">";
  return a.name.empty() ? addr : "\"" + Palavra(a.name) + "\" " + addr;
}

// An empty list gives an empty text; Send leaves out the header in that case.
std::string Lista(const std::vector<SmtpMail::Address>& v) {
  std::string s;
  for (const auto& a : v) s += (s.empty() ? "" : ", ") + Endereco(a);
  return s;
}

// Why the server's certificate was refused, from OpenSSL's verdict.
std::string MotivoCertificado(long verificacao) {
  switch (verificacao) {
    case X509_V_ERR_CERT_HAS_EXPIRED: return "o certificado do servidor está vencido";
    case X509_V_ERR_CERT_NOT_YET_VALID: return "o certificado do servidor ainda não é válido";
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN: return "o certificado do servidor é autoassinado e não é confiável";
    case X509_V_ERR_HOSTNAME_MISMATCH: return "o certificado do servidor não pertence a esse nome de servidor";
    case X509_V_ERR_CERT_REVOKED: return "o certificado do servidor foi revogado";
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
      return "o certificado do servidor foi emitido por uma autoridade que este computador não reconhece";
    default: return "o certificado do servidor não pôde ser verificado";
  }
}

// libcurl's failure in the user's words; its English text is no message for a clerk.
std::string Motivo(CURLcode rc, long verificacao, long respostaServidor) {
  // The libcurl code decides first. Only codes without a text of their own reach the server's
  // reply, where 550 gives "(código 550)"; below 400 the libcurl number is shown instead.
  switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST: return "o nome do servidor não foi encontrado";
    case CURLE_COULDNT_RESOLVE_PROXY: return "o nome do proxy não foi encontrado";
    case CURLE_COULDNT_CONNECT: return "a conexão foi recusada ou o servidor não está acessível";
    case CURLE_OPERATION_TIMEDOUT: return "o servidor não respondeu a tempo";
    case CURLE_PEER_FAILED_VERIFICATION: return MotivoCertificado(verificacao);
    case CURLE_SSL_CONNECT_ERROR: return "a conexão segura (TLS) não pôde ser estabelecida";
    case CURLE_USE_SSL_FAILED: return "o servidor não oferece conexão segura (STARTTLS)";
    case CURLE_SSL_CACERT_BADFILE: return "o arquivo de autoridades certificadoras não pôde ser lido";
    case CURLE_LOGIN_DENIED: return "o servidor recusou o usuário ou a senha";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: return "a conexão foi interrompida pelo servidor";
    case CURLE_WEIRD_SERVER_REPLY: return "o servidor respondeu de forma inesperada (não é um servidor SMTP?)";
    case CURLE_UNSUPPORTED_PROTOCOL: return "protocolo não suportado";
    case CURLE_OUT_OF_MEMORY: return "memória insuficiente";
    default: break;
  }
  if (respostaServidor >= 400) return "o servidor recusou a mensagem (código " + std::to_string(respostaServidor) + ")";
  return "erro de comunicação (código " + std::to_string(static_cast<int>(rc)) + ")";
}

// libcurl calls this while preparing the TLS context. Adding to the context's store keeps the
// system authorities, where replacing the store would lose them. An error code returned here ends
// the transfer and comes back from curl_easy_perform, so Motivo can explain it.
CURLcode OnSslCtx(CURL*, void* sslctx, void* user) {
  const auto* bundle = static_cast<const std::string*>(user);
  if (!bundle->empty() &&
      X509_STORE_load_file(SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslctx)), bundle->c_str()) != 1)
    return CURLE_SSL_CACERT_BADFILE;
  return CURLE_OK;
}

}  // namespace

// Server settings stay as they are, so one object can send several messages through the same
// server.
void SmtpMail::Clear() {
  to_.clear();
  cc_.clear();
  bcc_.clear();
  replyTo_.clear();
  attachments_.clear();
  Subject.clear();
  Body.clear();
  AltBody.clear();
}

void SmtpMail::AddAddress(const std::string& a, const std::string& n) { to_.push_back({a, n}); }
void SmtpMail::AddCC(const std::string& a, const std::string& n) { cc_.push_back({a, n}); }
void SmtpMail::AddBCC(const std::string& a, const std::string& n) { bcc_.push_back({a, n}); }
void SmtpMail::AddReplyTo(const std::string& a, const std::string& n) { replyTo_.push_back({a, n}); }
void SmtpMail::AddAttachmentData(const std::string& data, const std::string& name) {
  // An empty path marks an attachment held in memory; Send chooses its source by that.
  attachments_.push_back({name, data, ""});
}
void SmtpMail::AddAttachmentFile(const std::string& path, const std::string&) {
  if (!std::filesystem::is_regular_file(path)) throw MailError("Arquivo de anexo não encontrado: " + path);
  // Only the path is kept: the content is read during Send, so the file must still be there then.
  attachments_.push_back({std::filesystem::path(path).filename().string(), "", path});
}

void SmtpMail::Send() {
  static std::once_flag once;
  // Runs the process-wide setup once, even when several threads make their first Send together.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (Host.empty()) throw MailError("Servidor de e-mail (SMTP) não informado");
  // Hidden copies alone are enough to send.
  if (to_.empty() && cc_.empty() && bcc_.empty()) throw MailError("Nenhum destinatário informado");

  // The extra authorities decide whom the mail server must prove to be
  // (platform/files/ArquivoAutoridades).
  const platform::files::ArquivoAutoridades autoridades(ExtraCaBundle);
  if (!autoridades.Aceito()) throw MailError(autoridades.Recusa());
  // OnSslCtx receives the address of this string, so it is a named local declared before the
  // handle and destroyed after it.
  std::string caBundle = autoridades.Caminho();

  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) throw MailError("Falha ao enviar e-mail: a biblioteca de comunicação não pôde ser iniciada");
  CURL* c = curl.get();
  char errbuf[CURL_ERROR_SIZE] = {0};

  const std::string url =
      std::string(Tls == SmtpTls::Implicit ? "smtps://" : "smtp://") + Host + ":" + std::to_string(Port);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // TLS is required in both forms and the server's certificate is verified.
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 demands that the certificate carry the name in Host.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2);
  // With caching off, the store that OnSslCtx extends is not kept for later connections.
  curl_easy_setopt(c, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, &OnSslCtx);
  curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &caBundle);
  if (TimeoutMs > 0) {
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(TimeoutMs));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Together with the limit of 1 byte per second this ends a stalled transfer, not a slow one.
    // Seconds are rounded up: 1500 ms gives 2, and 1 ms gives 1, where rounding down would give 0
    // and turn the check off.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>((TimeoutMs + 999) / 1000));
  }
  if (!Username.empty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, Username.c_str());
    // libcurl copies string options, so the revealed text need not outlive this call.
    curl_easy_setopt(c, CURLOPT_PASSWORD, Password.Reveal().c_str());
  }
  const std::string from = "<" + SemQuebra(From) + ">";
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());

  std::unique_ptr<curl_slist, ListDeleter> rcpt;
  auto add = [](std::unique_ptr<curl_slist, ListDeleter>& l, const std::string& s) {
    // On failure the append returns null and the old list still has its owner. On success it
    // returns the head, usually the same pointer, so ownership is released first; otherwise reset
    // would free the list just extended.
    curl_slist* n = curl_slist_append(l.get(), s.c_str());
    if (!n) throw MailError("sem memória");
    (void)l.release();
    l.reset(n);
  };
  // All three kinds go into the envelope, while the header lines below name only To and Cc, which
  // keeps the Bcc recipients hidden.
  for (const auto* v : {&to_, &cc_, &bcc_})
    for (const auto& a : *v) add(rcpt, "<" + SemQuebra(a.address) + ">");
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());

  std::unique_ptr<curl_slist, ListDeleter> headers;
  add(headers, "From: " + Endereco({From, FromName}));
  if (!to_.empty()) add(headers, "To: " + Lista(to_));
  if (!cc_.empty()) add(headers, "Cc: " + Lista(cc_));
  if (!replyTo_.empty()) add(headers, "Reply-To: " + Lista(replyTo_));
  add(headers, "Subject: " + Palavra(Subject));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  // The handle only borrows the tree. Being declared after it, the tree is freed first.
  std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(c));
  // A single "<" anywhere marks the body as HTML; the two-part form needs that and an AltBody.
  const bool html = Body.find('<') != std::string::npos;
  if (!AltBody.empty() && html) {
    // multipart/alternative: the plain text first, the HTML last.
    curl_mime* alt = curl_mime_init(c);
    // Mail programs show the last alternative they can handle, so the HTML must come second.
    curl_mimepart* p = curl_mime_addpart(alt);
    curl_mime_data(p, AltBody.data(), AltBody.size());
    curl_mime_type(p, "text/plain; charset=utf-8");
    // Keeps lines short and accented text within 7 bits for servers that accept no more.
    curl_mime_encoder(p, "quoted-printable");
    p = curl_mime_addpart(alt);
    curl_mime_data(p, Body.data(), Body.size());
    curl_mime_type(p, "text/html; charset=utf-8");
    curl_mime_encoder(p, "quoted-printable");
    curl_mimepart* part = curl_mime_addpart(mime.get());
    curl_mime_subparts(part, alt);  // the part owns alt from here
    curl_mime_type(part, "multipart/alternative");
  } else {
    curl_mimepart* p = curl_mime_addpart(mime.get());
    curl_mime_data(p, Body.data(), Body.size());
    curl_mime_type(p, html ? "text/html; charset=utf-8" : "text/plain; charset=utf-8");
    curl_mime_encoder(p, "quoted-printable");
  }
  for (const auto& a : attachments_) {
    curl_mimepart* p = curl_mime_addpart(mime.get());
    if (a.path.empty()) {
      curl_mime_data(p, a.data.data(), a.data.size());
    } else if (curl_mime_filedata(p, a.path.c_str()) != CURLE_OK) {
      throw MailError("Arquivo de anexo não pode ser lido: " + a.path);
    }
    // Set after the source, because curl_mime_filedata also sets a file name of its own.
    curl_mime_filename(p, SemQuebra(a.name).c_str());
    curl_mime_type(p, "application/octet-stream");
    curl_mime_encoder(p, "base64");
  }
  curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

  const CURLcode rc = curl_easy_perform(c);
  if (rc != CURLE_OK) {
    long verificacao = 0, resposta = 0;
    // Both details live in the handle and must be read before it is cleaned up.
    curl_easy_getinfo(c, CURLINFO_SSL_VERIFYRESULT, &verificacao);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &resposta);
    throw MailError("Falha ao enviar e-mail pelo servidor " + Host + ":" + std::to_string(Port) + ": " +
                    Motivo(rc, verificacao, resposta) + ".");
  }
}

}  // namespace platform::mail
