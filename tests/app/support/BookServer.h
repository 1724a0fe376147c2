#pragma once
// A small scripted web server on 127.0.0.1 for the window's commands: listing pages and book files
// whose size, status and pace a test decides. Records every request target in order.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace yl::testing {

struct TScriptedReply {
  int Status = 200;
  std::string Body;
  std::string Location;   // for redirects
  bool Chunked = false;   // the body in chunks of ChunkSize, PauseMs apart, no length announced
  bool UntilClose = false;  // no length, no chunks: the body ends when the connection closes
  // With PauseMs and neither of the above: the length is announced and the body trickles in.
  size_t ChunkSize = 0;
  int PauseMs = 0;
};

class TBookServer {
public:
  TBookServer();
  ~TBookServer();

  // "127.0.0.1:PORT".
  const std::string& Host() const { return host_; }
  // Replies by path (without the query); unknown paths get 404.
  void Reply(const std::string& path, TScriptedReply reply);
  // A reply computed from the query string for paths not scripted with Reply.
  std::function<TScriptedReply(const std::string& path, const std::string& query)> OnRequest;
  // Path and query of every request, in arrival order.
  std::vector<std::string> Targets() const;

private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::string host_;
  mutable std::mutex lock_;
  std::map<std::string, TScriptedReply> replies_;
  std::vector<std::string> targets_;
};

}  // namespace yl::testing
