/*
 * Turns the public fields into a signed voiding request and the reply into status fields and a
 * processed document. DefinirURL has to come before DefinirDadosMsg, as it checks Modelo and fills
 * VersaoServico, which both the request and ProcInutCTe carry. DefinirDadosMsg leaves the signed
 * text in DadosMsg and its Id in ID; TratarResposta later wraps the first with the reply and names
 * the file from the second.
 */
#include "cte/transmission/TCTeInutilizacao.h"

#include <filesystem>

#include "cte/model/ConversaoCTeServicos.h"
#include "cte/model/EZORoCTeException.h"
#include "cte/transmission/LeituraResposta.h"
#include "cte/transmission/TRetInutCTe.h"
#include "cte/transmission/TZORoCTe.h"
#include "cte/transmission/TinutCTe.h"
#include "cte/transmission/XmlCTe.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/util/Arquivos.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Utf8.h"
#include "dfe/util/Valores.h"

namespace cte {

// Resets the status side and the configured environment and state. The numbers, series, CNPJ,
// year, model and justification of the request are not touched here.
void TCTeInutilizacao::Clear() {
  TCTeWebService::Clear();
  Status = stCTeInutilizacao;
  Layout = LayCTeInutilizacao;
  ArqEnv = "ped-inu";
  ArqResp = "inu";
  verAplic.clear();
  xMotivo.clear();
  versao.clear();
  XML_procInutCTe.clear();
  AvisoArquivo.clear();
  cStat = 0;
  dhRecbto = vx::TDateTime();
  TpAmb = ConfiguracoesCTe().WebServices().Ambiente;
  cUF = ConfiguracoesCTe().WebServices().UFCodigo();
}

void TCTeInutilizacao::SetJustificativa(const std::string& valor) {
  const std::string j = dfe::utf8::Aparar(valor);
  if (j.empty()) GerarErro("Informar uma Justificativa para Inutilização de numeração do Conhecimento Eletronico");
  // Counts characters, not UTF-8 bytes: "Erro numeração" takes 16 bytes but has 14 characters, so
  // it is refused.
  if (dfe::utf8::Decodificar(j).size() < 15)
    GerarErro("A Justificativa para Inutilização de numeração do Conhecimento Eletronico deve ter no minimo 15 "
              "caracteres");
  FJustificativa = j;
}

void TCTeInutilizacao::DefinirURL() {
  const TVersaoCTe versaoDF = ConfiguracoesCTe().Geral().VersaoDF;
  HeaderElement = versaoDF == ve400 ? "" : "cteCabecMsg";
  // Emptied before the checks, so that a refused model or a failed lookup leaves no address or
  // version from an earlier run.
  VersaoServico.clear();
  URL.clear();
  if (Modelo != 57 && Modelo != 64 && Modelo != 67) throw EZORoCTeException("Modelo Inválido: " + std::to_string(Modelo));
  bool ok = true;
  // Modelo can only be 57, 64 or 67 at this point, so ok is not examined.
  const TModeloCTe modelo = TextoParaModeloCTe(ok, std::to_string(Modelo));
  double versao = VersaoCTeParaNumero(versaoDF);
  FPCTe.dfe::TZORoDFe::LerServicoDeParams(ModeloCTeParaNome(modelo), ConfiguracoesCTe().WebServices().UF(),
                                          ConfiguracoesCTe().WebServices().Ambiente,
                                          LayOutCTeParaServico(LayCTeInutilizacao), versao, URL);
  VersaoServico = dfe::NumeroParaTexto(versao, '.', "0.00");
}

void TCTeInutilizacao::DefinirServicoEAction() {
  Servico = GerarPrefixoServico() + "CteInutilizacao";
  SoapAction = Servico + "/cteInutilizacaoCT";
}

void TCTeInutilizacao::DefinirDadosMsg() {
  if (ConfiguracoesCTe().Geral().VersaoDF == ve400) throw EZORoCTeException(kDescontinuado);
  TinutCTe pedido;
  pedido.tpAmb = ConfiguracoesCTe().WebServices().Ambiente;
  pedido.cUF = ConfiguracoesCTe().WebServices().UFCodigo();
  pedido.ano = Ano;
  pedido.CNPJ = CNPJ;
  pedido.modelo = Modelo;
  pedido.serie = Serie;
  pedido.nCTIni = NumeroInicial;
  pedido.nCTFin = NumeroFinal;
  pedido.xJust = FJustificativa;
  pedido.Versao = VersaoServico;
  CopiarConfigParaOpcoes(pedido.Gerador.Opcoes);
  // Field problems do not stop the request: the authority judges it; they go
  // to the log so that its answer can be understood.
  if (!pedido.GerarXML())
    for (const std::string& alerta : pedido.Gerador.ListaDeAlertas) {
      bool tratado = false;
      FPCTe.FazerLog("Inutilização: " + alerta, tratado);
    }
  // Signs the generated text into DadosMsg, the same text that TratarResposta later places inside
  // ProcInutCTe.
  AssinarDadosMsg(pedido.Gerador.ArquivoFormatoXML, "inutCTe", "infInut", "Falha ao assinar Inutilização de numeração.");
  // Kept because the name of the processed file is derived from it after the reply.
  ID = pedido.ID;
}

bool TCTeInutilizacao::TratarResposta() {
  RetWS = MensagemResposta(RetornoWS);
  TRetInutCTe r;
  r.XmlRetorno = RetWS;
  // The fields below are copied even when the reading fails, so they describe this reply and not a
  // previous one. The failure itself is reported through Msg and the false return further down.
  const bool lido = r.LerXml();
  versao = r.versao;
  TpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  cUF = r.cUF;
  dhRecbto = r.dhRecbto;
  Protocolo = r.nProt;
  if (RetWS.empty())
    Msg = "Erro ao obter resposta do webservice.";
  else if (!lido)
    Msg = "Retorno da inutilização não reconhecido: " + resposta::Trecho(RetWS);
  else
    Msg = xMotivo;
  if (!lido) return false;
  if (cStat == 102 || cStat == 682) {
    // The signed request and the reply as they travelled, side by side.
    XML_procInutCTe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutCTe versao=\"" + VersaoServico +
                      "\" xmlns=\"" + std::string(kNamespaceCTe) + "\">" + DadosMsg + RetWS + "</ProcInutCTe>";
    const std::string pasta = GerarPathInutilizacao();
    const std::string nome = GerarPrefixoArquivo() + "-procInutCTe.xml";
    // Filled even when saving is switched off or fails; it is the intended path, not proof that
    // the file exists.
    NomeArquivo = dfe::IncluirBarraFinal(pasta) + nome;
    // The authority has recorded the voiding whatever happens to the file: a
    // failed save is told beside the result, never as a failed voiding. A
    // range found voided already (682) never replaces the file of its
    // accepted voiding, which holds the protocol.
    std::error_code ec;
    // This form of exists reports errors through ec instead of throwing. A path that cannot be
    // examined counts as absent, so the file is then written.
    const bool manter = cStat == 682 && std::filesystem::exists(NomeArquivo, ec);
    if (ConfiguracoesCTe().Arquivos().Salvar && !manter) {
      try {
        (void)FPCTe.Gravar(nome, XML_procInutCTe, pasta);
      } catch (const std::exception& e) {
        AvisoArquivo = "Inutilização registrada, mas o arquivo " + NomeArquivo + " não foi gravado: " + e.what();
      }
    }
  }
  // Code 682 leaves XML_procInutCTe filled as 102 does, yet the run returns false for it.
  return cStat == 102;
}

std::string TCTeInutilizacao::GerarPathInutilizacao() {
  auto& arquivos = ConfiguracoesCTe().Arquivos();
  // The CNPJ takes part in the folder only when files are separated by it; otherwise an empty text
  // is passed.
  return arquivos.GetPathInu(vx::TDateTime(vx::TDayCount::Now()), arquivos.SepararPorCNPJ ? CNPJ : std::string(), "");
}

std::string TCTeInutilizacao::GerarPrefixoArquivo() const { return dfe::utf8::Aparar(dfe::ChaveAcessoSemPrefixo(ID)); }

std::string TCTeInutilizacao::GerarMensagemLog() {
  // Any environment other than production is shown as "2", and a cUF of 0 gives an empty UF
  // instead of a lookup.
  return "Versão Layout: " + versao + " \r\nAmbiente: " + (TpAmb == dfe::taProducao ? "1" : "2") +
         " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + std::to_string(cStat) +
         " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + (cUF ? dfe::CodigoUFParaSigla(cUF) : "") +
         " \r\nRecebimento: " + resposta::DataHoraLog(dhRecbto) + " \r\n";
}

}  // namespace cte
