#pragma once
// How the services of the shell talk to the user without Qt. Every message,
// question, progress window and screenshot goes through this interface; the
// windows of the program implement it (TAlertaJanelas in the application),
// tests use a recording one. Services receive it through TShell::Alerta().
#include <string>
#include <string_view>

namespace app {

// The alert kinds; callers pass them by value, so the order is fixed.
enum class TTipoAlerta { TAConfirmaCancela = 0, TASimNao = 1, TAPressioneESC = 2, TANaoSim = 3, TAPersonalizado = 4 };
// Loading window: TCInicio shows it, TCFim closes it.
enum class TTipoCarregando { TCInicio = 0, TCFim = 1 };

class IAlerta {
 public:
  virtual ~IAlerta() = default;

  // Modal message or question; true only for the confirming button. The two
  // captions are used by TAPersonalizado only.
  virtual bool Alerta(std::string_view texto, TTipoAlerta tipo, std::string_view botaoConfirmar = {},
                      std::string_view botaoCancelar = {}) = 0;

  // The loading window and its status text (long operations call these between steps).
  virtual void Carregando(TTipoCarregando acao) = 0;
  virtual void AtualizaTextoCarregando(std::string_view texto) = 0;

  // The schema-update progress window: shown with the bar's maximum, moved
  // with a position and a status text, closed at the end.
  virtual void ProgressoAtualizacaoInicio(int maximo, std::string_view texto) = 0;
  virtual void ProgressoAtualizacao(int posicao, std::string_view texto) = 0;
  virtual void ProgressoAtualizacaoFim() = 0;

  // The backup window, shown without blocking while the dump runs.
  virtual void CopiaSegurancaInicio() = 0;
  virtual void CopiaSegurancaFim() = 0;
  // The save dialog of the backup's extra copy: the chosen file name, or ""
  // when the user cancelled.
  virtual std::string EscolherArquivoSalvar(std::string_view titulo, std::string_view nomeProposto) = 0;

  // Saves a picture of the program's own windows (never the rest of the
  // desktop) as a file; false when there is nothing to show or it failed.
  virtual bool SalvarFoto(const std::string& caminho) = 0;
  // Lets pending window events run (repaints between long steps).
  virtual void ProcessarEventos() = 0;
};

// An alert interface that shows nothing and answers "no": services created
// before the windows exist, and tools without a screen.
class TAlertaSilencioso : public IAlerta {
 public:
  bool Alerta(std::string_view, TTipoAlerta, std::string_view, std::string_view) override { return false; }
  void Carregando(TTipoCarregando) override {}
  void AtualizaTextoCarregando(std::string_view) override {}
  void ProgressoAtualizacaoInicio(int, std::string_view) override {}
  void ProgressoAtualizacao(int, std::string_view) override {}
  void ProgressoAtualizacaoFim() override {}
  void CopiaSegurancaInicio() override {}
  void CopiaSegurancaFim() override {}
  std::string EscolherArquivoSalvar(std::string_view, std::string_view) override { return {}; }
  bool SalvarFoto(const std::string&) override { return false; }
  void ProcessarEventos() override {}
};

}  // namespace app
