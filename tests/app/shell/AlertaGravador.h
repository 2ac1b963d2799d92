#pragma once
// An alert interface for tests: records what the services would show and
// answers questions from a queue. Thread-safe (the schema update may run on a
// test's worker thread).
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "app/shell/IAlerta.h"

namespace testsupport {

class AlertaGravador : public app::IAlerta {
 public:
  std::vector<std::string> Eventos() {
    std::lock_guard l(m_);
    return eventos_;
  }
  std::vector<std::string> Mensagens() {
    std::lock_guard l(m_);
    return mensagens_;
  }
  void Limpar() {
    std::lock_guard l(m_);
    eventos_.clear();
    mensagens_.clear();
  }
  // Answers for the next questions (Alerta) and save dialogs, in order.
  void Responder(bool resposta) {
    std::lock_guard l(m_);
    respostas_.push_back(resposta);
  }
  void EscolherArquivo(std::string nome) {
    std::lock_guard l(m_);
    arquivos_.push_back(std::move(nome));
  }
  bool fotoOk = true;

  bool Alerta(std::string_view texto, app::TTipoAlerta tipo, std::string_view, std::string_view) override {
    std::lock_guard l(m_);
    mensagens_.emplace_back(texto);
    eventos_.push_back("alerta " + std::to_string(static_cast<int>(tipo)) + ": " + std::string(texto));
    // Plain messages (closed with Esc) answer nothing; questions take the queue.
    if (tipo == app::TTipoAlerta::TAPressioneESC || respostas_.empty()) return false;
    const bool r = respostas_.front();
    respostas_.pop_front();
    return r;
  }
  void Carregando(app::TTipoCarregando a) override { Add(a == app::TTipoCarregando::TCInicio ? "carregando" : "carregado"); }
  void AtualizaTextoCarregando(std::string_view t) override { Add("carregando: " + std::string(t)); }
  void ProgressoAtualizacaoInicio(int maximo, std::string_view t) override {
    Add("progresso inicio " + std::to_string(maximo) + ": " + std::string(t));
  }
  void ProgressoAtualizacao(int posicao, std::string_view t) override {
    Add("progresso " + std::to_string(posicao) + ": " + std::string(t));
  }
  void ProgressoAtualizacaoFim() override { Add("progresso fim"); }
  void CopiaSegurancaInicio() override { Add("copia inicio"); }
  void CopiaSegurancaFim() override { Add("copia fim"); }
  std::string EscolherArquivoSalvar(std::string_view, std::string_view proposto) override {
    std::lock_guard l(m_);
    eventos_.push_back("salvar " + std::string(proposto));
    if (arquivos_.empty()) return {};
    auto r = arquivos_.front();
    arquivos_.pop_front();
    return r;
  }
  bool SalvarFoto(const std::string& caminho) override;
  void ProcessarEventos() override {}

 private:
  void Add(std::string e) {
    std::lock_guard l(m_);
    eventos_.push_back(std::move(e));
  }
  std::mutex m_;
  std::vector<std::string> eventos_, mensagens_;
  std::deque<bool> respostas_;
  std::deque<std::string> arquivos_;
};

// Writes a small file in place of a screenshot.
inline bool AlertaGravador::SalvarFoto(const std::string& caminho) {
  if (!fotoOk) return false;
  FILE* f = std::fopen(caminho.c_str(), "wb");
  if (f == nullptr) return false;
  std::fputs("BM", f);
  std::fclose(f);
  Add("foto " + caminho);
  return true;
}

}  // namespace testsupport
