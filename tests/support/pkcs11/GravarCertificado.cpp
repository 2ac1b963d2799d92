// Writes a certificate object onto a test token (the key is imported by
// softhsm2-util, which cannot import certificates):
//   fx_token_gravar_certificado MODULE TOKEN-LABEL PIN CERT.der ID-HEX OBJECT-LABEL
// Runs as a process of its own so the module it starts and stops is not the
// one the test's code holds.
#include <dlfcn.h>
#include <openssl/x509.h>
#include <p11-kit/pkcs11.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int Falha(const char* passo, CK_RV rv) {
  std::fprintf(stderr, "%s: 0x%lx\n", passo, static_cast<unsigned long>(rv));
  return 1;
}

std::string Hex(const std::string& h) {
  std::string out;
  for (size_t i = 0; i + 1 < h.size(); i += 2) out += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s MODULE TOKEN PIN CERT.der ID-HEX LABEL\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[4], std::ios::binary);
  std::string der((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (der.empty()) return Falha("certificate file", 0);
  void* h = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!h) return Falha("dlopen", 0);
  auto getList = reinterpret_cast<CK_C_GetFunctionList>(dlsym(h, "C_GetFunctionList"));
  CK_FUNCTION_LIST* f = nullptr;
  if (!getList || getList(&f) != CKR_OK) return Falha("C_GetFunctionList", 0);
  if (CK_RV rv = f->C_Initialize(nullptr); rv != CKR_OK) return Falha("C_Initialize", rv);
  CK_SLOT_ID slots[16];
  CK_ULONG n = 16;
  if (CK_RV rv = f->C_GetSlotList(CK_TRUE, slots, &n); rv != CKR_OK) return Falha("C_GetSlotList", rv);
  CK_SLOT_ID slot = 0;
  bool achou = false;
  for (CK_ULONG i = 0; i < n && !achou; ++i) {
    CK_TOKEN_INFO ti{};
    if (f->C_GetTokenInfo(slots[i], &ti) != CKR_OK) continue;
    std::string label(reinterpret_cast<char*>(ti.label), sizeof ti.label);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    if (label == argv[2]) {
      slot = slots[i];
      achou = true;
    }
  }
  if (!achou) return Falha("token not found", 0);
  CK_SESSION_HANDLE s;
  if (CK_RV rv = f->C_OpenSession(slot, CKF_SERIAL_SESSION | CKF_RW_SESSION, nullptr, nullptr, &s); rv != CKR_OK)
    return Falha("C_OpenSession", rv);
  if (CK_RV rv = f->C_Login(s, CKU_USER, reinterpret_cast<CK_UTF8CHAR*>(argv[3]), std::strlen(argv[3])); rv != CKR_OK)
    return Falha("C_Login", rv);
  CK_OBJECT_CLASS cls = CKO_CERTIFICATE;
  CK_CERTIFICATE_TYPE type = CKC_X_509;
  CK_BBOOL sim = CK_TRUE, nao = CK_FALSE;
  std::string id = Hex(argv[5]);
  // The subject is required of a certificate object; issuer and serial help
  // other tools find it.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
  X509* x = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
  auto codificar = [](auto* item, auto i2d) {
    unsigned char* out = nullptr;
    const int n = i2d(item, &out);
    std::string s(reinterpret_cast<char*>(out), n > 0 ? static_cast<size_t>(n) : 0);
    OPENSSL_free(out);
    return s;
  };
  // Bytes that are no certificate go as they are (a broken object for the
  // tests of what the program does with one), under an empty name.
  std::string sujeito("\x30\x00", 2), emissor("\x30\x00", 2), serie("\x02\x01\x01", 3);
  if (x) {
    sujeito = codificar(X509_get_subject_name(x), i2d_X509_NAME);
    emissor = codificar(X509_get_issuer_name(x), i2d_X509_NAME);
    serie = codificar(X509_get_serialNumber(x), i2d_ASN1_INTEGER);
    X509_free(x);
  }
  CK_ATTRIBUTE t[] = {
      {CKA_CLASS, &cls, sizeof cls},
      {CKA_CERTIFICATE_TYPE, &type, sizeof type},
      {CKA_TOKEN, &sim, sizeof sim},
      {CKA_PRIVATE, &nao, sizeof nao},
      {CKA_VALUE, der.data(), static_cast<CK_ULONG>(der.size())},
      {CKA_ID, id.data(), static_cast<CK_ULONG>(id.size())},
      {CKA_LABEL, argv[6], static_cast<CK_ULONG>(std::strlen(argv[6]))},
      {CKA_SUBJECT, sujeito.data(), static_cast<CK_ULONG>(sujeito.size())},
      {CKA_ISSUER, emissor.data(), static_cast<CK_ULONG>(emissor.size())},
      {CKA_SERIAL_NUMBER, serie.data(), static_cast<CK_ULONG>(serie.size())},
  };
  CK_OBJECT_HANDLE obj;
  if (CK_RV rv = f->C_CreateObject(s, t, sizeof t / sizeof t[0], &obj); rv != CKR_OK)
    return Falha("C_CreateObject", rv);
  f->C_Logout(s);
  f->C_CloseSession(s);
  f->C_Finalize(nullptr);
  return 0;
}
