#include "cte/management/core/TImportacaoNFe.h"

#include <cmath>
#include <exception>

#include "cte/management/core/TController_CteNf.h"
#include "cte/management/core/TController_QtdCargaCet.h"
#include "dfe/nfe/TNotasFiscais.h"
#include "framework/controllers/TConexaoDAO.h"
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

}  // namespace

TResultadoImportacaoNFe TImportacaoNFe::ImportarArquivos(int32_t codcte, const std::vector<std::string>& arquivos) {
  TResultadoImportacaoNFe r;
  std::vector<nfe::TNFe> notas;
  for (const std::string& arquivo : arquivos) {
    nfe::TNotasFiscais leitura;
    try {
      leitura.LoadFromFile(arquivo);
    } catch (const std::exception& e) {
      Relatar(r.relatorio, arquivo, e.what());
      continue;
    }
    nfe::TNFe& nota = leitura.Items(0);
    if (Aparado(nota.procNFe.chDFe).empty()) {
      Relatar(r.relatorio, arquivo, "NFe sem Protocolo de Autorização");
      continue;
    }
    notas.push_back(nota);
  }
  if (notas.empty()) return r;

  platform::db::Transaction tx(vx::TConexaoDAO::GetConn());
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

  if (nota.transp.vol.empty()) return;
  const nfe::TVol& vol = nota.transp.vol.front();
  if (vol.pesoB > 0) TController_QtdCargaCet::SomarQuantidade(codcte, "KG", "KG", vol.pesoB);
  if (vol.qVol > 0 && !Aparado(vol.esp).empty())
    TController_QtdCargaCet::SomarQuantidade(codcte, "UNIDADE", vol.esp, static_cast<double>(vol.qVol));
}

}  // namespace cte::gestao
