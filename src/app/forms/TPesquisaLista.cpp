#include "app/forms/TPesquisaLista.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataSet.h"

namespace app::forms {

namespace {

std::string SemDirecao(std::string_view sort) {
  // The sort text loses " DESC", " ASC" and blanks, whatever their case.
  std::string s(sort), r;
  std::string maius;
  for (char c : s) maius += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* p : {" DESC", " ASC"}) {
    for (std::size_t i; (i = maius.find(p)) != std::string::npos;) {
      maius.erase(i, std::string(p).size());
      s.erase(i, std::string(p).size());
    }
  }
  for (char c : s)
    if (c != ' ') r += c;
  return r;
}

std::vector<std::string> Palavras(std::string_view texto) {
  std::vector<std::string> r;
  std::string atual;
  bool frase = false;
  for (char c : texto) {
    if (c == '|') {
      frase = !frase;
      continue;
    }
    if (!frase && (c == ' ' || c == '*')) {
      if (!atual.empty()) r.push_back(atual);
      atual.clear();
      continue;
    }
    atual += c;
  }
  if (!atual.empty()) r.push_back(atual);
  return r;
}

}  // namespace

std::string TPesquisaLista::Padrao(std::string_view palavra) {
  // What the user typed is matched as typed: a "%" or "_" of a name is no wildcard.
  std::string r = "'%";
  for (char c : palavra) {
    if (c == '\'') r += '\'';
    if (c == '%' || c == '_' || c == '\\') r += '\\';
    r += c;
  }
  return r + "%'";
}

std::string TPesquisaLista::Expressao(std::string_view texto, int tipo, std::string_view sort,
                                      const std::vector<std::string>& colunas, bool* semSort) {
  if (semSort != nullptr) *semSort = false;
  if (texto.empty()) return {};
  std::string r;
  if (tipo == 0) {
    std::vector<std::string> campos;
    const std::string ordem = SemDirecao(sort);
    std::size_t inicio = 0;
    while (inicio <= ordem.size()) {
      const std::size_t fim = std::min(ordem.find(',', inicio), ordem.size());
      if (fim > inicio) campos.push_back(ordem.substr(inicio, fim - inicio));
      inicio = fim + 1;
    }
    // A list never sorted searches the window's default column.
    if (campos.empty()) campos = colunas;
    if (campos.empty() && semSort != nullptr) *semSort = true;
    for (const auto& campo : campos)
      if (!campo.empty()) r += (r.empty() ? "" : " or ") + campo + " like " + Padrao(texto);
    return r;
  }
  // A repeated word adds nothing new; it is skipped.
  std::vector<std::string> vistas;
  for (const std::string& p : Palavras(texto)) {
    if (std::find(vistas.begin(), vistas.end(), p) != vistas.end()) continue;
    vistas.push_back(p);
    std::string grupo;
    for (const auto& c : colunas) grupo += (grupo.empty() ? "" : " or ") + c + " like " + Padrao(p);
    if (grupo.empty()) continue;
    r += (r.empty() ? "(" : " and (") + grupo + ")";
  }
  return r;
}

void TPesquisaLista::PesquisaFiltrarLista(platform::dataset::DataSet& dados, std::string_view texto, int tipo,
                                          const std::vector<std::string>& colunas) {
  try {
    bool semSort = false;
    const std::string e = Expressao(texto, tipo, dados.Sort(), colunas, &semSort);
    if (semSort) TShell::Alerta().Alerta("Selecione uma Coluna a ser Pesquisada!", TTipoAlerta::TAPressioneESC);
    dados.SetFilter(e);
    // The filter keeps the current row when it is among the matches; what was
    // typed is better served by the first match in the list's order.
    if (!e.empty()) dados.First();
  } catch (const std::exception& erro) {
    TLogErro::GravaLog("UFuncoesFormularioPadrao", "", "PesquisaFiltrarLista", erro, true, false);
  }
}

}  // namespace app::forms
