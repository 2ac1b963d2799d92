#pragma once
// The facade's HTTPS back-end for the httpWinHttp and httpWinINet selectors,
// over the libcurl layer: the facade's proxy, time-out, TLS version and client
// certificate go into one request, the reply and both codes come back.
#include <memory>
#include <string>

#include "dfe/security/base/TDFeSSLHttpClass.h"
#include "platform/http/HttpsClient.h"

namespace dfe {

class TDFeHttpWinHttp : public TDFeSSLHttpClass {
 public:
  explicit TDFeHttpWinHttp(TDFeSSLBase& ssl) : TDFeSSLHttpClass(ssl) {}

  [[nodiscard]] std::string ClassName() const override { return "TDFeHttpWinHttp"; }
  [[nodiscard]] std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const override {
    return std::make_unique<TDFeHttpWinHttp>(FSSL);
  }
  void Execute() override;
  void Abortar() override { FCliente.Abort(); }
  [[nodiscard]] std::string LastErrorDesc() override;

  // The header lines sent besides those libcurl writes itself (Host,
  // Content-Length, User-Agent).
  [[nodiscard]] std::vector<std::string> MontarCabecalhos() const;

  static constexpr const char* kUserAgent = "WinHTTP ZORo/1.0";

 private:
  platform::http::HttpsClient FCliente;
  std::string FDetalheErro;
};

}  // namespace dfe
