/*
 * Serves scripted HTTP replies on a loopback port that the system picks. Each GET is recorded
 * under the lock and answered from the reply table by path, else by OnRequest with the raw query,
 * else with 404. The chosen reply then decides how the body goes out: chunked, ended by closing
 * the connection, trickled with a declared length, or sent whole. The constructor binds, starts a
 * listening thread and waits, bounded, for it to run; the destructor stops that thread and joins
 * it.
 */
#include "tests/app/support/BookServer.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace yl::testing {
namespace {

constexpr int kStartTimeoutMs = 5000;
constexpr int kStartPollMs = 5;

// Everything after the first '?' of the target, undecoded, e.g.
// "/book/bookstore.aspx?A=1&PageIndex=2" gives "A=1&PageIndex=2"; a target with no '?' gives an
// empty string.
std::string RawQuery(const httplib::Request& request) {
  const size_t q = request.target.find('?');
  return q == std::string::npos ? std::string() : request.target.substr(q + 1);
}

}  // namespace

TBookServer::TBookServer() : server_(std::make_unique<httplib::Server>()) {
  // The ".*" pattern routes every GET path to this one handler.
  server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    TScriptedReply reply;
    {
      // Only the recording and the choice of reply hold the lock; it is released before the body
      // is sent, so a slow reply does not stall Reply or Targets.
      std::lock_guard<std::mutex> guard(lock_);
      targets_.push_back(request.target);
      // Replies scripted with Reply win over OnRequest; they are keyed by path alone, so every
      // query on that path gets the same reply.
      auto it = replies_.find(request.path);
      if (it != replies_.end()) {
        reply = it->second;
      } else if (OnRequest) {
        reply = OnRequest(request.path, RawQuery(request));
      } else {
        reply.Status = 404;
        reply.Body = "not found";
      }
    }
    response.status = reply.Status;
    if (!reply.Location.empty()) response.set_header("Location", reply.Location);
    if (reply.Chunked || reply.UntilClose) {
      // Shared so the body outlives the handler, since the library calls the provider again after
      // the handler returns.
      auto body = std::make_shared<std::string>(reply.Body);
      // A ChunkSize of 0 sends the whole body in one write.
      const size_t chunk = reply.ChunkSize == 0 ? body->size() : reply.ChunkSize;
      const int pause = reply.PauseMs;
      auto provider = [body, chunk, pause](size_t offset, httplib::DataSink& sink) {
        // offset counts bytes already written: a 10-byte body with chunk 4 goes out as 4, 4, 2,
        // then done.
        if (offset >= body->size()) {
          sink.done();
          return true;
        }
        if (pause > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        const size_t n = std::min(chunk, body->size() - offset);
        sink.write(body->data() + offset, n);
        return true;
      };
      if (reply.Chunked) {
        response.set_chunked_content_provider("application/octet-stream", provider);
      } else {
        response.set_content_provider("application/octet-stream", provider);
      }
    } else if (reply.PauseMs > 0) {
      auto body = std::make_shared<std::string>(reply.Body);
      const size_t chunk = reply.ChunkSize == 0 ? body->size() : reply.ChunkSize;
      const int pause = reply.PauseMs;
      // The length is announced first and the library asks for [offset, offset+length); each call
      // sleeps PauseMs and writes at most one chunk of it.
      response.set_content_provider(body->size(), "application/octet-stream",
                                    [body, chunk, pause](size_t offset, size_t length, httplib::DataSink& sink) {
                                      std::this_thread::sleep_for(std::chrono::milliseconds(pause));
                                      sink.write(body->data() + offset, std::min(chunk, length));
                                      return true;
                                    });
    } else {
      response.set_content(reply.Body, "text/html");
    }
  });
  // Binding to port 0 lets the system choose; the chosen port is returned.
  const int port = server_->bind_to_any_port("127.0.0.1");
  if (port <= 0) throw std::runtime_error("cannot bind a loopback port");
  host_ = "127.0.0.1:" + std::to_string(port);
  // listen_after_bind blocks until stop, so it needs its own thread.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Polls every 5 ms for at most 5000 ms; the loop ends either way, without throwing.
  for (int waited = 0; !server_->is_running() && waited < kStartTimeoutMs; waited += kStartPollMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kStartPollMs));
  }
}

TBookServer::~TBookServer() {
  // Stop must come first, or listen_after_bind never returns and the join hangs.
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

void TBookServer::Reply(const std::string& path, TScriptedReply reply) {
  std::lock_guard<std::mutex> guard(lock_);
  replies_[path] = std::move(reply);
}

std::vector<std::string> TBookServer::Targets() const {
  std::lock_guard<std::mutex> guard(lock_);
  // A copy, taken under the lock, so callers can read it while requests keep arriving.
  return targets_;
}

}  // namespace yl::testing
