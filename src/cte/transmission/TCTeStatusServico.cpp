/*
 * Builds the status query, sends it through the inherited call sequence and copies the parsed
 * reply into public fields. DefinirURL must come before DefinirDadosMsg, because the request
 * carries the version found there. Besides answering the caller, a reply can change the shared
 * configuration: its average time may become the first wait of the receipt query.
 */
#include "cte/transmission/TCTeStatusServico.h"

#include "cte/transmission/LeituraResposta.h"
#include "cte/transmission/TConsStatServ.h"
#include "cte/transmission/TRetConsStatServ.h"
#include "cte/transmission/TZORoCTe.h"
#include "dfe/util/Valores.h"

namespace cte {

void TCTeStatusServico::Clear() {
  TCTeWebService::Clear();
  Status = stCTeStatusServico;
  Layout = LayCTeStatusServico;
  ArqEnv = "ped-sta";
  ArqResp = "sta";
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  xObs.clear();
  cStat = 0;
  TMed = 0;
  dhRecbto = vx::TDateTime();
  dhRetorno = vx::TDateTime();
  // Configured values stand in until a reply arrives; TratarResposta then overwrites both with
  // what was parsed.
  tpAmb = ConfiguracoesCTe().WebServices().Ambiente;
  cUF = ConfiguracoesCTe().WebServices().UFCodigo();
}

void TCTeStatusServico::DefinirURL() {
  TCTeWebService::DefinirURL();
  HeaderElement = ConfiguracoesCTe().Geral().VersaoDF == ve400 ? "" : "cteCabecMsg";
}

void TCTeStatusServico::DefinirServicoEAction() {
  // Layout 4.00 changes both the suffix and the capitalisation of the service name, while the
  // operation in SoapAction is the same for all layouts.
  Servico = GerarPrefixoServico() +
            (ConfiguracoesCTe().Geral().VersaoDF == ve400 ? "CTeStatusServicoV4" : "CteStatusServico");
  SoapAction = Servico + "/cteStatusServicoCT";
}

void TCTeStatusServico::DefinirDadosMsg() {
  const bool v4 = ConfiguracoesCTe().Geral().VersaoDF == ve400;
  // The same version test picks the spelling of the name passed to the message builder, "CTe" for
  // 4.00 and "Cte" before it.
  TConsStatServ c(VersaoServico, "xmlns=\"" + FPCTe.GetNameSpaceURI() + "\"", v4 ? "CTe" : "Cte", v4);
  c.tpAmb = ConfiguracoesCTe().WebServices().Ambiente;
  c.cUF = ConfiguracoesCTe().WebServices().UFCodigo();
  DadosMsg = c.GerarXML();
}

// The result of LerXml is not consulted: the fields are copied in any case and the outcome rests
// on cStat alone.
bool TCTeStatusServico::TratarResposta() {
  RetWS = MensagemResposta(RetornoWS);
  TRetConsStatServ r("CTe");
  r.XmlRetorno = RetWS;
  (void)r.LerXml();
  versao = r.versao;
  tpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  cUF = r.cUF;
  dhRecbto = r.dhRecbto;
  TMed = r.tMed;
  dhRetorno = r.dhRetorno;
  xObs = r.xObs;
  Msg = RetWS.empty() ? "Erro ao obter resposta do webservice." : xMotivo + "\r\n" + xObs;
  // The average time is in seconds and the wait in milliseconds, so TMed = 2 makes
  // ExecutarConsultaRecibo pause 2000 ms before its first query.
  if (ConfiguracoesCTe().WebServices().AjustaAguardaConsultaRet)
    ConfiguracoesCTe().WebServices().AguardarConsultaRet = static_cast<std::uint32_t>(TMed) * 1000;
  return cStat == 107 || cStat == 113;
}

std::string TCTeStatusServico::GerarMensagemLog() {
  return "Versão Layout: " + versao + " \r\n" + "Ambiente: " + (tpAmb == dfe::taProducao ? "1" : "2") + "\r\n" +
         "Versão Aplicativo: " + verAplic + " \r\n" + "Status Código: " + std::to_string(cStat) + "\r\n" +
         "Status Descrição: " + xMotivo + "\r\n" + "UF: " + (cUF ? dfe::CodigoUFParaSigla(cUF) : "") + "\r\n" +
         "Recebimento: " + resposta::DataHoraLog(dhRecbto) + "\r\n" + "Tempo Médio: " + std::to_string(TMed) +
         "\r\n" + "Retorno: " + resposta::DataHoraLog(dhRetorno) + "\r\n" + "Observação: " + xObs + "\r\n";
}

// The exception's own text is dropped: whatever the failure, the user reads that the service is
// inactive.
std::string TCTeStatusServico::GerarMensagemErro(const std::exception&) {
  return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace cte
