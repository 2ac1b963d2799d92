// Transmission of a stored CT-e and the record of its outcome. The rule every
// step serves: a CT-e the authority authorised is never recorded as failed.
// Before the request leaves, the key and "Enviada sem retorno" are committed;
// only an answer that is known not to be an authorisation (a rejection, or a
// request that never left) puts the row back as it was, and an answer that
// never came keeps the pending state for a query to settle.
#include <filesystem>

#include "cte/management/core/TController_CteXml.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/model/TCTe.h"
#include "cte/transmission/Conhecimento.h"
#include "cte/transmission/EZORoCTeExceptionResultadoIncerto.h"
#include "cte/transmission/TCTeConsulta.h"
#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TWebServices.h"
#include "dfe/core/ChaveAcesso.h"
#include "framework/TextoHelper.h"

namespace cte::gestao {

bool TvxCTe::Transmitir(int32_t CodCte, std::string& Mensagem) {
  Mensagem.clear();
  const std::unique_ptr<TCTE> cte = CarregarCTe(CodCte);
  try {
    ConfigurarZORo(ModeloDoCTe(cte.get()));
    std::unique_ptr<TCteXml> anterior = ObterXmlCTe(CodCte);
    if (vx::Trim(anterior->Status) == kEnviadaSemRetorno) {
      switch (ResolverPendente(CodCte, *anterior, Mensagem)) {
        case TPendencia::Autorizado: return true;
        case TPendencia::SemResposta: return false;
        case TPendencia::Livre: anterior = ObterXmlCTe(CodCte); break;
      }
      Mensagem.clear();
    }

    // Amounts that do not add up are refused before anything is drawn, built or sent.
    std::string erros;
    if (!ValidarValoresCTe(CodCte, erros)) {
      Mensagem = "Inconsistência nos valores do CT-e:\r\n" + erros + "\r\n" + "Corrija os valores antes de transmitir.";
      return false;
    }

    cte::TZORoCTe& zoro = FDM->ZORoCTe1();
    if (FModelo == "67")
      (void)GerarCTeModelo67(*cte);
    else
      (void)GerarCTeModelo57(*cte);
    zoro.Conhecimentos().Assinar();
    cte::Conhecimento& doc = zoro.Conhecimentos().Items(0);
    (void)doc.GravarXML();
    const std::string chave = doc.NumID();

    TController_CteXml::TAlteracao pendente;
    pendente.Chaveacesso = chave;
    pendente.Status = kEnviadaSemRetorno;
    TController_CteXml::Gravar(CodCte, FEmpresaID, pendente);

    try {
      (void)zoro.Enviar(std::to_string(cte->Numerocte), false, true);
    } catch (const cte::EZORoCTeExceptionResultadoIncerto& e) {
      // The request may have been authorised: the key and the pending state stay.
      Mensagem = e.what();
      return false;
    } catch (const std::exception& e) {
      if (!cte::TZORoCTe::cStatConfirmado(doc.cStat())) {
        // A known refusal, or a request that never left: the CT-e is free again.
        Mensagem = e.what();
        TController_CteXml::Restaurar(CodCte, *anterior);
        return false;
      }
    }
    if (!cte::TZORoCTe::cStatConfirmado(doc.cStat())) {
      Mensagem = zoro.WebServices().Enviar().xMotivo;
      TController_CteXml::Restaurar(CodCte, *anterior);
      return false;
    }

    Mensagem = doc.CTe().procCTe.xMotivo;
    if (Mensagem.empty()) Mensagem = zoro.WebServices().Enviar().xMotivo;
    if (!doc.AvisoAutorizacao.empty()) Mensagem += "\r\n" + doc.AvisoAutorizacao;
    std::string naoGravado;
    try {
      GravarRetornoEnvio(CodCte);
    } catch (const std::exception& e) {
      naoGravado = "\r\nCT-e autorizado, mas o resultado não foi gravado: " + std::string(e.what()) +
                   ". Use Consultar para registrá-lo.";
      Mensagem += naoGravado;
    }
    const std::string falha = GravarProcessadoEImprimir();
    if (!falha.empty()) Mensagem = falha + naoGravado;
    return true;
  } catch (const std::exception& e) {
    Mensagem = e.what();
    return false;
  }
}

void TvxCTe::GravarRetornoEnvio(int32_t CodCte) {
  cte::TZORoCTe& zoro = FDM->ZORoCTe1();
  if (zoro.Conhecimentos().Count() == 0) return;
  cte::Conhecimento& doc = zoro.Conhecimentos().Items(0);
  const cte::TCTeRecepcao& recepcao = zoro.WebServices().Enviar();
  TController_CteXml::TAlteracao a;
  a.Chaveacesso = doc.NumID();
  a.Numerorecibo = vx::Trim(recepcao.Recibo);
  // The protocol group is filled also when a duplicate or a lost answer was
  // settled by the component's query, where the reception's own field may be stale.
  a.Numeroprotocolo = doc.CTe().procCTe.nProt.empty() ? recepcao.Protocolo : doc.CTe().procCTe.nProt;
  a.Status = "Transmitida";
  TController_CteXml::Gravar(CodCte, FEmpresaID, a);
}

std::string TvxCTe::GravarProcessadoEImprimir() {
  cte::TConhecimentos& docs = FDM->ZORoCTe1().Conhecimentos();
  if (docs.Count() == 0) return "";
  try {
    if (!docs.Items(0).GravarXML()) return "Falha ao gravar o XML processado do CT-e.";
    // The DACTE shows the authorised document as stored (what a reprint
    // shows), not the tree it was written from.
    const std::string arquivo = docs.Items(0).NomeArq;
    docs.Clear();
    if (!docs.LoadFromFile(arquivo, true) || docs.Count() == 0) return "Falha ao ler o XML processado do CT-e.";
    docs.Imprimir();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TvxCTe::TPendencia TvxCTe::ResolverPendente(int32_t CodCte, const TCteXml& Anterior, std::string& Mensagem) {
  const std::string chave = vx::Trim(Anterior.Chaveacesso);
  cte::TZORoCTe& zoro = FDM->ZORoCTe1();
  LimparDocumentos();
  // The signed document, when its file is there, receives the protocol the
  // query brings and becomes the processed document.
  const std::string arquivo = CaminhoXmlCTe(chave);
  if (std::filesystem::is_regular_file(arquivo)) (void)zoro.Conhecimentos().LoadFromFile(arquivo, true);
  cte::TCTeConsulta& q = zoro.Consulta();
  try {
    q.SetCTeChave(chave);
    (void)q.Executar();
  } catch (const std::exception&) {
    Mensagem = cte::EZORoCTeExceptionResultadoIncerto::Texto(chave);
    return TPendencia::SemResposta;
  }
  if (q.cStat == 217) {
    // Unknown to the authority: the request never reached it.
    if (vx::Trim(Anterior.Numeroprotocolo).empty()) {
      TCteXml vazio;
      TController_CteXml::Restaurar(CodCte, vazio);
    } else {
      TController_CteXml::TAlteracao a;
      a.Status = "";
      TController_CteXml::Gravar(CodCte, FEmpresaID, a);
    }
    return TPendencia::Livre;
  }
  const bool autorizado =
      cte::TZORoCTe::cStatProcessado(q.protCTe.cStat) && dfe::ChaveAcessoSemPrefixo(q.protCTe.chDFe) == chave;
  if (!autorizado) {
    // An answer that neither authorises nor denies knowledge of the key
    // leaves the state for the user to look at.
    Mensagem = q.XMotivo.empty() ? cte::EZORoCTeExceptionResultadoIncerto::Texto(chave) : q.XMotivo;
    return TPendencia::SemResposta;
  }
  TController_CteXml::TAlteracao a;
  a.Chaveacesso = chave;
  a.Numeroprotocolo = q.protCTe.nProt;
  a.Status = q.Cancelado ? "Cancelada" : "Transmitida";
  TController_CteXml::Gravar(CodCte, FEmpresaID, a);
  Mensagem = q.protCTe.xMotivo;
  if (zoro.Conhecimentos().Count() > 0 && cte::TZORoCTe::cStatConfirmado(zoro.Conhecimentos().Items(0).cStat())) {
    const std::string falha = GravarProcessadoEImprimir();
    if (!falha.empty()) Mensagem = falha;
  }
  return TPendencia::Autorizado;
}

}  // namespace cte::gestao
