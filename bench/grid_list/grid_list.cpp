// grid_list [-n N]: opens N rows in a list form under the offscreen platform and
// prints the time of opening the list, of one title-click sort and of one
// keystroke of the simple search. Goal: each under 1 s at 100,000 rows.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/forms/TFListaPadrao.h"
#include "app/forms/TPesquisaLista.h"
#include "app/kit/TDBGridC.h"
#include "app/shell/TShell.h"
#include "platform/dataset/MemDataSet.h"

namespace db = platform::db;

namespace {

double Segundos(std::chrono::steady_clock::time_point inicio) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

}  // namespace

int main(int argc, char** argv) {
  int n = 100000;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-n") == 0) n = std::max(1, std::atoi(argv[i + 1]));
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication aplicacao(argc, argv);
  // The form's layout routines need a company database; without one their
  // error goes to a log in a temporary folder, not beside this program.
  const auto pasta = std::filesystem::temp_directory_path() / ("grid_list_" + std::to_string(::getpid()));
  std::filesystem::create_directories(pasta);
  app::TShell::DefinirArquivoPrograma(pasta / "grid_list");

  platform::dataset::MemDataSet dados;
  dados.AddColumn("codigo", db::FieldType::Integer);
  dados.AddColumn("nome", db::FieldType::String, 60);
  dados.AddColumn("cidade", db::FieldType::String, 41);
  dados.AddColumn("valor", db::FieldType::Float);
  const char* cidades[] = {"Curitiba", "Londrina", "Maringá", "Cascavel", "Ponta Grossa"};
  for (int i = 0; i < n; ++i)
    dados.AddRow({db::Value(std::int32_t{i + 1}), db::Value("Participante " + std::to_string((i * 7919) % n)),
                  db::Value(cidades[i % 5]), db::Value(i * 1.25)});

  app::forms::TFListaPadrao lista;
  lista.setWindowTitle("Lista");
  lista.resize(900, 520);
  lista.DSLista->SetDataSet(&dados);

  auto t = std::chrono::steady_clock::now();
  lista.show();  // loads the list (and tries the user's layout)
  QApplication::processEvents();
  const double abrir = Segundos(t);

  auto* grade = lista.findChild<app::kit::TDBGridC*>("DGLista");
  t = std::chrono::steady_clock::now();
  grade->OrdenarPorTitulo(grade->ColunaDoCampo("nome"));
  QApplication::processEvents();
  const double ordenar = Segundos(t);

  t = std::chrono::steady_clock::now();
  app::forms::TPesquisaLista::PesquisaFiltrarLista(dados, "9", 0, {});
  QApplication::processEvents();
  const double tecla = Segundos(t);

  std::printf("rows %d\nopen %.3f s\ntitle-click sort %.3f s\nsimple-search keystroke %.3f s (%d rows shown)\n", n,
              abrir, ordenar, tecla, dados.RecordCount());
  lista.hide();
  std::filesystem::remove_all(pasta);
  return 0;
}
