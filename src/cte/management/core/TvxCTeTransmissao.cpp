// Transmission of a stored CT-e and the record of its outcome. The rules every
// step serves: a CT-e the authority authorised is never recorded as failed, is
// never built, signed or sent again, and its processed document is never
// renamed, overwritten or deleted.
// One station at a time: the CT-e's lock is taken before its row is read, and
// everything is read again under it, never from a window's copy. Before the
// request leaves, the key and "Enviada sem retorno" are committed; only an
// answer that is known not to be an authorisation (a rejection, or a request
// that never left) undoes what this attempt wrote, and an answer that never
// came keeps the pending state for a query to settle. What the authority holds
// is always read from a query's status codes and key, never from its wording.
#include <cctype>
#include <filesystem>
#include <tuple>

#include "app/shell/TErroBanco.h"
#include "cte/management/core/TController_CTE.h"
#include "cte/management/core/TController_CteXml.h"
#include "cte/management/core/TNumeracaoCTe.h"
#include "cte/management/core/TTravaCTe.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/model/TCTe.h"
#include "cte/transmission/Conhecimento.h"
#include "cte/transmission/EZORoCTeExceptionResultadoIncerto.h"
#include "cte/transmission/TCTeConsulta.h"
#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TWebServices.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/util/Texto.h"
#include "framework/TextoHelper.h"
#include "framework/controllers/TConexaoDAO.h"
#include "framework/controllers/TController_ModeloSerie.h"

