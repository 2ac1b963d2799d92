/*
 * Builds one message from the caller's strings and tries to send it at most twice. EnviarEmail
 * fills a TMensagemEmail, refuses a port that is no number, then passes the message to Transporte
 * with the attempt from Primeira and, if that throws, with the one from Retentativa. Transporte
 * and CaExtra are static and shared by all calls, so a replacement has to be in place before
 * sending.
 */
#include "app/contato/TEmailContato.h"

#include <algorithm>
#include <filesystem>

#include "app/shell/TShell.h"
#include "app/shell/TUteis.h"
#include "platform/mail/SmtpMail.h"
#include "platform/types/InteiroTexto.h"

namespace app {

namespace {

// The port as the settings write it, whole or not at all ("2525x" is no port
// 2525); 0 for a blank one, -1 for one that is no port.
int NumeroPorta(const std::string& porta) {
  if (porta.empty()) return 0;
  const auto n = vx::InteiroTexto::Ler(porta);
  // The range is tested before the cast to int. A typed "0" gives -1 and is refused by
  // EnviarEmail, while a blank port gives 0 and passes.
  return n && *n > 0 && *n < 65536 ? static_cast<int>(*n) : -1;
}

void EnviarPelaPlataforma(const TTentativaEmail& t, const TMensagemEmail& m) {
  platform::mail::SmtpMail mail;
  mail.Host = t.host;
  mail.Port = t.porta;
  mail.Tls = t.sslImplicito ? platform::mail::SmtpTls::Implicit : platform::mail::SmtpTls::StartTls;
  mail.Username = m.remetente;
  mail.Password.Assign(m.senha);
  mail.From = m.remetente;
  mail.FromName = TEmailContato::kNomeRemetente;
  mail.ExtraCaBundle = m.ca;
  for (const auto& d : m.para) mail.AddAddress(d);
  for (const auto& d : m.copias) mail.AddCC(d);
  mail.Subject = m.assunto;
  mail.Body = m.corpo;
  for (const auto& a : m.anexos) mail.AddAttachmentFile(a);
  mail.Send();
}

}  // namespace

std::function<void(const TTentativaEmail&, const TMensagemEmail&)> TEmailContato::Transporte = EnviarPelaPlataforma;
std::string TEmailContato::CaExtra;

TTentativaEmail TEmailContato::Primeira(const std::string& host, const std::string& porta, bool ssl) {
  const std::string p = TUteis::Trim(porta);
  // The two known ports fix the TLS kind and ignore ssl: "465" with ssl false still means implicit
  // TLS.
  if (p == "587") return {host, 587, false};
  if (p == "465") return {host, 465, true};
  return {host, std::max(0, NumeroPorta(p)), ssl};
}

TTentativaEmail TEmailContato::Retentativa(const std::string& host, const std::string& porta) {
  // Only 587 moves to 465; 465 and a port such as 2525 both retry on 587 with STARTTLS.
  if (TUteis::Trim(porta) != "587") return {host, 587, false};
  return {host, 465, true};
}

bool TEmailContato::EnviarEmail(const std::string& destinatario1, const std::string& destinatario2,
                                const std::string& destinatario3, const std::string& destinatario4,
                                const std::string& assunto, const std::string& anexo, const std::string& anexo2,
                                const std::string& mensagem, const std::string& host, const std::string& porta,
                                const std::string& emitente, const std::string& senha, bool ssl) {
  TMensagemEmail m;
  m.remetente = emitente;
  m.senha = senha;
  m.assunto = assunto;
  m.corpo = mensagem;
  m.ca = CaExtra;
  if (!TUteis::Trim(destinatario1).empty()) m.para.push_back(TUteis::Trim(destinatario1));
  for (const auto* d : {&destinatario2, &destinatario3, &destinatario4})
    if (!TUteis::Trim(*d).empty()) m.copias.push_back(TUteis::Trim(*d));
  std::error_code ec;
  // With ec, is_regular_file answers false instead of throwing, so an attachment that cannot be
  // examined is left out and the message still goes.
  for (const auto* a : {&anexo, &anexo2})
    if (!TUteis::Trim(*a).empty() && std::filesystem::is_regular_file(*a, ec)) m.anexos.push_back(*a);
  if (NumeroPorta(TUteis::Trim(porta)) < 0) {
    // Refused before any connection: no other port stands in for the one typed.
    (void)TShell::Alerta().Alerta("Erro ao enviar E-Mail:\r\nPorta do servidor de e-mail inválida: \"" +
                                      TUteis::Trim(porta) + "\" (um número de 1 a 65535).",
                                  TTipoAlerta::TAPressioneESC);
    return false;
  }
  std::string erro;
  // Any std::exception leads to the second attempt, whatever its cause. Its text overwrites erro,
  // so the alert gives the reason of the retry, not of the first failure.
  for (const auto& tentativa : {Primeira(host, porta, ssl), Retentativa(host, porta)}) {
    try {
      Transporte(tentativa, m);
      return true;
    } catch (const std::exception& e) {
      erro = e.what();
    }
  }
  (void)TShell::Alerta().Alerta("Erro ao enviar E-Mail:\r\n" + erro, TTipoAlerta::TAPressioneESC);
  return false;
}

}  // namespace app
