/*
 * Ties a bank, its assignor and the list of titles to the bank's rules, the print class and the
 * remittance writers. Each operation asks TRegrasBanco for the rules of the current bank at the
 * moment of the call, so changing the public fields between calls takes effect at once. A
 * remittance goes from records to one text, then to a temporary file, and gets its final name on
 * confirmation.
 */
#include "platform/boleto/TZORoBoleto.h"

#include <unistd.h>

#include <atomic>

#include "platform/boleto/EBoletoException.h"
#include "platform/boleto/TCodigoBarrasBoleto.h"
#include "platform/boleto/TRegrasBanco.h"
#include "platform/boleto/TRemessaCnab240.h"
#include "platform/boleto/TRemessaCnab400.h"

namespace platform::boleto {

// The reference points into the vector: adding another title may move the elements, so fill this
// one before creating the next.
TTitulo& TZORoBoleto::CriarTituloNaLista() { return ListaDeBoletos.emplace_back(); }

TTituloCalculado TZORoBoleto::Calcular(const TTitulo& titulo) const {
  const auto regras = TRegrasBanco::Para(Banco);
  TTituloCalculado c;
  c.codigoBarras = regras->CodigoBarras(titulo, Cedente);
  // The typed line is derived from the bar code just computed, so the two cannot disagree on the
  // slip.
  c.linhaDigitavel = TCodigoBarrasBoleto::FormatarLinha(TCodigoBarrasBoleto::LinhaDigitavel(c.codigoBarras));
  c.nossoNumero = regras->NossoNumeroImpresso(titulo, Cedente);
  c.agenciaCodigo = regras->AgenciaCodigoBeneficiario(Cedente);
  c.numeroBanco = regras->NumeroImpresso();
  c.carteira = regras->CarteiraImpressa(titulo);
  return c;
}

// The rules are fetched here just for the exception they raise, so a bank without rules is
// reported before a missing print class.
void TZORoBoleto::Imprimir() const {
  (void)TRegrasBanco::Para(Banco);
  if (!ZORoBoletoFC) throw EBoletoException("Componente de boleto sem impressão configurada");
  ZORoBoletoFC->Imprimir(*this);
}

void TZORoBoleto::GerarPDF(const std::string& arquivo) const {
  (void)TRegrasBanco::Para(Banco);
  if (!ZORoBoletoFC) throw EBoletoException("Componente de boleto sem impressão configurada");
  ZORoBoletoFC->GerarPDF(*this, arquivo);
}

std::string TZORoBoleto::ConteudoRemessa(int numeroRemessa, vx::TDateTime geracao) const {
  const auto regras = TRegrasBanco::Para(Banco);
  // The chosen layout has to be the bank's own; otherwise the records would be built in a format
  // its rules do not cover.
  if (regras->Layout() != LayoutRemessa) throw EBoletoException(TRegrasBanco::MensagemSemLeiaute(Banco.Numero));
  const std::vector<std::string> registros =
      LayoutRemessa == TLayoutRemessa::c240
          ? TRemessaCnab240::Registros(*regras, Banco, Cedente, ListaDeBoletos, numeroRemessa, geracao)
          : TRemessaCnab400::Registros(*regras, Cedente, ListaDeBoletos, numeroRemessa, geracao);
  std::string texto;
  for (const auto& r : registros) texto += r + "\r\n";
  return texto;
}

TRemessaPendente TZORoBoleto::PrepararRemessa(int numeroRemessa, const std::string& marca) const {
  if (NomeArqRemessa.empty()) throw EBoletoException("Nome do arquivo de remessa não informado");
  // A name, never a path: the file goes into the remittance folder and nowhere else.
  if (NomeArqRemessa.find('/') != std::string::npos || NomeArqRemessa == "." || NomeArqRemessa == "..")
    throw EBoletoException("Nome do arquivo de remessa inválido: " + NomeArqRemessa);
  // The whole text exists before the temporary file is created, so a title refused here leaves
  // nothing in the folder.
  const std::string conteudo = ConteudoRemessa(numeroRemessa, vx::TDateTime(vx::TDayCount::Now()));
  return TRemessaPendente(std::filesystem::path(DirArqRemessa) / NomeArqRemessa, marca, conteudo);
}

std::filesystem::path TZORoBoleto::GerarRemessa(int numeroRemessa) const {
  // Nobody waits to learn what became of this one: a mark of this process.
  static std::atomic<unsigned> serie{0};
  // Process number and counter give a mark such as "4120-1", which keeps to the digits and hyphen
  // a mark may hold and differs between calls in one process.
  TRemessaPendente p = PrepararRemessa(numeroRemessa, std::to_string(::getpid()) + "-" + std::to_string(++serie));
  // If this raises, p goes out of scope without Manter and its destructor removes the temporary
  // file.
  p.Confirmar();
  return p.Destino();
}

}  // namespace platform::boleto
