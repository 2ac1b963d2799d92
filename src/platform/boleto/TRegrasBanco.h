#pragma once
// What changes from bank to bank: the "nosso número" with its check digit, the free
// field of the barcode, the agency/code box of the print, and the bank's own fields
// of its remittance layout. One subclass per bank with a layout here; Para picks it by
// the bank's kind.
#include <memory>
#include <string>

#include "platform/boleto/TBanco.h"
#include "platform/boleto/TCedente.h"
#include "platform/boleto/TTitulo.h"

namespace platform::boleto {

struct TNossoNumero {
  std::string numero;  // as the bank knows the title, without the check digit
  std::string digito;  // empty where the bank's number has none
};

// Where the agency and account go in a CNAB 240 record.
enum class TLugarConta240 { HeaderArquivo, HeaderLote, SegmentoP };

class TRegrasBanco {
 public:
  virtual ~TRegrasBanco() = default;

  // The rules of the bank's kind. Raises EBoletoException "Banco <número> sem leiaute
  // de boleto/remessa disponível." for a kind without them.
  [[nodiscard]] static std::unique_ptr<TRegrasBanco> Para(const TBanco& banco);
  [[nodiscard]] static std::string MensagemSemLeiaute(int numeroBanco);

  [[nodiscard]] virtual int Numero() const = 0;
  [[nodiscard]] virtual int Digito() const = 0;
  // The name written in the remittance headers.
  [[nodiscard]] virtual std::string NomeRemessa() const = 0;
  // The name printed where the bank's logo goes when there is none.
  [[nodiscard]] virtual std::string NomeImpresso() const = 0;
  [[nodiscard]] virtual TLayoutRemessa Layout() const = 0;

  [[nodiscard]] virtual TNossoNumero NossoNumero(const TTitulo& titulo, const TCedente& cedente) const = 0;
  [[nodiscard]] virtual std::string NossoNumeroImpresso(const TTitulo& titulo, const TCedente& cedente) const;
  [[nodiscard]] virtual std::string CampoLivre(const TTitulo& titulo, const TCedente& cedente) const = 0;
  [[nodiscard]] virtual std::string AgenciaCodigoBeneficiario(const TCedente& cedente) const;
  [[nodiscard]] virtual std::string CarteiraImpressa(const TTitulo& titulo) const { return titulo.Carteira; }

  // "001-9".
  [[nodiscard]] std::string NumeroImpresso() const;
  [[nodiscard]] std::string CodigoBarras(const TTitulo& titulo, const TCedente& cedente) const;

  // CNAB 240: the 20 places of the company's agreement (file header 33-52, lot header
  // 34-53), the 20 of agency and account (file header 53-72, lot header 54-73, segment
  // P 18-37), the 20 of the "nosso número" (segment P 38-57), the wallet code (P 58),
  // the four emission codes (P 59-62) and the default layout versions.
  [[nodiscard]] virtual std::string Cnab240Convenio(const TCedente& cedente, const std::string& carteira,
                                                    bool lote) const;
  [[nodiscard]] virtual std::string Cnab240Conta(const TCedente& cedente, TLugarConta240 lugar) const;
  [[nodiscard]] virtual std::string Cnab240NossoNumero(const TTitulo& titulo, const TCedente& cedente) const;
  [[nodiscard]] virtual char Cnab240Carteira(const TTitulo&) const { return '1'; }
  [[nodiscard]] virtual std::string Cnab240Emissao() const { return "1122"; }
  [[nodiscard]] virtual int Cnab240VersaoArquivo() const { return 101; }
  [[nodiscard]] virtual int Cnab240VersaoLote() const { return 60; }
};

}  // namespace platform::boleto
