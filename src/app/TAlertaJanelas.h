#pragma once
// The alert interface of the program's windows: messages and questions as
// modal message boxes (the program's own alert dialog replaces them when it
// arrives), the loading window, the schema-update progress window, the backup
// window, the save dialog and screenshots of the program's own windows.
// Without a screen (--smoke runs) messages go to the standard error instead.
#include <QString>
#include <memory>

#include "app/shell/IAlerta.h"

class QLabel;
class QWidget;

namespace app {

class TFAtualizacaoBanco;
class TFCopiaSeguranca;

class TAlertaJanelas : public IAlerta {
 public:
  explicit TAlertaJanelas(bool semTela = false);
  ~TAlertaJanelas() override;

  bool Alerta(std::string_view texto, TTipoAlerta tipo, std::string_view botaoConfirmar,
              std::string_view botaoCancelar) override;
  void Carregando(TTipoCarregando acao) override;
  void AtualizaTextoCarregando(std::string_view texto) override;
  void ProgressoAtualizacaoInicio(int maximo, std::string_view texto) override;
  void ProgressoAtualizacao(int posicao, std::string_view texto) override;
  void ProgressoAtualizacaoFim() override;
  void CopiaSegurancaInicio() override;
  void CopiaSegurancaFim() override;
  std::string EscolherArquivoSalvar(std::string_view titulo, std::string_view nomeProposto) override;
  bool SalvarFoto(const std::string& caminho) override;
  void ProcessarEventos() override;

  [[nodiscard]] TFAtualizacaoBanco* JanelaAtualizacao() const { return atualizacao_.get(); }
  [[nodiscard]] TFCopiaSeguranca* JanelaCopia() const { return copia_.get(); }
  [[nodiscard]] QLabel* JanelaCarregando() const { return carregando_.get(); }

 private:
  static void Centralizar(QWidget& janela);
  bool semTela_;
  std::unique_ptr<TFAtualizacaoBanco> atualizacao_;
  std::unique_ptr<TFCopiaSeguranca> copia_;
  std::unique_ptr<QLabel> carregando_;
};

}  // namespace app
