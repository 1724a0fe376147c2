// yarrowleaf-cli download against the scripted book server: the exit status and the output follow
// what this download came to, whatever an earlier download left on disk.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/app/support/BookServer.h"
#include "tests/app/support/TempFolder.h"

// Lets posix_spawn hand the test's own environment to the child.
extern char** environ;

namespace yl {
namespace {

using testing::TBookServer;
using testing::TScriptedReply;
using testing::TTempFolder;

constexpr int kRunLimitMs = 20000;

// A status of -1 means the program was not started, or did not exit normally (for example, it was
// killed at the time limit).
struct CliResult {
  int status = -1;
  std::string out;
};

// Runs the program in `folder` with standard output captured (standard error is left alone);
// killed when it outlives kRunLimitMs.
CliResult RunCliIn(const std::string& folder, const std::vector<std::string>& args) {
  CliResult result;
  const std::string path = std::string(YL_BINARY_DIR) + "/tools/cli/yarrowleaf-cli";
  int out[2];
  // If the pipe cannot be made, nothing is run, and the result keeps status -1 and empty output.
  if (::pipe(out) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe's write end.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  // The child closes its copy of the read end.
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // The child runs in `folder`, so relative save paths such as Txt/7.txt land inside the temporary
  // folder.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // argv[0] is the program path; the const_cast is needed only because posix_spawn takes non-const
  // strings.
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (rc == 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRunLimitMs);
    pollfd fd{out[0], POLLIN, 0};
    bool open = true;
    while (open && std::chrono::steady_clock::now() < deadline) {
      // Polls in 50 ms slices, so the deadline is rechecked even while the child is silent.
      if (::poll(&fd, 1, 50) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n > 0) result.out.append(buf, static_cast<size_t>(n));
      else open = false;
    }
    // A child still writing at the deadline is killed. waitpid still reaps it, and the status
    // becomes -1.
    if (open) ::kill(pid, SIGKILL);
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  }
  ::close(out[0]);
  return result;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(DownloadCli, ExitStatusFollowsThisDownload) {
  const std::string cli = std::string(YL_BINARY_DIR) + "/tools/cli/yarrowleaf-cli";
  // The test is skipped rather than failed when the program has not been built.
  if (::access(cli.c_str(), X_OK) != 0) GTEST_SKIP() << "yarrowleaf-cli is not built";
  TBookServer server;
  TTempFolder folder;
  // Before every case, a 57,000-byte file is written where the book goes, so the last check shows
  // whether this download replaced it.
  const std::string earlier(57000, 'g');
  TScriptedReply notFound;
  notFound.Status = 404;
  struct Case {
    const char* name;
    TScriptedReply reply;
    int status;
    const char* message;
    bool saved;
  } cases[] = {
      {"a good book", TScriptedReply{200, std::string(20000, 'b'), ""}, 0, "【7.txt】 下载完成！", true},
      {"exactly the good size", TScriptedReply{200, std::string(15000, 'b'), ""}, 0, "", true},
      {"an error page", TScriptedReply{200, std::string(300, 'e'), ""}, 5, "【7.txt】 文件错误，下载失败！", false},
      {"not found", notFound, 4, "网络出错!", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::create_directories(folder / "Txt");
    // Truncating rewrites the earlier file, whatever the previous case left there.
    std::ofstream(folder / "Txt/7.txt", std::ios::binary | std::ios::trunc) << earlier;
    server.Reply("/pda/7.txt", c.reply);
    const CliResult run = RunCliIn(folder.Path, {"download", "--host", server.Host(), "7", "txt"});
    EXPECT_EQ(run.status, c.status);
    // For the case with an empty message, find returns 0, so only the status and the saved file
    // are judged.
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    const std::string saved = "saved Txt/7.txt (" + std::to_string(c.reply.Body.size()) + " bytes)\n";
    EXPECT_EQ(run.out.find("saved ") != std::string::npos, c.saved) << run.out;
    if (c.saved) {
      EXPECT_NE(run.out.find(saved), std::string::npos) << run.out;
    }
    // The file holds the new body only when this run saved it; every failing case must leave the
    // earlier bytes untouched.
    EXPECT_EQ(ReadFile(folder / "Txt/7.txt"), c.saved ? c.reply.Body : earlier);
  }
}

}  // namespace
}  // namespace yl
