// A PKCS#11 module for tests that stands in front of SoftHSM2 and blocks the
// user PIN after a count of wrong tries, as smart cards do (SoftHSM2 itself
// counts none). Every call goes to SoftHSM2 but C_Login and C_GetTokenInfo.
// The tries left live in the file FX_PKCS11_TENTATIVAS names (3 when it is
// missing), so the count survives the module being stopped and loaded again.
#include <dlfcn.h>
#include <p11-kit/pkcs11.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kTentativas = 3;
CK_FUNCTION_LIST* g_real = nullptr;
CK_FUNCTION_LIST g_lista;

std::string Arquivo() {
  const char* p = std::getenv("FX_PKCS11_TENTATIVAS");
  return p ? p : "";
}

int Restantes() {
  FILE* f = std::fopen(Arquivo().c_str(), "r");
  if (!f) return kTentativas;
  int n = kTentativas;
  if (std::fscanf(f, "%d", &n) != 1) n = kTentativas;
  std::fclose(f);
  return n;
}

void Gravar(int n) {
  if (FILE* f = std::fopen(Arquivo().c_str(), "w")) {
    std::fprintf(f, "%d\n", n);
    std::fclose(f);
  }
}

CK_RV Login(CK_SESSION_HANDLE s, CK_USER_TYPE user, CK_UTF8CHAR* pin, CK_ULONG len) {
  if (user != CKU_USER) return g_real->C_Login(s, user, pin, len);
  const int n = Restantes();
  if (n <= 0) return CKR_PIN_LOCKED;
  const CK_RV rv = g_real->C_Login(s, user, pin, len);
  if (rv == CKR_PIN_INCORRECT) Gravar(n - 1);
  if (rv == CKR_OK) Gravar(kTentativas);
  return rv;
}

CK_RV TokenInfo(CK_SLOT_ID slot, CK_TOKEN_INFO* info) {
  const CK_RV rv = g_real->C_GetTokenInfo(slot, info);
  if (rv != CKR_OK) return rv;
  const int n = Restantes();
  info->flags &= ~(CKF_USER_PIN_COUNT_LOW | CKF_USER_PIN_FINAL_TRY | CKF_USER_PIN_LOCKED);
  if (n < kTentativas) info->flags |= CKF_USER_PIN_COUNT_LOW;
  if (n == 1) info->flags |= CKF_USER_PIN_FINAL_TRY;
  if (n <= 0) info->flags |= CKF_USER_PIN_LOCKED;
  return CKR_OK;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) CK_RV C_GetFunctionList(CK_FUNCTION_LIST** list) {
  if (!g_real) {
    void* h = dlopen(FX_SOFTHSM2_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (!h) return CKR_GENERAL_ERROR;
    auto get = reinterpret_cast<CK_C_GetFunctionList>(dlsym(h, "C_GetFunctionList"));
    if (!get || get(&g_real) != CKR_OK) return CKR_GENERAL_ERROR;
    g_lista = *g_real;
    g_lista.C_Login = &Login;
    g_lista.C_GetTokenInfo = &TokenInfo;
  }
  *list = &g_lista;
  return CKR_OK;
}
