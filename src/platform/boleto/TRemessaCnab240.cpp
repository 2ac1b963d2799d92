/*
 * Writes a whole CNAB 240 remittance as a list of 240-character records: file header, header of
 * the single lot, segments P, Q and R for each title, lot trailer and file trailer. The rules
 * object supplies the fields that vary by bank, and the rest is placed here by position. Counters
 * and the total grow as titles are written, so the trailers must come last. An exception at any
 * title ends the run with no list returned.
 */
#include "platform/boleto/TRemessaCnab240.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/boleto/EBoletoException.h"
#include "platform/boleto/TCodigoBarrasBoleto.h"
#include "platform/boleto/TDigitos.h"
#include "platform/boleto/TRegistroCnab.h"

namespace platform::boleto {

namespace {

using R = TRegistroCnab;

// Whole days, with the time of day dropped from both ends first: 10.9 to 11.1 counts as 1.
long Dias(vx::TDate de, vx::TDate ate) { return std::lround(std::floor(ate.value) - std::floor(de.value)); }

// Days after the due date, for protest and write-off.
std::string Prazo(vx::TDate vencimento, vx::TDate data, std::size_t tamanho, const char* campo) {
  const long d = Dias(vencimento, data);
  // The due date itself is refused too, as it would give zero days.
  if (d < 1) throw EBoletoException(std::string(campo) + " deve ser posterior ao vencimento");
  return TDigitos::Zeros(std::to_string(d), tamanho, campo);
}

// Positions 1 to 17 of a segment: bank, lot, type 3, record number in the lot, segment.
R Segmento(int banco, int numeroNoLote, char segmento, const std::string& movimento) {
  R r(240);
  // Places not filled here, such as 15, stay blank.
  r.Num(1, 3, banco, "Banco").Fixo(4, "0001").Fixo(8, "3").Num(9, 13, numeroNoLote, "Registro do lote");
  r.Fixo(14, std::string(1, segmento)).Fixo(16, movimento);
  return r;
}

}  // namespace

std::string TRemessaCnab240::CodigoEspecie(const std::string& especieDoc) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> tabela{{
      {"CH", "01"}, {"DM", "02"}, {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"}, {"DR", "06"}, {"LC", "07"},
      {"NP", "12"}, {"NPR", "13"}, {"TM", "14"}, {"TS", "15"}, {"NS", "16"}, {"RC", "17"}, {"FAT", "18"},
  }};
  // Normalised first, so "dm" finds "DM"; the match is on the whole text.
  const std::string e = R::Normalizar(especieDoc);
  for (const auto& [sigla, codigo] : tabela)
    if (e == sigla) return std::string(codigo);
  // An empty or unlisted kind ends here instead of raising.
  return "99";
}

std::vector<std::string> TRemessaCnab240::Registros(const TRegrasBanco& regras, const TBanco& banco,
                                                    const TCedente& cedente, const std::vector<TTitulo>& titulos,
                                                    int numeroRemessa, vx::TDateTime geracao) {
  // Must precede the use of front() below, which is undefined on an empty list.
  if (titulos.empty()) throw EBoletoException("Remessa sem títulos");
  const int nb = regras.Numero();
  const char tipoCedente = R::TipoInscricao(cedente.CNPJCPF, "Beneficiário");
  // Both headers carry the first title's wallet; the other titles' wallets reach only their own
  // segments.
  const std::string& carteira = titulos.front().Carteira;
  const vx::TDate hoje(std::floor(geracao.value));
  const auto g = geracao.Parts();
  char hora[8];
  std::snprintf(hora, sizeof hora, "%02d%02d%02d", g.hour, g.minute, g.second);
  // A positive version set on the bank wins; zero or less falls back to the rules' default, such
  // as 83 for Banco do Brasil.
  const int versaoArquivo = banco.LayoutVersaoArquivo > 0 ? banco.LayoutVersaoArquivo : regras.Cnab240VersaoArquivo();
  const int versaoLote = banco.LayoutVersaoLote > 0 ? banco.LayoutVersaoLote : regras.Cnab240VersaoLote();
  std::vector<std::string> out;

  R h(240);
  h.Num(1, 3, nb, "Banco").Fixo(4, "0000").Fixo(8, "0");
  h.Fixo(18, std::string(1, tipoCedente)).Documento(19, 32, cedente.CNPJCPF, "CNPJ/CPF do beneficiário");
  // The agreement and the account must each be exactly 20 characters, since the next field starts
  // right after them at 53 and 73.
  h.Fixo(33, regras.Cnab240Convenio(cedente, carteira, false));
  h.Fixo(53, regras.Cnab240Conta(cedente, TLugarConta240::HeaderArquivo));
  h.Alfa(73, 102, cedente.Nome).Alfa(103, 132, regras.NomeRemessa());
  h.Fixo(143, "1").Data8(144, hoje).Fixo(152, hora).Num(158, 163, numeroRemessa, "Número da remessa");
  h.Num(164, 166, versaoArquivo, "Versão do leiaute do arquivo").Fixo(167, "00000");
  out.push_back(h.Texto());

  R l(240);
  l.Num(1, 3, nb, "Banco").Fixo(4, "0001").Fixo(8, "1").Fixo(9, "R").Fixo(10, "01");
  l.Num(14, 16, versaoLote, "Versão do leiaute do lote");
  // The document has 15 places here against 14 in the file header, so the fields after it sit one
  // place further on.
  l.Fixo(18, std::string(1, tipoCedente)).Documento(19, 33, cedente.CNPJCPF, "CNPJ/CPF do beneficiário");
  l.Fixo(34, regras.Cnab240Convenio(cedente, carteira, true));
  l.Fixo(54, regras.Cnab240Conta(cedente, TLugarConta240::HeaderLote));
  l.Alfa(74, 103, cedente.Nome);
  l.Num(184, 191, numeroRemessa, "Número da remessa").Data8(192, hoje).Fixo(200, "00000000");
  out.push_back(l.Texto());

  // Runs on across titles, three records each. The field has five places, so 33333 titles reach
  // 99999 and one more would be refused.
  int noLote = 0;
  // Summed in whole cents, so the trailer equals the sum of the values written in the segments.
  std::int64_t total = 0;
  for (const TTitulo& t : titulos) {
    const std::string mov = CodigoOcorrencia(t.OcorrenciaOriginal, TLayoutRemessa::c240);
    const std::int64_t valor = TCodigoBarrasBoleto::Centavos(t.ValorDocumento);
    total += valor;

    R p = Segmento(nb, ++noLote, 'P', mov);
    p.Fixo(18, regras.Cnab240Conta(cedente, TLugarConta240::SegmentoP));
    p.Fixo(38, regras.Cnab240NossoNumero(t, cedente));
    p.Fixo(58, std::string(1, regras.Cnab240Carteira(t))).Fixo(59, regras.Cnab240Emissao());
    p.Alfa(63, 77, t.NumeroDocumento);
    // Data8 would write zeros for a missing date without complaint, and the default dates and the
    // protest and write-off terms below count from this one.
    if (t.Vencimento.IsZero()) throw EBoletoException("Título " + t.NumeroDocumento + " sem data de vencimento");
    p.Data8(78, t.Vencimento).Num(86, 100, valor, "Valor do título").Fixo(101, "000000");
    p.Fixo(107, CodigoEspecie(t.EspecieDoc)).Alfa(109, 109, t.Aceite == "S" || t.Aceite == "A" ? "A" : "N");
    p.Data8(110, t.DataDocumento);
    if (t.ValorMoraJuros > 0) {
      // Without a date of its own, interest starts the day after the due date.
      const vx::TDate data = t.DataMoraJuros.IsZero() ? vx::TDate(t.Vencimento.value + 1) : t.DataMoraJuros;
      p.Fixo(118, "1").Data8(119, data).Num(127, 141, TCodigoBarrasBoleto::Centavos(t.ValorMoraJuros), "Juros");
    } else {
      // No interest still needs its code, with date and amount as zeros.
      p.Fixo(118, "3").Data8(119, {}).Num(127, 141, 0, "Juros");
    }
    if (t.ValorDesconto > 0) {
      // Unlike interest, a discount without a date runs to the due date itself.
      const vx::TDate data = t.DataDesconto.IsZero() ? t.Vencimento : t.DataDesconto;
      p.Fixo(142, "1").Data8(143, data).Num(151, 165, TCodigoBarrasBoleto::Centavos(t.ValorDesconto), "Desconto");
    } else {
      p.Fixo(142, "0").Data8(143, {}).Num(151, 165, 0, "Desconto");
    }
    p.Num(166, 180, 0, "IOF").Num(181, 195, TCodigoBarrasBoleto::Centavos(t.ValorAbatimento), "Abatimento");
    p.Alfa(196, 220, t.NumeroDocumento);
    // One place of code and two of days: five days after the due date gives 105, and no protest
    // fills the same three places with 300.
    if (!t.DataProtesto.IsZero())
      p.Fixo(221, "1").Fixo(222, Prazo(t.Vencimento, t.DataProtesto, 2, "Data de protesto"));
    else
      p.Fixo(221, "300");
    // Same scheme with three places of days, so 60 days gives 1060.
    if (!t.DataBaixa.IsZero())
      p.Fixo(224, "1").Fixo(225, Prazo(t.Vencimento, t.DataBaixa, 3, "Data de baixa"));
    else
      p.Fixo(224, "2000");
    p.Fixo(228, "09").Fixo(230, "0000000000");
    out.push_back(p.Texto());

    const TSacado& s = t.Sacado;
    R q = Segmento(nb, ++noLote, 'Q', mov);
    // Raises for a payer whose document is neither a CPF nor a CNPJ; the name in the message tells
    // which payer to look up.
    q.Fixo(18, std::string(1, R::TipoInscricao(s.CNPJCPF, "Pagador " + s.NomeSacado)));
    q.Documento(19, 33, s.CNPJCPF, "CNPJ/CPF do pagador");
    q.Alfa(34, 73, s.NomeSacado).Alfa(74, 113, s.Endereco()).Alfa(114, 128, s.Bairro);
    // The hyphen is removed before the field is filled as a number: 01310-100 goes in as 01310100.
    q.Num(129, 136, TDigitos::SomenteDigitos(s.CEP), "CEP do pagador");
    q.Alfa(137, 151, s.Cidade).Alfa(152, 153, s.UF);
    q.Fixo(154, "0").Fixo(155, std::string(15, '0')).Fixo(210, "000");
    out.push_back(q.Texto());

    R r = Segmento(nb, ++noLote, 'R', mov);
    r.Fixo(18, std::string(48, '0'));  // second and third discounts: none
    if (t.PercentualMulta > 0) {
      const vx::TDate data = t.DataMulta.IsZero() ? vx::TDate(t.Vencimento.value + 1) : t.DataMulta;
      // The fine is a percentage, and Centavos serves to give it two implied decimals: 2% is
      // written as 200.
      r.Fixo(66, "2").Data8(67, data).Num(75, 89, TCodigoBarrasBoleto::Centavos(t.PercentualMulta), "Multa");
    } else {
      r.Fixo(66, "0").Data8(67, {}).Num(75, 89, 0, "Multa");
    }
    // The first two messages go in, cut to 40 characters each; later ones are not written, and a
    // missing one leaves blanks.
    r.Alfa(100, 139, t.Mensagem.size() > 0 ? t.Mensagem[0] : "");
    r.Alfa(140, 179, t.Mensagem.size() > 1 ? t.Mensagem[1] : "");
    r.Fixo(200, std::string(31, '0'));  // payer's occurrence and debit account: none
    out.push_back(r.Texto());
  }

  R tl(240);
  tl.Num(1, 3, nb, "Banco").Fixo(4, "0001").Fixo(8, "5");
  // The 2 adds the lot's header and this trailer: one title gives 3 + 2 = 5.
  tl.Num(18, 23, noLote + 2, "Registros do lote").Num(24, 29, static_cast<std::int64_t>(titulos.size()), "Títulos");
  tl.Num(30, 46, total, "Valor total").Fixo(47, std::string(69, '0'));
  out.push_back(tl.Texto());

  R ta(240);
  ta.Num(1, 3, nb, "Banco").Fixo(4, "9999").Fixo(8, "9");
  // Counts the records already in the list plus this one, so it must be read after the lot trailer
  // is added and before this record is. One title gives 6 + 1 = 7.
  ta.Fixo(18, "000001").Num(24, 29, static_cast<std::int64_t>(out.size()) + 1, "Registros do arquivo");
  ta.Fixo(30, "000000");
  out.push_back(ta.Texto());
  return out;
}

}  // namespace platform::boleto
