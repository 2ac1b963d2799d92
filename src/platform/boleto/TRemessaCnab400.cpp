/*
 * Builds the 400-character records of a remittance in memory: one header, one detail for each
 * title in list order, one trailer. Each record is filled field by field through TRegistroCnab and
 * turned into text once complete. The bank's rules supply the bank number, its name and each
 * title's number with its digit, while the assignor and the title supply the rest. One counter
 * runs through all the records, so they must be built in the order they are returned. A refused
 * title raises an exception, and no partial list comes back.
 */
#include "platform/boleto/TRemessaCnab400.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/boleto/EBoletoException.h"
#include "platform/boleto/TCodigoBarrasBoleto.h"
#include "platform/boleto/TDigitos.h"
#include "platform/boleto/TRegistroCnab.h"

namespace platform::boleto {

namespace {

using R = TRegistroCnab;

// An instruction code of the settings: two digits, or none.
std::string Instrucao(const std::string& texto) {
  // The filtered digits must equal the text itself, so "05" passes, while "5", "005" and "A05" all
  // become "00" instead of stopping the remittance.
  const std::string d = TDigitos::SomenteDigitos(texto);
  return d.size() == 2 && d == texto ? d : "00";
}

}  // namespace

std::string TRemessaCnab400::CodigoEspecie(const std::string& especieDoc) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> tabela{{
      {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"RC", "05"}, {"REC", "05"}, {"LC", "10"}, {"DS", "12"},
  }};
  // The kind is normalised before the exact comparison, since the table holds capitals without
  // accents. "RC" and "REC" share code 05.
  const std::string e = R::Normalizar(especieDoc);
  for (const auto& [sigla, codigo] : tabela)
    if (e == sigla) return std::string(codigo);
  return "99";
}

std::vector<std::string> TRemessaCnab400::Registros(const TRegrasBanco& regras, const TCedente& cedente,
                                                    const std::vector<TTitulo>& titulos, int numeroRemessa,
                                                    vx::TDateTime geracao) {
  if (titulos.empty()) throw EBoletoException("Remessa sem títulos");
  // The whole part of the day count is the date: 45000.75, six in the evening, becomes 45000.
  const vx::TDate hoje(std::floor(geracao.value));
  std::vector<std::string> out;
  // Incremented just before each use: with three titles the header takes 1, the details 2 to 4 and
  // the trailer 5.
  int seq = 0;

  R h(400);
  h.Fixo(1, "01REMESSA01").Alfa(12, 26, "COBRANCA").Num(27, 46, cedente.CodigoNoBanco(), "Código da empresa");
  h.Alfa(47, 76, cedente.Nome).Num(77, 79, regras.Numero(), "Banco").Alfa(80, 94, regras.NomeRemessa());
  h.Data6(95, hoje).Fixo(109, "MX").Num(111, 117, numeroRemessa, "Número da remessa");
  h.Num(395, 400, ++seq, "Sequência");
  out.push_back(h.Texto());

  for (const TTitulo& t : titulos) {
    const TNossoNumero nn = regras.NossoNumero(t, cedente);
    const TSacado& s = t.Sacado;
    R d(400);
    d.Fixo(1, "1").Fixo(2, std::string(19, '0'));  // automatic debit account: none
    d.Fixo(21, "0").Num(22, 24, t.Carteira, "Carteira").Num(25, 29, cedente.Agencia, "Agência");
    d.Num(30, 36, cedente.Conta, "Conta").Alfa(37, 37, cedente.ContaDigito);
    d.Alfa(38, 62, t.NumeroDocumento).Fixo(63, "000");
    // The percentage is written in hundredths, so 2.5 goes out as 250 in four positions. Without a
    // fine, five zeros cover the same positions, 66 to 70.
    if (t.PercentualMulta > 0)
      d.Fixo(66, "2").Num(67, 70, TCodigoBarrasBoleto::Centavos(t.PercentualMulta), "Multa");
    else
      d.Fixo(66, "00000");
    // Fixo is given a start and no end, so the number has to be 11 characters long to reach from
    // 71 to its digit at 82.
    d.Fixo(71, nn.numero).Fixo(82, nn.digito).Fixo(83, "0000000000").Fixo(93, "2N");
    d.Fixo(106, "2").Fixo(109, CodigoOcorrencia(t.OcorrenciaOriginal, TLayoutRemessa::c400)).Alfa(111, 120, t.NumeroDocumento);
    // Checked here because Data6 also takes an empty date, as the no-discount case below does, and
    // would not stop a title without a due date.
    if (t.Vencimento.IsZero()) throw EBoletoException("Título " + t.NumeroDocumento + " sem data de vencimento");
    d.Data6(121, t.Vencimento).Num(127, 139, TCodigoBarrasBoleto::Centavos(t.ValorDocumento), "Valor do título");
    d.Fixo(140, "00000000").Fixo(148, CodigoEspecie(t.EspecieDoc)).Fixo(150, "N").Data6(151, t.DataDocumento);
    d.Fixo(157, Instrucao(t.Instrucao1)).Fixo(159, Instrucao(t.Instrucao2));
    d.Num(161, 173, TCodigoBarrasBoleto::Centavos(t.ValorMoraJuros), "Juros");
    // A discount without its own date runs until the due date, which is also what the printed
    // instructions say.
    if (t.ValorDesconto > 0)
      d.Data6(174, t.DataDesconto.IsZero() ? t.Vencimento : t.DataDesconto)
          .Num(180, 192, TCodigoBarrasBoleto::Centavos(t.ValorDesconto), "Desconto");
    else
      d.Data6(174, {}).Num(180, 192, 0, "Desconto");
    d.Num(193, 205, 0, "IOF").Num(206, 218, TCodigoBarrasBoleto::Centavos(t.ValorAbatimento), "Abatimento");
    d.Fixo(219, R::TipoInscricao(s.CNPJCPF, "Pagador " + s.NomeSacado) == '1' ? "01" : "02");
    d.Documento(221, 234, s.CNPJCPF, "CNPJ/CPF do pagador");
    const std::string endereco = s.Bairro.empty() ? s.Endereco() : s.Endereco() + " " + s.Bairro;
    d.Alfa(235, 274, s.NomeSacado).Alfa(275, 314, endereco);
    d.Num(327, 334, TDigitos::SomenteDigitos(s.CEP), "CEP do pagador");
    // One message fits the record, so the first goes out and any others are left to the printed
    // slip.
    d.Alfa(335, 394, t.Mensagem.empty() ? "" : t.Mensagem.front());
    d.Num(395, 400, ++seq, "Sequência");
    out.push_back(d.Texto());
  }

  R tr(400);
  tr.Fixo(1, "9").Num(395, 400, ++seq, "Sequência");
  out.push_back(tr.Texto());
  return out;
}

}  // namespace platform::boleto
