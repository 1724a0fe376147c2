// yarrowleaf-cli fetch against the scripted server: the body byte for byte on standard output,
// the trace on standard error, and the exit status of each kind of failure.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/http/support/ExchangeServer.h"

// Declared so that posix_spawn can hand the test's own environment to the child.
extern char** environ;

namespace yl {
namespace {

using test::ReadRequest;
using test::Response;
using test::Send;
using test::TExchangeServer;

// Wall-clock ceiling for one run, in milliseconds. A child whose pipes are still open when it
// passes is killed, so a stalled server cannot hang the suite.
constexpr int kRunLimitMs = 20000;

struct CliResult {
  // Stays -1 when the pipes or the spawn fail, or when the child ends by a signal, including the
  // kill below.
  int status = -1;
  std::string out, err;
};

// Runs the program with both outputs captured; killed when it outlives kRunLimitMs.
CliResult RunCli(const std::vector<std::string>& args) {
  CliResult result;
  const std::string path = std::string(YL_BINARY_DIR) + "/tools/cli/yarrowleaf-cli";
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Inside the child, standard output and standard error become the write ends. The read ends are
  // closed there so that only the parent holds them.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  // posix_spawn takes non-const char pointers. argv[0] is the program path, and the list must end
  // with nullptr.
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  if (rc == 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRunLimitMs);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    // Both pipes are drained together, so the child never blocks on a full pipe while the other
    // one is being read.
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
      // The 50 ms poll lets the deadline be checked again even when the child is silent. A poll
      // timeout or error just repeats the loop.
      if (::poll(fds, 2, 50) <= 0) continue;
      for (int i = 0; i < 2; ++i) {
        // POLLHUP counts too, so a closed pipe is read once more and returns the 0 that marks it
        // done. An fd of -1 marks a finished pipe, which poll then ignores.
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char buf[4096];
        const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
        if (n > 0) {
          sinks[i]->append(buf, static_cast<size_t>(n));
        } else {
          fds[i].fd = -1;
          --open;
        }
      }
    }
    // Pipes still open at the deadline mean the child is still running. It is killed so that
    // waitpid returns.
    if (open > 0) ::kill(pid, SIGKILL);
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  }
  ::close(out[0]);
  ::close(err[0]);
  return result;
}

class ExchangeCli : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string path = std::string(YL_BINARY_DIR) + "/tools/cli/yarrowleaf-cli";
    if (::access(path.c_str(), X_OK) != 0) GTEST_SKIP() << "yarrowleaf-cli is not built";
    // With no URL, a tool that has the command must print a usage text containing the fetch
    // synopsis on standard error. Otherwise the test is skipped rather than failed.
    if (RunCli({"fetch"}).err.find("fetch [-v] URL") == std::string::npos) {
      GTEST_SKIP() << "yarrowleaf-cli has no fetch command";
    }
  }
};

TEST_F(ExchangeCli, BodyByteForByteAndTrace) {
  // The length of 16 is given explicitly because the literal holds a NUL, which would otherwise
  // end the string early. The body also carries CR LF and high bytes to prove nothing is
  // translated.
  const std::string body("bin\0ary\r\n\xff\xfe end", 16);
  TExchangeServer server({{ReadRequest(), Send(Response("HTTP/1.1 200 OK", {"X-Test: 1"}, body))}});
  const CliResult plain = RunCli({"fetch", server.Url("/file.bin")});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.out, body);
  EXPECT_EQ(plain.err, "");

  TExchangeServer traced({{ReadRequest(), Send(Response("HTTP/1.1 200 OK", {"X-Test: 1"}, body))}});
  const CliResult verbose = RunCli({"fetch", "-v", traced.Url("/file.bin")});
  EXPECT_EQ(verbose.status, 0);
  EXPECT_EQ(verbose.out, body);
  // In the trace, > lines are sent, < lines are received and * lines are progress. Each line is
  // searched for anywhere, so neither order nor extra lines are checked.
  for (const char* line : {"> GET /file.bin HTTP/1.1\n", "> User-Agent: Mozilla/3.0 (compatible; Yarrowleaf)\n",
                           "* Connected.\n", "< HTTP/1.1 200 OK\n", "< X-Test: 1\n", "* read begin, total 16\n",
                           "* read 16\n", "* read end, 16\n"}) {
    EXPECT_NE(verbose.err.find(line), std::string::npos) << line << "in:\n" << verbose.err;
  }
}

