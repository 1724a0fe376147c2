#pragma once
// The bundled site (yarrowleaf-site) as a child process on ports the system picks, for tests that
// search and download against the real thing. Every wait is bounded.
#include <sys/types.h>

#include <string>
#include <vector>

namespace yl::testing {

class TSiteProcess {
public:
  // Starts the site with `extraArgs` after the port options; throws std::runtime_error when it
  // does not report its ports within a few seconds.
  explicit TSiteProcess(const std::vector<std::string>& extraArgs = {});
  ~TSiteProcess();
  TSiteProcess(const TSiteProcess&) = delete;
  TSiteProcess& operator=(const TSiteProcess&) = delete;

  // "127.0.0.1:PORT" of the catalogue and of the download host.
  const std::string& CatalogueHost() const { return catalogue_; }
  const std::string& DownloadHost() const { return download_; }

private:
  pid_t pid_ = -1;
  std::string catalogue_;
  std::string download_;
};

}  // namespace yl::testing
