#include "app/shell/TProjeto.h"

#include <malloc.h>

#include <filesystem>

#include "app/shell/THistoricoRegistro.h"
#include "app/shell/TEncerramentoInstancias.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TProcesso.h"
#include "app/shell/TShell.h"
#include "app/shell/TUsoRegistro.h"
#include "platform/dataset/Query.h"
#include "platform/db/DbError.h"
#include "platform/db/ErrorObserverPause.h"
#include "platform/db/Transaction.h"
#include "platform/files/ArquivoConfiavel.h"
#include "platform/ini/IniFile.h"

namespace app {

namespace ds = platform::dataset;
namespace db = platform::db;

namespace {

// SQLSTATE foreign_key_violation.
constexpr const char* kViolacaoChaveEstrangeira = "23503";

}  // namespace

bool TProjeto::Gravar(ds::DataSet* listaChamada, std::string_view modulo, std::string_view tabela, ds::Query& dados,
                      std::string_view campoChave, const std::function<void()>& fecharFormulario, bool fechar,
                      const std::function<bool()>& naTransacao, const std::function<void()>& soltar) {
  const auto terminou = [&soltar] {
    if (soltar) soltar();
  };
  try {
    long long chave = 0;
    if (dados.Editing()) {
      const TTipoAlteracao tipo =
          dados.state() == ds::DataSet::State::Insert ? TTipoAlteracao::Insercao : TTipoAlteracao::Alteracao;
      chave = dados.FieldByName(campoChave).AsInteger();
      db::Connection& conexao = dados.connection();
      std::unique_ptr<db::Transaction> tx;
      if (!conexao.InTransaction()) tx = std::make_unique<db::Transaction>(conexao);
      if (naTransacao && !naTransacao()) {
        tx.reset();  // the transaction ends with nothing written
        terminou();
        return false;
      }
      (void)THistoricoRegistro::GravaHistoricoRegistro(conexao, dados, modulo, tabela, static_cast<int>(chave), 0, tipo);
      dados.ApplyUpdates();  // joins the transaction above
      if (tx) tx->Commit();
    } else if (!dados.IsEmpty() && dados.FindField(campoChave) >= 0 && !dados.Eof()) {
      chave = dados.FieldByName(campoChave).AsInteger();
    }
    terminou();
    if (fechar) {
      if (fecharFormulario) fecharFormulario();
      (void)TShell::Alerta().Alerta("Operação realizada com sucesso!", TTipoAlerta::TAPressioneESC);
    }
    if (listaChamada != nullptr) RelerLista(modulo, tabela, *listaChamada, campoChave, chave);
    return true;
  } catch (const std::exception& e) {
    terminou();
    TLogErro::GravaLog(modulo, tabela, "Gravar", e, true, false);
    return false;
  }
}

void TProjeto::RelerLista(std::string_view modulo, std::string_view tabela, ds::DataSet& lista,
                          std::string_view campoChave, long long chave) {
  try {
    lista.Refresh();
    if (chave > 0) (void)lista.Locate(campoChave, {static_cast<std::int64_t>(chave)});
  } catch (const std::exception& e) {
    // The step has told the clerk how it ended; its list read again is a
    // courtesy, and a second message for it (a connection lost after the
    // commit) would make two for one action. F5 reads the list again, and
    // says why when it cannot.
    TLogErro::GravaLog(modulo, tabela, "RelerLista", e.what(), false, false);
  }
}

void TProjeto::Cancelar(std::string_view modulo, std::string_view tabela, ds::DataSet&, std::string_view) {
  try {
    (void)TShell::Alerta().Alerta("Operação Cancelada Com Sucesso!", TTipoAlerta::TAPressioneESC);
  } catch (const std::exception& e) {
    TLogErro::GravaLog(modulo, tabela, "Cancelar", e, true, false);
  }
}

bool TProjeto::Excluir(std::string_view modulo, std::string_view tabela, ds::Query& dados, std::string_view campoChave,
                       const std::function<void()>& soltar) {
  const auto terminou = [&soltar] {
    if (soltar) soltar();
  };
  db::Connection* conexao = nullptr;
  std::int64_t chave = 0;
  try {
    chave = dados.FieldByName(campoChave).AsInteger();
    conexao = &dados.connection();
    // A row still in use is refused before anything is written, naming who uses it.
    if (const std::string uso = TUsoRegistro::Mensagem(*conexao, tabela, campoChave, chave); !uso.empty()) {
      terminou();
      (void)TShell::Alerta().Alerta(uso, TTipoAlerta::TAPressioneESC);
      return false;
    }
    // The server's words go to the log below; the user is told plainly, once.
    const db::ErrorObserverPause silencio(*conexao);
    std::unique_ptr<db::Transaction> tx;
    if (!conexao->InTransaction()) tx = std::make_unique<db::Transaction>(*conexao);
    (void)THistoricoRegistro::GravaHistoricoRegistro(*conexao, dados, modulo, tabela, static_cast<int>(chave), 0,
                                                     TTipoAlteracao::Exclusao);
    dados.Delete();
    dados.ApplyUpdates();
    if (tx) tx->Commit();
    terminou();
    return true;
  } catch (const std::exception& e) {
    // A failed delete written at once left the row in the dataset; a cached one
    // is restored so the list shows what the database still holds.
    if (dados.CachedUpdates()) dados.CancelUpdates();
    TLogErro::GravaLog(modulo, tabela, "Excluir", e.what(), false, false);
    std::string texto = "Não Foi Possível Excluir o Registro Selecionado!";
    // Another station may have put the row to use between the check and the
    // delete: the key refused it, and the user is told by whom.
    const auto* erro = dynamic_cast<const db::DbError*>(&e);
    if (erro != nullptr && erro->sqlState() == kViolacaoChaveEstrangeira && conexao != nullptr &&
        !conexao->InTransaction()) {
      try {
        if (std::string uso = TUsoRegistro::Mensagem(*conexao, tabela, campoChave, chave); !uso.empty())
          texto = std::move(uso);
      } catch (const std::exception& outro) {
        TLogErro::GravaLog(modulo, tabela, "Excluir", outro.what(), false, false);
      }
    }
    terminou();
    (void)TShell::Alerta().Alerta(texto, TTipoAlerta::TAPressioneESC);
    return false;
  }
}

void TProjeto::LiberaMemoria() {
  try {
    (void)malloc_trim(0);
    TShell::Alerta().ProcessarEventos();
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Funcoes", {}, "LiberaMemoria", e, true, false);
  }
}

void TProjeto::ChamaSuporte() {
  try {
    using platform::files::ArquivoConfiavel;
    const std::filesystem::path arquivoIni = TShell::ArquivoIni();
    const platform::ini::IniFile ini(arquivoIni);
    const std::string caminho = ini.ReadString("suporte", "caminho");
    // The tool runs with this user's rights: only a file that no other account
    // can have chosen (the setting naming it included) or changed is started,
    // and it is started from the very file checked.
    const ArquivoConfiavel ferramenta(caminho);
    if (caminho.empty() || ferramenta.Ausente() || ferramenta.Motivo() == ArquivoConfiavel::kNaoComum) {
      (void)TShell::Alerta().Alerta(
          caminho.empty() ? "Ferramenta de suporte não configurada (arquivo.ini, seção suporte, chave caminho)."
                          : "Ferramenta de suporte não encontrada: " + caminho,
          TTipoAlerta::TAPressioneESC);
      return;
    }
    std::string motivo = ferramenta.Motivo();
    if (motivo.empty())
      if (const std::string recusaIni = ArquivoConfiavel::MotivoRecusa(arquivoIni); !recusaIni.empty())
        motivo = arquivoIni.string() + ": " + recusaIni;
    if (!motivo.empty()) {
      (void)TShell::Alerta().Alerta("Ferramenta de suporte " + caminho + " recusada: " + motivo,
                                    TTipoAlerta::TAPressioneESC);
      return;
    }
    // One instance at a time: those still running (started here, or by anyone
    // of this user from the same file) are asked to close their windows and
    // end before the new one starts.
    (void)TEncerramentoInstancias::Encerrar(caminho);
    std::vector<std::string> argumentos;
    for (const char* chave : {"endereco", "chave"}) {
      const std::string v = ini.ReadString("suporte", chave);
      if (!v.empty()) argumentos.push_back(v);
    }
    if (!TProcesso::IniciarAberto(ferramenta.Descritor(), caminho, argumentos))
      (void)TShell::Alerta().Alerta("Não foi possível iniciar a ferramenta de suporte: " + caminho,
                                    TTipoAlerta::TAPressioneESC);
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Funcoes", {}, "ChamaSuporte", e, true, false);
  }
}

}  // namespace app