namespace cte::gestao {

namespace {

using vx::Trim;

bool Iguais(std::string_view a, std::string_view b) { return vx::LowerCase(a) == vx::LowerCase(b); }

// Refusals whose reason names the key the authority holds for the number.
bool Duplicidade(int cStat) { return cStat == 204 || cStat == 539; }

bool Denegacao(int cStat) { return cStat == 110 || cStat == 301 || cStat == 302; }

// The key a duplicate refusal names ("[chCTe: <44 digits>]"): the authority
// gives it in the reason only. It is a hint for the query, which decides.
std::string ChaveNomeada(const std::string& motivo) {
  const size_t p = motivo.find("chCTe");
  if (p == std::string::npos) return "";
  size_t i = p + 5;
  while (i < motivo.size() && (motivo[i] == ':' || motivo[i] == ' ')) ++i;
  std::string chave;
  while (i < motivo.size() && std::isdigit(static_cast<unsigned char>(motivo[i])) && chave.size() <= 44)
    chave += motivo[i++];
  return chave.size() == 44 && dfe::ChaveAcessoValida(chave) ? chave : std::string();
}

// Both keys name the same document: state, issuer, model, series and number.
bool MesmoDocumento(const std::string& a, const std::string& b) {
  return a.size() == 44 && b.size() == 44 && a.compare(0, 2, b, 0, 2) == 0 && a.compare(6, 28, b, 6, 28) == 0;
}

// The key is of this CT-e: its model, series and number.
bool ChaveDoCTe(const TCTE& CTe, const std::string& chave) {
  if (chave.size() != 44 || CTe.Numerocte <= 0) return false;
  const auto serie = vx::TController_ModeloSerie::Get(CTe.Codmodeloserie);
  if (!serie || serie->Codmodeloserie <= 0) return false;
  const auto digitos = [](const std::string& texto, size_t largura) {
    std::string d = Trim(texto);
    if (d.empty() || d.size() > largura || d.find_first_not_of("0123456789") != std::string::npos) return std::string();
    return std::string(largura - d.size(), '0') + d;
  };
  return chave.substr(20, 2) == digitos(serie->Modelo, 2) && chave.substr(22, 3) == digitos(serie->Serie, 3) &&
         chave.substr(25, 9) == digitos(std::to_string(CTe.Numerocte), 9);
}

// The numeric code a key carries.
int32_t CodigoDaChave(const std::string& chave) { return chave.size() == 44 ? std::stoi(chave.substr(35, 8)) : 0; }

bool ArquivoProcessado(const std::string& caminho) { return cte::Conhecimento::ArquivoProcessado(caminho); }

// What tells two documents of one number apart: the number's identification,
// the issuer and the values and parties the office wrote (the key's code and
// the emission time differ between attempts of one document).
auto Impressao(const cte::TCTe& d) {
  // A document number as written (with or without its punctuation).
  const auto doc = [](const std::string& texto) { return dfe::FiltrarLetrasDigitos(texto); };
  return std::make_tuple(d.ide.modelo, d.ide.serie, d.ide.nCT, doc(d.emit.CNPJ), d.ide.CFOP, d.ide.cMunIni,
                         d.ide.cMunFim, d.vPrest.vTPrest.Raw(), d.vPrest.vRec.Raw(), doc(d.toma.CNPJCPF),
                         doc(d.rem.CNPJCPF), doc(d.dest.CNPJCPF), doc(d.exped.CNPJCPF), doc(d.receb.CNPJCPF));
}

}  // namespace

std::string TvxCTe::MensagemOutroDocumento(int32_t NumeroCTe, const std::string& Chave) {
  return "A SEFAZ tem autorizado para o número " + std::to_string(NumeroCTe) + " o CT-e de chave " + Chave +
         ", que não é este documento: nada foi registrado neste CT-e.";
}

bool TvxCTe::StatusEncerrado(const std::string& Status) {
  for (const char* s : {kTransmitida, kCancelada, kDenegado, "Denegada", "Anulado"})
    if (Iguais(Trim(Status), s)) return true;
  return false;
}

std::unique_ptr<TTravaCTe> TvxCTe::Travar(const TCTE& CTe, std::string& Mensagem) const {
  auto& conexao = vx::TConexaoDAO::GetConn();
  auto trava = std::make_unique<TTravaCTe>(conexao, CTe.Codcte, TAtividadeCTe::Transmissao);
  if (trava->Obtida()) return trava;
  Mensagem = TTravaCTe::MensagemOcupado(CTe.Numerocte, trava->Ocupante());
  return nullptr;
}

bool TvxCTe::Transmitir(int32_t CodCte, std::string& Mensagem) {
  Mensagem.clear();
  std::unique_ptr<TCTE> cte = CarregarCTe(CodCte);
  try {
    const std::unique_ptr<TTravaCTe> trava = Travar(*cte, Mensagem);
    if (!trava) return false;
    // What another station did before the lock was taken counts.
    cte = CarregarCTe(CodCte);
    ConfigurarZORo(ModeloDoCTe(cte.get()));
    std::unique_ptr<TCteXml> anterior = ObterXmlCTe(CodCte);
    const std::string status = Trim(anterior->Status);
    if (StatusEncerrado(status)) {
      Mensagem = "CT-e " + std::to_string(cte->Numerocte) + " já está \"" + status +
                 "\" e não pode ser transmitido novamente.";
      return false;
    }
    if (status == kEnviadaSemRetorno) {
      const std::string chave = Trim(anterior->Chaveacesso);
      switch (Liquidar(*cte, chave, *anterior, Mensagem)) {
        case TSituacao::Autorizado: ImprimirLiquidado(Mensagem); return true;
        case TSituacao::Desconhecido:
          // Never received: the same code makes the same key again.
          if (cte->Cnf <= 0 && ChaveDoCTe(*cte, chave)) {
            cte->Cnf = CodigoDaChave(chave);
            TController_CTE::GravarCodigoNumerico(CodCte, cte->Cnf);
          }
          anterior = ObterXmlCTe(CodCte);
          Mensagem.clear();
          break;
        default: return false;
      }
    }

    // Amounts that do not add up are refused before anything is drawn, built or sent.
    std::string erros;
    if (!ValidarValoresCTe(CodCte, erros)) {
      Mensagem = "Inconsistência nos valores do CT-e:\r\n" + erros + "\r\n" + "Corrija os valores antes de transmitir.";
      return false;
    }
    // Nor does an IBS/CBS that no reform table gave: the document would
    // declare the classification's taxation at 0 %.
    if (const std::string recusa = RecusaReforma(*cte); !recusa.empty()) {
      Mensagem = recusa;
      return false;
    }

    cte::TZORoCTe& zoro = FDM->ZORoCTe1();
    const vx::TDateTime emissaoAnterior = cte->Datahoraemissao;
    if (FModelo == "67")
      (void)GerarCTeModelo67(*cte);
    else
      (void)GerarCTeModelo57(*cte);
    cte::Conhecimento& doc = zoro.Conhecimentos().Items(0);
    (void)doc.GerarXML();
    const std::string chave = doc.NumID();
    if (ArquivoProcessado(CaminhoXmlCTe(chave))) {
      // Authorised under this very key, and its row lost since (a restored
      // backup, say): the query records it; nothing is signed or sent again,
      // and the emission time stays the authorised one.
      TController_CTE::GravarEmissao(CodCte, emissaoAnterior);
      const TSituacao s = Liquidar(*cte, chave, *anterior, Mensagem);
      if (s == TSituacao::Autorizado) return true;
      if (s == TSituacao::Desconhecido)
        Mensagem = "O arquivo \"" + CaminhoXmlCTe(chave) +
                   "\" já é um CT-e autorizado, mas a SEFAZ não o conhece: " + Mensagem;
      return false;
    }

    zoro.Conhecimentos().Assinar();
    (void)doc.GravarXML();

    // The number is spent once a request of it may reach the authority.
    TNumeracaoCTe::RegistrarEnviado(vx::TConexaoDAO::GetConn(), CodCte);
    TController_CteXml::TAlteracao pendente;
    pendente.Chaveacesso = chave;
    pendente.Status = kEnviadaSemRetorno;
    TController_CteXml::Gravar(CodCte, FEmpresaID, pendente);

    try {
      (void)zoro.Enviar(std::to_string(cte->Numerocte), false, true);
    } catch (const cte::EZORoCTeExceptionResultadoIncerto& e) {
      // The request may have been authorised: the key and the pending state stay.
      Mensagem = e.Completo();
      return false;
    } catch (const std::exception& e) {
      if (!cte::TZORoCTe::cStatConfirmado(doc.cStat())) {
        const cte::TCTeRecepcao& recepcao = zoro.WebServices().Enviar();
        const std::string nomeada = ChaveNomeada(recepcao.xMotivo);
        if (Duplicidade(recepcao.cStat) && nomeada != chave && MesmoDocumento(nomeada, chave))
          return LiquidarDuplicidade(*cte, chave, nomeada, *anterior, e.what(), Mensagem);
        // A known refusal, or a request that never left: the CT-e is free again.
        Mensagem = app::TErroBanco::Texto(e);
        (void)TController_CteXml::Restaurar(CodCte, *anterior, chave, kEnviadaSemRetorno);
        return false;
      }
    }
    if (!cte::TZORoCTe::cStatConfirmado(doc.cStat())) {
      Mensagem = zoro.WebServices().Enviar().xMotivo;
      (void)TController_CteXml::Restaurar(CodCte, *anterior, chave, kEnviadaSemRetorno);
      return false;
    }

    Mensagem = doc.CTe().procCTe.xMotivo;
    if (Mensagem.empty()) Mensagem = zoro.WebServices().Enviar().xMotivo;
    if (!doc.AvisoAutorizacao.empty()) Mensagem += "\r\n" + doc.AvisoAutorizacao;
    std::string naoGravado;
    try {
      GravarRetornoEnvio(CodCte);
    } catch (const std::exception& e) {
      // The server's words go to the log; the clerk reads them in Portuguese.
      std::string motivo = app::TErroBanco::Registrado(e, "Transmitir");
      while (!motivo.empty() && motivo.back() == '.') motivo.pop_back();
      naoGravado = "\r\nCT-e autorizado, mas o resultado não foi gravado: " + motivo +
                   ". Use Consultar para registrá-lo.";
      Mensagem += naoGravado;
    }
    if (naoGravado.empty() && !ArquivoProcessado(CaminhoXmlCTe(chave))) {
      // Authorised, but the reply could not be joined to the document (a digest
      // that differs, say): the query of the key brings the protocol the
      // authority holds, and with it the processed document.
      std::string consulta;
      const std::unique_ptr<TCteXml> linha = ObterXmlCTe(CodCte);
      if (Liquidar(*cte, chave, *linha, consulta) == TSituacao::Autorizado && ArquivoProcessado(CaminhoXmlCTe(chave)))
        Mensagem += "\r\nDocumento processado gravado com o protocolo da consulta do CT-e.";
      else
        Mensagem += "\r\nConsulta do CT-e: " + consulta;
    }
    const std::string falha = ImprimirAutorizado();
    if (!falha.empty()) Mensagem = falha + naoGravado;
    return true;
  } catch (const std::exception& e) {
    Mensagem = app::TErroBanco::Texto(e);
    return false;
  }
}

bool TvxCTe::MesmoDocumentoNoDisco(const std::string& Chave) {
  cte::TConhecimentos& docs = FDM->ZORoCTe1().Conhecimentos();
  if (docs.Count() == 0) return false;
  const auto enviado = Impressao(docs.Items(0).CTe());
  const std::string arquivo = CaminhoXmlCTe(Chave);
  bool mesmo = false;
  if (std::filesystem::is_regular_file(arquivo)) {
    LimparDocumentos();
    try {
      mesmo = docs.LoadFromFile(arquivo, true) && docs.Count() > 0 && Impressao(docs.Items(0).CTe()) == enviado;
    } catch (const std::exception&) {
      mesmo = false;
    }
  }
  LimparDocumentos();
  return mesmo;
}

bool TvxCTe::LiquidarDuplicidade(TCTE& CTe, const std::string& Enviada, const std::string& Autorizada,
                                 const TCteXml& Anterior, const std::string& Recusa, std::string& Mensagem) {
  // The authority holds another document of this number: nothing of it is
  // this CT-e's, and what this attempt wrote is undone.
  if (!MesmoDocumentoNoDisco(Autorizada)) {
    (void)TController_CteXml::Restaurar(CTe.Codcte, Anterior, Enviada, kEnviadaSemRetorno);
    Mensagem = Recusa + "\r\n" + MensagemOutroDocumento(CTe.Numerocte, Autorizada);
    return false;
  }
  // This number was authorised under another key (an attempt of this very
  // document whose row or code was lost): that key's query settles it, and
  // nothing is deleted.
  const std::unique_ptr<TCteXml> linha = ObterXmlCTe(CTe.Codcte);
  std::string consulta;
  const TSituacao s = Liquidar(CTe, Autorizada, *linha, consulta);
  if (s == TSituacao::Autorizado || s == TSituacao::Cancelado || s == TSituacao::Denegado) {
    Mensagem = Recusa + "\r\nConsulta do CT-e " + Autorizada + ": " + consulta;
    if (s != TSituacao::Autorizado) return false;
    ImprimirLiquidado(Mensagem);
    return true;
  }
  (void)TController_CteXml::Restaurar(CTe.Codcte, Anterior, Enviada, kEnviadaSemRetorno);
  Mensagem = Recusa + "\r\nConsulta do CT-e " + Autorizada + ": " + consulta;
  return false;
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
  a.Status = kTransmitida;
  TController_CteXml::Gravar(CodCte, FEmpresaID, a);
}

std::string TvxCTe::ImprimirAutorizado() {
  cte::TConhecimentos& docs = FDM->ZORoCTe1().Conhecimentos();
  if (docs.Count() == 0 || !cte::TZORoCTe::cStatConfirmado(docs.Items(0).cStat())) return "";
  try {
    // The DACTE shows the authorised document as stored (what a reprint
    // shows), not the tree it was written from.
    const std::string arquivo = CaminhoXmlCTe(docs.Items(0).NumID());
    if (ArquivoProcessado(arquivo)) {
      docs.Clear();
      if (!docs.LoadFromFile(arquivo, true) || docs.Count() == 0) return "Falha ao ler o XML processado do CT-e.";
    }
    docs.Imprimir();
  } catch (const std::exception& e) {
    return app::TErroBanco::Texto(e);
  }
  return "";
}

void TvxCTe::ImprimirLiquidado(std::string& Mensagem) {
  const std::string falha = ImprimirAutorizado();
  if (!falha.empty()) Mensagem += "\r\n" + falha;
}

TvxCTe::TSituacao TvxCTe::Liquidar(const TCTE& CTe, const std::string& chave, const TCteXml& Linha,
                                   std::string& Mensagem) {
  cte::TZORoCTe& zoro = FDM->ZORoCTe1();
  LimparDocumentos();
  // The signed document, when its file is there, receives the protocol the
  // query brings and becomes the processed document; a processed one is left
  // as it is.
  const std::string arquivo = CaminhoXmlCTe(chave);
  if (!ArquivoProcessado(arquivo) && std::filesystem::is_regular_file(arquivo)) {
    try {
      (void)zoro.Conhecimentos().LoadFromFile(arquivo, true);
    } catch (const std::exception&) {
      LimparDocumentos();
    }
  }
  cte::TCTeConsulta& q = zoro.Consulta();
  try {
    q.SetCTeChave(chave);
    (void)q.Executar();
  } catch (const std::exception&) {
    Mensagem = cte::EZORoCTeExceptionResultadoIncerto::Texto(chave);
    return TSituacao::SemResposta;
  }
  if (q.cStat == 0) {
    Mensagem = cte::EZORoCTeExceptionResultadoIncerto::Texto(chave);
    return TSituacao::SemResposta;
  }
  Mensagem = q.XMotivo;
  const bool daChave = dfe::ChaveAcessoSemPrefixo(q.protCTe.chDFe) == chave;
  TSituacao s = TSituacao::Outra;
  std::string status;
  if (q.cStat == 217) {
    s = TSituacao::Desconhecido;
  } else if (daChave && cte::TZORoCTe::cStatProcessado(q.protCTe.cStat) &&
             (cte::TZORoCTe::cStatCancelado(q.cStat) || q.Cancelado)) {
    s = TSituacao::Cancelado;
    status = kCancelada;
  } else if (daChave && cte::TZORoCTe::cStatProcessado(q.cStat) && cte::TZORoCTe::cStatProcessado(q.protCTe.cStat)) {
    s = TSituacao::Autorizado;
    status = kTransmitida;
  } else if (daChave && (Denegacao(q.cStat) || Denegacao(q.protCTe.cStat))) {
    s = TSituacao::Denegado;
    status = kDenegado;
  }

  if (s == TSituacao::Desconhecido) {
    // The request left without an answer never reached the authority: the
    // pending state of that key is cleared, and nothing else.
    if (Trim(Linha.Status) == kEnviadaSemRetorno && Trim(Linha.Chaveacesso) == chave) {
      TCteXml livre;
      if (!Trim(Linha.Numeroprotocolo).empty()) {
        livre = Linha;
        livre.Status.clear();
      }
      (void)TController_CteXml::Restaurar(CTe.Codcte, livre, chave, kEnviadaSemRetorno);
    }
    return s;
  }
  if (status.empty()) return s;

  // The key and protocol go with the status: a typed key of a CT-e without a
  // row creates it, and a later cancellation finds what it cites.
  TController_CteXml::TAlteracao a;
  a.Chaveacesso = chave;
  if (!q.protCTe.nProt.empty()) a.Numeroprotocolo = q.protCTe.nProt;
  a.Status = status;
  TController_CteXml::Gravar(CTe.Codcte, FEmpresaID, a);
  // The code of the authorised key is the CT-e's from now on: a later build
  // never makes another key for this number.
  if (ChaveDoCTe(CTe, chave) && CodigoDaChave(chave) != CTe.Cnf)
    TController_CTE::GravarCodigoNumerico(CTe.Codcte, CodigoDaChave(chave));
  if (s != TSituacao::Denegado && !ArquivoProcessado(arquivo)) {
    std::string aviso;
    if (zoro.Conhecimentos().Count() > 0) aviso = zoro.Conhecimentos().Items(0).AvisoAutorizacao;
    if (aviso.empty())
      aviso = "Documento processado (cteProc) não gravado: o XML assinado do CT-e não está em \"" + arquivo + "\".";
    Mensagem += "\r\n" + aviso;
  }
  return s;
}

}  // namespace cte::gestao
