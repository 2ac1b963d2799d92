#pragma once
// The CT-e service against the local authority peer (homologation in SP):
// stored CT-es of the carrier's registers, the service's component pointed at
// the peer, a DACTE printer that records its calls, and readers of what the
// service left behind (the xmlcte row, the files, the peer's requests).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DACTEGravador.h"
#include "DocumentoBase.h"
#include "EstacaoFilha.h"
#include "HttpsPeer.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/transmission/TZORoCTe.h"
#include "dfe/core/componente/DescargaEmDisco.h"
#include "framework/controllers/TConexaoDAO.h"
#include "framework/dao/TvxPoolQuery.h"
#include "platform/db/Connection.h"

namespace ctetest {

// A service whose component talks to the peer; `falha` fails the reception
// and event services, `falhaConsulta` the protocol query (see cte_sefaz.py);
// `esperaMs` holds each reception reply that long (a slow authority).
inline std::unique_ptr<cte::gestao::TvxCTe> ServicoNoPeer(const fxtest::HttpsPeer& peer, const std::string& falha = "",
                                                          const std::string& falhaConsulta = "", int esperaMs = 0) {
  auto s = std::make_unique<cte::gestao::TvxCTe>(0, false);
  cte::TZORoCTe& zoro = cte::gestao::TvxCTeAcesso(*s).Componente();
  auto& ws = zoro.Configuracoes().WebServices();
  ws.SetArquivoCA(fxtest::TestCert("ca.pem"));
  // Far above what the peer needs on a busy machine; no test waits for it.
  ws.SetTimeOut(60000);
  const std::string base = "https://127.0.0.1:" + std::to_string(peer.Port());
  std::string q = falha.empty() ? "" : "?falha=" + falha;
  if (esperaMs > 0) q += (q.empty() ? "?espera=" : "&espera=") + std::to_string(esperaMs);
  const std::string qc = falhaConsulta.empty() ? "" : "?falha=" + falhaConsulta;
  // The same addresses for both environments: the peer answers in its own
  // and refuses a document of the other.
  std::vector<std::string> tabela;
  for (const char* amb : {"H", "P"}) {
    const std::string h = amb;
    for (const std::string& l : std::vector<std::string>{
             "[CTe_SP_" + h + "]",
             "CTeStatusServico_4.00=" + base + "/ws/cte/status",
             "CTeRecepcaoSinc_4.00=" + base + "/ws/cte/recepcao" + q,
             "RecepcaoEvento_4.00=" + base + "/ws/cte/evento" + (falha.empty() ? "" : "?falha=" + falha),
             "CTeConsultaProtocolo_4.00=" + base + "/ws/cte/consulta" + qc,
             "CTeInutilizacao_3.00=" + base + "/ws/cte/inutilizacao",
             "URL-QRCode=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode",
             "URL-ConsultaCTe=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta",
             "[CTeOS_SP_" + h + "]",
             "CTeStatusServico_4.00=" + base + "/ws/cte/status",
             "CTeRecepcaoOS_4.00=" + base + "/ws/cte/recepcaoOS" + q,
             "RecepcaoEvento_4.00=" + base + "/ws/cte/evento" + q,
             "CTeConsultaProtocolo_4.00=" + base + "/ws/cte/consulta" + qc,
             "URL-QRCode=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode",
             "URL-ConsultaCTe=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta"})
      tabela.push_back(l);
  }
  ws.SetParams(tabela);
  zoro.CarregarTabelaServicos(false);
  return s;
}

// The local authority in homologation, for the program whose folder is
// `pasta`: no proxy between them, the official schemas beside the program
// (the component validates against them), a DACTE printer that records its
// calls (DefinirFabricaDACTE(nullptr) after the case).
inline std::unique_ptr<fxtest::HttpsPeer> AutoridadeLocal(const fs::path& pasta) {
  for (const char* v : {"https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(v);
  fs::create_directories(pasta / "Schemas");
  fs::create_directory_symlink(std::string(FX_SHARED_DIR) + "/schemas/CTe", pasta / "Schemas" / "CTe");
  cte::gestao::TDMvxCte::DefinirFabricaDACTE([] { return std::make_unique<cte::teste::TDACTEGravador>(); });
  return fxtest::HttpsPeer::SefazCTe({"--tpamb", "2"});
}

class ServicoComPeer : public DocumentoBase {
 protected:
  void SetUp() override {
    DocumentoBase::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    peer = AutoridadeLocal(programa.pasta());
  }

  void TearDown() override {
    if (peer) {
      EXPECT_EQ(peer->RespostasInvalidas(), "") << "o peer produziu respostas fora do schema";
    }
    cte::gestao::TDMvxCte::DefinirFabricaDACTE(nullptr);
    DocumentoBase::TearDown();
  }

  // The service on this case's peer (ServicoNoPeer).
  std::unique_ptr<cte::gestao::TvxCTe> Servico(const std::string& falha = "", const std::string& falhaConsulta = "",
                                               int esperaMs = 0) {
    return ServicoNoPeer(*peer, falha, falhaConsulta, esperaMs);
  }

  // A road CT-e ready to be sent (its cargo quantity included).
  int CTeRodoviario(int numero = 1234) {
    const int c = NovoCTe({{"numerocte", std::to_string(numero)}});
    Quantidade(c);
    return c;
  }
  // A chartered bus service of model 67 with the issuer's own vehicle.
  int CTeOS(int numero = 77) {
    const int veiculo = Id(
        "insert into veiculomdfe (placa, renanvan, ufplaca, emitenteproprietario, cpfcnpj, nome, ie) values "
        "('XYZ9A87', '98765432100', 'RJ', 'Emitente', '07658708000183', 'NAO VAI', '123') returning codveiculomdfe");
    return NovoCTe({{"codmodeloserie", std::to_string(codSerie67)},
                    {"numerocte", std::to_string(numero)},
                    {"tiposervico", "'Transporte de Pessoas'"},
                    {"tipotomador", "'Outros'"},
                    {"codtomador", std::to_string(codOutro)},
                    {"codremetente", "null"},
                    {"coddestinatario", "null"},
                    {"xdescserv", "'FRETAMENTO DE ONIBUS'"},
                    {"qcarga", "40"},
                    {"taf", "'123456789012'"},
                    {"nroregestadual", "''"},
                    {"codveiculonomdfe", std::to_string(veiculo)},
                    {"tpfretamento", "'Eventual'"},
                    {"dhviagem", "'2026-03-12 07:30:00'"}});
  }

  struct Linha {
    bool existe = false;
    std::string chave, protocolo, recibo, status;
    int linhas = 0;
  };
  Linha Xml(int codcte) {
    Linha l;
    const auto r = conn().ExecuteRaw("select coalesce(chaveacesso, ''), coalesce(numeroprotocolo, ''), "
                                     "coalesce(numerorecibo, ''), coalesce(status, '') from xmlcte where codcte = " +
                                     std::to_string(codcte) + " order by codxmlcte desc");
    l.linhas = static_cast<int>(r.rowCount());
    if (l.linhas == 0) return l;
    l.existe = true;
    l.chave = r.field(0, 0).AsText();
    l.protocolo = r.field(0, 1).AsText();
    l.recibo = r.field(0, 2).AsText();
    l.status = r.field(0, 3).AsText();
    return l;
  }

  // A correction letter written straight into the tables, as old data or
  // another program may hold it; its key.
  int CartaNoBanco(int codcte, int seq, const cte::gestao::TCteCorrecoes& itens,
                   const std::string& status = "Pendente") {
    const int cod = Id("insert into cte_cce (codcte, nseqevento, status) values (" + std::to_string(codcte) + ", " +
                       std::to_string(seq) + ", '" + status + "') returning codcte_cce");
    int ordem = 0;
    for (const auto& i : itens)
      conn().ExecuteRaw("insert into cte_cce_correcao (codcte_cce, ordem, grupoalterado, campoalterado, valoralterado, "
                        "nroitemalterado) values (" + std::to_string(cod) + ", " + std::to_string(++ordem) + ", '" +
                        i.GrupoAlterado + "', '" + i.CampoAlterado + "', '" + i.ValorAlterado + "', " +
                        std::to_string(i.NroItemAlterado) + ")");
    return cod;
  }

  // The locks of the CT-e (held or awaited) in this case's database, as a
  // from-clause over pg_locks `l`: other test programs lock their own CT-e of
  // the same code.
  static std::string TravasDoCTe(int codcte) {
    return "pg_locks l where l.locktype = 'advisory' and l.classid = 1129604436 and l.objsubid = 2 and l.objid = " +
           std::to_string(codcte) + " and l.database = (select oid from pg_database where datname = current_database())";
  }

  // Waits (at most two minutes) until no session holds the CT-e's lock: the
  // server lets it go only once it has seen the holder's connection end.
  void EsperarTravaLivre(int codcte) {
    const std::string sql = "select count(*) from " + TravasDoCTe(codcte);
    for (int i = 0; i < 2400; ++i) {
      if (conn().ExecuteRaw(sql).field(0, 0).AsInt64() == 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "CT-e " << codcte << " still held after two minutes";
  }

  // A station of the office as a child process (fxtest::EstacaoFilha) whose
  // controllers work on a database connection of its own: `preparar` runs
  // there at once (a service made, a window's copy read) and gives the work
  // it runs once let go.
  std::unique_ptr<fxtest::EstacaoFilha> EstacaoPropria(
      const std::function<fxtest::EstacaoFilha::Trabalho()>& preparar) {
    // No save of this process may be in flight in the child's copy of it.
    dfe::TDescargaEmDisco::Instancia().Aguardar();
    LargarPreparadosAntesDoFork();
    return std::make_unique<fxtest::EstacaoFilha>([this, preparar] {
      // Never freed: the child ends with _exit.
      auto* propria = new platform::db::Connection(database().params());
      vx::TConexaoDAO::Define(propria);
      return preparar();
    });
  }

  // Another station sending the CT-e to an authority that holds its reply:
  // returned once the authority has authorised it, the station waiting for
  // the reply and holding the CT-e (its pid() -1 when no process could be
  // started). The caller ends it (Matar).
  std::unique_ptr<fxtest::EstacaoFilha> EstacaoAguardandoResposta(int codcte) {
    auto estacao = EstacaoPropria([this, codcte] {
      std::shared_ptr<cte::gestao::TvxCTe> servico = Servico("segurar");
      return fxtest::EstacaoFilha::Trabalho([servico, codcte] {
        std::string msg;
        (void)servico->Transmitir(codcte, msg);
        return msg;
      });
    });
    if (estacao->pid() < 0) return estacao;
    estacao->Largar();
    for (int i = 0; i < 2400 && peer->Autorizados().empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return estacao;
  }

  // The child of a fork shares this process's session socket: when it sets
  // its own connection it lets go the queries pooled on this one, whose
  // DEALLOCATE would then reach this process's session and drop statements it
  // still uses. Let go here first, by this process, on its own session.
  static void LargarPreparadosAntesDoFork() {
    platform::db::Connection* dao = nullptr;
    try {
      dao = &vx::TConexaoDAO::GetConn();
    } catch (const std::exception&) {
      return;  // no connection of the controllers yet: nothing pooled
    }
    vx::TvxPoolQuery::DescartarConexao(*dao);
  }

  // Requests the peer received on a path that starts with `servico`.
  int Pedidos(const std::string& servico) {
    int n = 0;
    for (const auto& r : peer->Requests())
      if (r.path.rfind(servico, 0) == 0) ++n;
    return n;
  }

  std::unique_ptr<fxtest::HttpsPeer> peer;
};

}  // namespace ctetest
