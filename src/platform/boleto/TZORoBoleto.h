#pragma once
// The boleto component: a bank, its assignor and a list of titles, which it prints
// (through the print class set in ZORoBoletoFC), writes as a PDF, or writes into a
// remittance file of the bank's layout. A bank kind without rules here prints and
// remits nothing: "Banco <número> sem leiaute de boleto/remessa disponível.".
#include <filesystem>
#include <string>
#include <vector>

#include "platform/boleto/TBanco.h"
#include "platform/boleto/TCedente.h"
#include "platform/boleto/TRemessaPendente.h"
#include "platform/boleto/TTitulo.h"
#include "platform/types/TDateTime.h"

namespace platform::boleto {

class TZORoBoleto;

// What prints the titles: one page per title on a printer or preview, or into a PDF.
class IBoletoFC {
 public:
  virtual ~IBoletoFC() = default;
  virtual void Imprimir(const TZORoBoleto& boleto) = 0;
  virtual void GerarPDF(const TZORoBoleto& boleto, const std::string& arquivo) = 0;
};

// A title as printed: its check digits worked out by the bank's rules.
struct TTituloCalculado {
  std::string codigoBarras;     // 44 digits
  std::string linhaDigitavel;   // 47 digits, punctuated
  std::string nossoNumero;      // as printed, with its digit
  std::string agenciaCodigo;    // agency / assignor code box
  std::string numeroBanco;      // "001-9"
  std::string carteira;
};

class TZORoBoleto {
 public:
  TBanco Banco;
  TCedente Cedente;
  std::vector<TTitulo> ListaDeBoletos;
  TLayoutRemessa LayoutRemessa = TLayoutRemessa::c400;
  std::string DirArqRemessa;
  std::string DirArqRetorno;
  std::string NomeArqRemessa;
  IBoletoFC* ZORoBoletoFC = nullptr;

  TTitulo& CriarTituloNaLista();

  // Raise EBoletoException for a bank without rules, a title its rules refuse, or no
  // print class.
  void Imprimir() const;
  void GerarPDF(const std::string& arquivo) const;
  [[nodiscard]] TTituloCalculado Calcular(const TTitulo& titulo) const;

  // The remittance's records joined by CR LF (the last one too), in the bank's layout.
  // Raises EBoletoException for a bank without rules or without that layout, no titles,
  // or a field its layout cannot hold.
  [[nodiscard]] std::string ConteudoRemessa(int numeroRemessa, vx::TDateTime geracao) const;
  // The file NomeArqRemessa in DirArqRemessa written under a temporary name
  // carrying `marca` (see TRemessaPendente); the caller confirms it into place.
  [[nodiscard]] TRemessaPendente PrepararRemessa(int numeroRemessa, const std::string& marca) const;
  // Prepares and confirms at once; the file's path.
  std::filesystem::path GerarRemessa(int numeroRemessa) const;
};

}  // namespace platform::boleto
