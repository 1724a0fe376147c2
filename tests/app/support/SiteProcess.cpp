/*
 * Runs the bundled site binary as a child through posix_spawn, with stdout on a pipe, stderr sent
 * to /dev/null and port 0 for both services. The first output line is then parsed within 10 s into
 * the catalogue and download host:port. If that line is missing or malformed, the child is killed
 * and reaped and the constructor throws. The destructor sends SIGTERM, polls every 20 ms for up to
 * 5 s, then falls back to SIGKILL.
 */
#include "tests/app/support/SiteProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace yl::testing {
namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 5000;
constexpr int kStopPollMs = 20;

std::string SitePath() { return std::string(YL_BINARY_DIR) + "/tools/site/yarrowleaf-site"; }

}  // namespace

TSiteProcess::TSiteProcess(const std::vector<std::string>& extraArgs) {
  int out[2];
  // O_CLOEXEC keeps both pipe ends out of the child; the dup2 copy on stdout does not carry the
  // flag, so the child's stdout stays open.
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {SitePath(), "--catalogue-port", "0", "--download-port", "0"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (rc != 0) {
    ::close(out[0]);
    throw std::runtime_error("cannot start " + SitePath());
  }

  // First line: "catalogue 127.0.0.1:PORT download 127.0.0.1:PORT".
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  // Reads until a newline arrives, each poll waiting only for the time left; a timeout, an error
  // or end-of-file stops the loop with whatever text was read.
  while (line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{out[0], POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[256];
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
  }
  ::close(out[0]);
  char catalogue[64] = {};
  char download[64] = {};
  // %63s fits the 64-byte buffers; anything but two parsed fields counts as failure.
  if (std::sscanf(line.c_str(), "catalogue %63s download %63s", catalogue, download) != 2) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    throw std::runtime_error("the site did not report its ports: " + line);
  }
  catalogue_ = catalogue;
  download_ = download;
}

TSiteProcess::~TSiteProcess() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  for (int waited = 0; waited < kStopTimeoutMs; waited += kStopPollMs) {
    // With WNOHANG this returns the pid only once the child has exited, and it reaps the child
    // then.
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(kStopPollMs));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

}  // namespace yl::testing
