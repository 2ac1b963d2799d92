// A shared library that is no PKCS#11 module: loading it runs its constructor,
// which writes "carregado" to the file FX_MARCA_MODULO names. A test that
// finds no such file knows the library's code never ran.
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void Marcar() {
  const char* arquivo = std::getenv("FX_MARCA_MODULO");
  if (arquivo == nullptr) return;
  if (FILE* f = std::fopen(arquivo, "w")) {
    std::fputs("carregado\n", f);
    std::fclose(f);
  }
}

}  // namespace
