#pragma once
// The second half of an office's first day: what follows the first CT-e's
// authorisation, driven through the program's windows from the main window.
// Each step saves a PNG per window and checks what the clerk sees and what the
// database and the data folder then hold.
//
// What the steps take from the day: the main window shown and logged in, the
// first CT-e authorised with its receivable instalments ("A Pagar") and its
// taker with an e-mail, the program's alert windows (TAlertaJanelas), the
// day's clerk at the windows (Balcao, the first half's own), and an SMTP peer
// with implicit TLS and the login kUsuarioSmtp:kSenhaSmtp (the boleto e-mail
// always travels under TLS, trusting the test CA).
#include <string>

#include "ContextoDia.h"

namespace e2e {

inline constexpr const char* kUsuarioSmtp = "boleto@fretix.test";
inline constexpr const char* kSenhaSmtp = "senha-boleto";
// The bank the boleto is issued by: Bradesco, remittance in 400 columns.
inline constexpr const char* kNomeBanco = "Bradesco";

// Configurações > Financeiro > Plano de Contas: a new account whose bank is
// registered through the bank search's "Novo"; then Configurações > Gerais >
// Parâmetros do Sistema, tab "Boleto": the payee and the boleto's settings.
void CadastrarBancoDoBoleto(ContextoDia& dia);
// The CT-e list ("CT-e"), pop-up menu Boleto > Gerar Boleto on the first
// CT-e: bank and payer, dates, no second receivable (the CT-e has its
// instalments); the preview saved as a PDF in the data folder.
void GerarBoletoDoCTe(ContextoDia& dia);
// Boleto > Gerar Remessa: the remittance file under the data folder.
void GerarRemessaDoBoleto(ContextoDia& dia);
// Boleto > Lista de Boletos, "E-mail": the boleto's PDF to the taker.
void EnviarBoletoPorEmail(ContextoDia& dia);
// The receivable and cash-book rows of the first CT-e after its boleto.
void ConferirFinanceiroDoCTe(ContextoDia& dia);
// Configurações > Gerar PDF por Participante for the taker, its spreadsheet
// opened again by the program's own reader.
void ExportarCTeDoTomador(ContextoDia& dia);
// The main window's "Backup": the dump in the data folder's BACKUP folder.
void FazerCopiaDeSeguranca(ContextoDia& dia);
// "Sair": the main window closes, the program's connection ends and no window
// of it is left open.
void SairDoPrograma(ContextoDia& dia);

// All of the above, in the day's order.
void SegundaMetadeDoDia(ContextoDia& dia);

}  // namespace e2e
