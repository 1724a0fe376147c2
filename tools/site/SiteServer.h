#pragma once
// The catalogue site and the download host: two HTTP servers on 127.0.0.1 sharing one catalogue.
#include <functional>
#include <memory>
#include <string>

#include "tools/site/BookCatalogue.h"
#include "tools/site/SiteOptions.h"

namespace yl::site {

constexpr const char* kSiteCookieName = "YlSession";

class TSiteServer {
public:
  explicit TSiteServer(const TSiteOptions& options);
  ~TSiteServer();  // stops the servers
  TSiteServer(const TSiteServer&) = delete;
  TSiteServer& operator=(const TSiteServer&) = delete;

  // Binds both ports on 127.0.0.1 and starts serving on threads of its own. Throws ESiteError
  // when a port cannot be bound (then nothing is left listening).
  void Start();
  // Releases stalled and trickling answers, stops both servers and waits for their threads.
  // Idle keep-alive connections may hold the stop for up to kKeepAliveSeconds. Safe to repeat.
  void Stop();

  // The bound ports (the chosen ones where the options asked for port 0); valid after Start.
  int CataloguePort() const;
  int DownloadPort() const;
  const TBookCatalogue& Catalogue() const;

  // One line per answered request, without line end; called on the servers' threads, one at a time.
  std::function<void(TSiteServer* sender, const std::string& line)> OnLog;

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

constexpr int kKeepAliveSeconds = 3;

}  // namespace yl::site