TEST_F(ExchangeCli, ExitStatusByFailure) {
  TExchangeServer server({{ReadRequest(), Send(Response("HTTP/1.1 404 Not Found", {}, "missing"))}});
  const CliResult notFound = RunCli({"fetch", server.Url("/nothing")});
  // The exit statuses seen here are 3 for an HTTP error status, 4 for network and server faults, 2
  // for unusable addresses, and 64 for bad options.
  EXPECT_EQ(notFound.status, 3);
  EXPECT_EQ(notFound.out, "");
  EXPECT_EQ(notFound.err, "HTTP/1.1 404 Not Found\n");

  // A port nobody listens on: the listening socket of a server that is gone.
  int port;
  {
    // An empty script. Once this scope ends, its port has no listener, so the connect is refused.
    TExchangeServer gone({});
    port = gone.Port();
  }
  const CliResult refused = RunCli({"fetch", "http://127.0.0.1:" + std::to_string(port) + "/"});
  EXPECT_EQ(refused.status, 4);
  EXPECT_NE(refused.err.find("Connection refused."), std::string::npos) << refused.err;

  EXPECT_EQ(RunCli({"fetch", "ftp://127.0.0.1/x"}).status, 2);
}

TEST_F(ExchangeCli, ServerFaultsExitWithTheNetworkStatus) {
  struct Case {
    const char* name;
    std::string answer;
    const char* message;
  } cases[] = {
      {"body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort", "The body ended after 5 of 10 bytes.\n"},
      {"broken chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcXX\r\n0\r\n\r\n",
       "Chunk 1 is not followed by CRLF.\n"},
      {"overflowing length", "HTTP/1.1 200 OK\r\nContent-Length: 18446744073709551621\r\n\r\nhello",
       "Content-Length \"18446744073709551621\" is too large.\n"},
      {"a range that is no number", "HTTP/1.1 200 OK\r\nContent-Range: bytes x-y/5\r\nContent-Length: 1\r\n\r\nz",
       "'x' is not a valid integer value\n"},
  };
  for (const Case& c : cases) {
    // The server closes the connection after sending, so each fault meets the end of the
    // connection rather than a stall.
    TExchangeServer server({{ReadRequest(), Send(c.answer), test::Close()}});
    const CliResult result = RunCli({"fetch", server.Url("/")});
    EXPECT_EQ(result.status, 4) << c.name;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
  }
  // Addresses the user gave that cannot be used.
  for (const char* address : {"http://127.0.0.1:84636/", "http://127.0.0.1:0x4A9C/"}) {
    const CliResult result = RunCli({"fetch", address});
    EXPECT_EQ(result.status, 2) << address;
    EXPECT_NE(result.err.find("Invalid port"), std::string::npos) << result.err;
  }
}

TEST_F(ExchangeCli, TimeoutOption) {
  TExchangeServer server({{ReadRequest(), test::Stall()}});
  const CliResult stalled = RunCli({"--timeout", "1", "fetch", server.Url("/")});
  EXPECT_EQ(stalled.status, 4);
  EXPECT_EQ(stalled.err, "Read Timeout\n");
  TExchangeServer after({{ReadRequest(), test::Stall()}});
  EXPECT_EQ(RunCli({"fetch", "--timeout", "1", after.Url("/")}).status, 4);
  // A negative, non-numeric, fractional or empty value, and a missing value at the end, each give
  // status 64.
  for (const char* bad : {"-1", "x", "1.5", ""}) EXPECT_EQ(RunCli({"--timeout", bad, "fetch", "http://h/"}).status, 64) << bad;
  EXPECT_EQ(RunCli({"fetch", "http://h/", "--timeout"}).status, 64);
}

}  // namespace
}  // namespace yl
