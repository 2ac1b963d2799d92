/*
 * Sets up the component's parts and runs the sending of a lot. The constructor leaves the
 * collection and the clients null, so Conhecimentos() and WebServices() may be used only after
 * Inicializar. Enviar checks the number of documents, signs, validates, leaves the transmission to
 * EnviarConciliando and then prints the confirmed documents.
 */
#include "cte/transmission/TZORoCTe.h"

#include "cte/model/ConversaoCTeServicos.h"
#include "cte/model/TCTe.h"
#include "cte/transmission/Conhecimento.h"
#include "cte/transmission/TCTeConsulta.h"
#include "cte/transmission/TCTeEnvEvento.h"
#include "cte/transmission/TCTeInutilizacao.h"
#include "cte/transmission/TCTeRetRecepcao.h"
#include "cte/transmission/TDistribuicaoDFe.h"
#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TEventoCTe.h"
#include "cte/transmission/TWebServices.h"
#include "cte/transmission/TinutCTe.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/util/Numeros.h"
#include "cte/transmission/XmlCTe.h"

namespace cte {

namespace {
}

TZORoCTe::TZORoCTe() = default;

// The collection and the clients go first: they refer to the configuration.
TZORoCTe::~TZORoCTe() {
  // The printer lets go first, while the documents it may read still stand.
  SetDACTE(nullptr);
  FConhecimentos.reset();
  FWebServices.reset();
}

std::unique_ptr<dfe::TConfiguracoes> TZORoCTe::CriarConfiguracoes() { return TConfiguracoesCTe::Criar(this); }

void TZORoCTe::Inicializar() {
  dfe::TZORoDFe::Inicializar();
  FConhecimentos = std::make_unique<TConhecimentos>(*this);
  // Must follow the collection: the TWebServices constructor calls Conhecimentos(), which
  // dereferences FConhecimentos.
  FWebServices = std::make_unique<TWebServices>(*this);
}

void TZORoCTe::SetStatus(TStatusZORoCTe valor) {
  if (valor == FStatus) return;
  FStatus = valor;
  if (OnStatusChange) OnStatusChange();
}

std::string TZORoCTe::GetNomeModeloDFe() { return ModeloCTeParaNome(Configuracoes().Geral().ModeloDF()); }

std::string TZORoCTe::GetNameSpaceURI() { return kNamespaceCTe; }

std::string TZORoCTe::NomeSchemaDoServico(const std::string& nomeServico) {
  bool ok = false;
  const TLayOutCTe layout = ServicoParaLayOutCTe(ok, nomeServico);
  // A service name the conversion does not recognise gives an empty schema name, not an exception.
  return ok ? SchemaCTeParaTexto(LayOutCTeParaSchemaCTe(layout)) : "";
}

bool TZORoCTe::Enviar(std::int64_t lote, bool imprimir, bool sincrono) {
  return Enviar(std::to_string(lote), imprimir, sincrono);
}

bool TZORoCTe::Enviar(const std::string& lote, bool imprimir, bool sincrono) {
  WebServices().Enviar().Clear();
  const int n = Conhecimentos().Count();
  if (n <= 0) GerarException("ERRO: Nenhum CT-e adicionado ao Lote");
  // The limit depends on the mode: two documents are already too many when synchronous, while
  // otherwise 50 pass and 51 raise.
  if (sincrono && n > 1)
    GerarException("ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: " +
                   std::to_string(n));
  if (!sincrono && n > 50)
    GerarException("ERRO: Conjunto de CT-e transmitidos (máximo de 50 CT-e) excedido. Quantidade atual: " +
                   std::to_string(n));
  // An exception from signing or validating leaves the method here, before anything has been
  // transmitted.
  Conhecimentos().Assinar();
  Conhecimentos().Validar();
  const bool resultado = EnviarConciliando(lote, sincrono);
  // The documents are authorised by now: a printer that fails leaves its
  // reason beside the document, it does not turn the sending into a failure.
  if (FDACTE && imprimir)
    for (int i = 0; i < Conhecimentos().Count(); ++i) {
      Conhecimento& c = Conhecimentos().Items(i);
      if (!c.Confirmado()) continue;
      try {
        c.Imprimir();
      } catch (const std::exception& e) {
        // An earlier notice is kept and the printing failure goes on a new line below it; the loop
        // then moves on to the next document.
        if (!c.AvisoAutorizacao.empty()) c.AvisoAutorizacao += "\r\n";
        c.AvisoAutorizacao += std::string("DACTE não impresso: ") + e.what();
      }
    }
  return resultado;
}

}  // namespace cte
