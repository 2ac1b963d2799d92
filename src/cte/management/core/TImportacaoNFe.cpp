#include "cte/management/core/TImportacaoNFe.h"

#include <cmath>
#include <exception>
#include <map>
#include <string>

#include "cte/management/core/TAlteracaoCTe.h"
#include "cte/management/core/TController_CteNf.h"
#include "cte/management/core/TController_QtdCargaCet.h"
#include "dfe/nfe/TConferenciaNFe.h"
#include "dfe/nfe/TNotasFiscais.h"
#include "framework/controllers/TConexaoDAO.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace cte::gestao {

namespace {

std::string Aparado(const std::string& s) {
  const auto i = s.find_first_not_of(" \t\r\n");
  if (i == std::string::npos) return {};
  return s.substr(i, s.find_last_not_of(" \t\r\n") - i + 1);
}

void Relatar(std::string& relatorio, const std::string& arquivo, const std::string& erro) {
  relatorio += "Arquivo: " + arquivo + "\r\n";
  relatorio += "Erro   : " + erro + "\r\n";
}

// Why the note cannot be a document of the CT-e; empty when it can. Only an
// NF-e (model 55) carrying its own key (one that agrees with the note and
// whose check digit holds; its signature holding when it carries one) whose
// protocol authorises that very note (cStat 100, or 150 when authorised late) is taken: a consumer note (model 65) does not go with
// cargo, and a denied note was never valid.
std::string Recusa(const nfe::TNFe& nota) {
  if (nota.ide.modelo == 65) return "NFC-e (modelo 65) não pode ser documento de CT-e";
  if (nota.ide.modelo != 55)
    return "Documento de modelo " + std::to_string(nota.ide.modelo) + " não é uma NF-e (modelo 55)";
  const std::string chave = Aparado(nota.procNFe.chDFe);
  if (chave.empty()) return "NFe sem Protocolo de Autorização";
  const int32_t cStat = nota.procNFe.cStat;
  if (cStat != 100 && cStat != 150) {
    const std::string motivo = Aparado(nota.procNFe.xMotivo);
    return "NF-e não autorizada (cStat " + (cStat > 0 ? std::to_string(cStat) : std::string("ausente")) +
           (motivo.empty() ? "" : ": " + motivo) + ")";
  }
  // The note names itself (infNFe's Id): without that key, a protocol of any
  // other note would pass for its own.
  if (!nfe::TConferenciaNFe::NaFormaDeChave(nota.chNFe)) return "NF-e sem chave de acesso própria (Id de infNFe)";
  if (chave != nota.chNFe) return "Protocolo de autorização de outra NF-e (chave " + chave + ")";
  // The key the CT-e will reference must be this very note's, and a signed
  // note must be the one that was signed.
  return nfe::TConferenciaNFe::Recusa(nota);
}

// The cargo row's measure type holds 20 characters (as the CT-e's tpMed); a
// longer species keeps its first 20, cut between whole characters.
std::string Especie(const std::string& esp) {
  std::string r;
  int caracteres = 0;
  for (std::size_t i = 0; i < esp.size(); ++i) {
    const auto c = static_cast<unsigned char>(esp[i]);
    if ((c & 0xC0) != 0x80 && ++caracteres > 20) break;
    r += esp[i];
  }
  return r;
}

}  // namespace

TResultadoImportacaoNFe TImportacaoNFe::ImportarArquivos(int32_t codcte, const std::vector<std::string>& arquivos) {
  TResultadoImportacaoNFe r;
  std::vector<nfe::TNFe> notas;
  // A note is counted once: chosen twice (two copies of its file), its value and
  // weight would go into the CT-e twice. The key and the file that brought it.
  std::map<std::string, std::string> importadas;
  for (const std::string& arquivo : arquivos) {
    nfe::TNotasFiscais leitura;
    try {
      leitura.LoadFromFile(arquivo);
    } catch (const std::exception& e) {
      Relatar(r.relatorio, arquivo, e.what());
      continue;
    }
    nfe::TNFe& nota = leitura.Items(0);
    if (const std::string recusa = Recusa(nota); !recusa.empty()) {
      Relatar(r.relatorio, arquivo, recusa);
      continue;
    }
    const std::string chave = Aparado(nota.procNFe.chDFe);
    if (const auto antes = importadas.find(chave); antes != importadas.end()) {
      Relatar(r.relatorio, arquivo, "NF-e " + chave + " já importada pelo arquivo " + antes->second);
      continue;
    }
    importadas.emplace(chave, arquivo);
    notas.push_back(nota);
  }
  if (notas.empty()) return r;

  // The files are read before the CT-e is held; its status is read under
  // the lock a transmission takes, and the rows are replaced while it is held.
  platform::db::Connection& conexao = vx::TConexaoDAO::GetConn();
  const TAlteracaoCTe alteracao(conexao, codcte, TAlteracaoCTe::TTipo::Alteracao, TAlteracaoCTe::TAlcance::Sessao,
                                TAtividadeCTe::Importacao);
  alteracao.Exigir();
  platform::db::Transaction tx(conexao);
  TController_CteNf::ExcluirPorCte(codcte);
  TController_QtdCargaCet::ExcluirPorCte(codcte);
  vx::Currency total;
  for (const nfe::TNFe& nota : notas) {
    total = total + nota.total.ICMSTot.vNF;
    ImportarNFe(codcte, nota);
  }
  tx.Commit();
  r.total = total;
  r.importadas = static_cast<int>(notas.size());
  return r;
}

void TImportacaoNFe::ImportarNFe(int32_t codcte, const nfe::TNFe& nota) {
  const std::string chave = nota.procNFe.chDFe;
  auto linha = TController_CteNf::GetPorChave(codcte, chave);
  linha->Modelo = std::to_string(nota.ide.modelo);
  linha->Serie = std::to_string(nota.ide.serie);
  linha->Numero = nota.ide.nNF;
  // The document row keeps the day of emission only.
  linha->Dataemissao = vx::TDate(std::floor(nota.ide.dEmi.value));
  linha->Valortotal = nota.total.ICMSTot.vNF.ToDouble();
  linha->Chaveacesso = chave;
  TController_CteNf::Salvar(*linha);

  for (const nfe::TVol& vol : nota.transp.vol) {
    if (vol.pesoB > 0) TController_QtdCargaCet::SomarQuantidade(codcte, "KG", "KG", vol.pesoB);
    const std::string especie = Especie(Aparado(vol.esp));
    if (vol.qVol > 0 && !especie.empty())
      TController_QtdCargaCet::SomarQuantidade(codcte, "UNIDADE", especie, static_cast<double>(vol.qVol));
  }
}

}  // namespace cte::gestao
