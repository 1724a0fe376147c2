// yarrowleaf-cli match: each outcome of a search has its own exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace yl {
namespace {

struct TRun {
  int status;
  std::string out;
};

// The subject goes through a file; the pattern is passed as one shell-quoted argument.
TRun Match(const std::string& pattern, const std::string& subject) {
  const std::string file = testing::TempDir() + "cli_match_subject.txt";
  std::ofstream(file, std::ios::binary) << subject;
  std::string quoted = "'";
  for (char c : pattern) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  const std::string command =
      "timeout 60 " + std::string(YL_BINARY_DIR) + "/tools/cli/yarrowleaf-cli match " + quoted + " " + file + " 2>/dev/null";
  TRun run{-1, {}};
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) run.out.append(buffer, n);
    int raw = pclose(p);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  return run;
}

TEST(CliMatchTest, ExitStatusPerOutcome) {
  EXPECT_EQ(Match("b+", "abba").status, 0);
  EXPECT_EQ(Match("c", "abba").status, 1);
  EXPECT_EQ(Match("a**", "abba").status, 2);  // bad pattern
  // A run-time error: the matches found before it are still printed.
  TRun stopped = Match("x|(a{0,2})*b", "x-b");
  EXPECT_EQ(stopped.status, 3);
  EXPECT_EQ(stopped.out, "0\t1\tx\n");
}

}  // namespace
}  // namespace yl
