/*
 * Builds and sends one SMTP message from settings read anew at each Enviar call, so an edit to the
 * ini file counts for the next mail. The only state that calls share is CaAdicional, which must be
 * set before the mail that needs it. A TPdfTemporarioBoleto must outlive the Enviar call that
 * attaches its file, because the folder goes with the object.
 */
#include "cte/management/core/TEmailBoleto.h"

#include <stdexcept>
#include <system_error>

#include "app/shell/TShell.h"
#include "app/shell/TUteis.h"
#include "platform/files/PastaTemporaria.h"
#include "platform/ini/IniFile.h"
#include "platform/mail/SmtpMail.h"

namespace cte::gestao {

std::string TEmailBoleto::CaAdicional;

void TEmailBoleto::Enviar(const std::string& para, const std::string& assunto, const std::string& anexo,
                          const std::string& mensagem, bool ssl) {
  const std::filesystem::path arquivo = app::TShell::PastaDados() / kArquivo;
  const platform::ini::IniFile ini(arquivo);
  platform::mail::SmtpMail mail;
  mail.Host = app::TUteis::Trim(ini.ReadString(kSecao, "Host"));
  // Said where it is set, since no screen of the program edits it.
  if (mail.Host.empty())
    throw std::runtime_error("Servidor de e-mail do boleto não configurado: informe-o no arquivo " + arquivo.string() +
                             ", seção [" + kSecao + "], chave Host (e Port, User, Pass).");
  mail.Port = static_cast<int>(ini.ReadInteger(kSecao, "Port", 0));
  mail.Username = ini.ReadString(kSecao, "User");
  mail.Password.Assign(ini.ReadString(kSecao, "Pass"));
  mail.From = mail.Username;
  mail.FromName = mail.Username;
  // The port decides before ssl does: 587 with ssl set still uses STARTTLS, 465 without it is
  // still implicit, and 2525 follows the flag.
  mail.Tls = mail.Port == 587 ? platform::mail::SmtpTls::StartTls
             : mail.Port == 465 || ssl ? platform::mail::SmtpTls::Implicit
                                       : platform::mail::SmtpTls::StartTls;
  mail.ExtraCaBundle = CaAdicional;
  mail.AddAddress(para);
  mail.Subject = assunto;
  mail.Body = mensagem;
  mail.AddAttachmentFile(anexo);
  mail.Send();
}

// A folder that cannot be made is told to the clerk in the program's words.
TPdfTemporarioBoleto::TPdfTemporarioBoleto() try : pasta_("fretix-boleto-"), arquivo_(pasta_.Caminho() / "boleto.pdf") {
} catch (const std::system_error& e) {
  // Members are built inside the try, so a failure of pasta_ itself is caught here.
  throw std::runtime_error("Não foi possível criar a pasta temporária do boleto: " + e.code().message());
}

}  // namespace cte::gestao
