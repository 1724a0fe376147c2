#pragma once
// Helpers for the site's tests: a raw HTTP/1.1 connection to 127.0.0.1 that shows the framing of
// each answer, child processes with bounded waits, and scratch folders.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace yl::site::test {

using namespace std::chrono_literals;
using TMillis = std::chrono::milliseconds;

struct TRawReply {
  int Status = 0;
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;
  bool Chunked = false;
  int Chunks = 0;         // data chunks of a chunked body
  bool Complete = false;  // the body ended as its framing announced
  bool TimedOut = false;

  // The first header of that name (any letter case), "" when absent.
  std::string Header(const std::string& name) const;
  bool HasHeader(const std::string& name) const;
};

class TRawConnection {
public:
  // Connects to 127.0.0.1:port; a failure fails the test unless `mustConnect` is false.
  explicit TRawConnection(int port, bool mustConnect = true);
  ~TRawConnection();
  TRawConnection(const TRawConnection&) = delete;
  TRawConnection& operator=(const TRawConnection&) = delete;

  bool Connected() const { return Fd >= 0; }
  void Send(const std::string& bytes);
  void Get(const std::string& target, const std::string& extraHeaders = "");
  // Reads one whole answer (headers and body by its framing), waiting at most `timeout` in all.
  TRawReply ReadReply(TMillis timeout = 20s);
  // True when any byte (or the end of the stream) arrives within `timeout`.
  bool AnythingWithin(TMillis timeout);
  // True when the peer closes the connection within `timeout` (bytes before the close are dropped).
  bool ClosedWithin(TMillis timeout);

private:
  bool Fill(std::chrono::steady_clock::time_point deadline, bool& eof);
  int Fd = -1;
  std::string Pending;
};

// A program started with its standard output and error on pipes. The destructor kills it if it runs.
class TChildProcess {
public:
  explicit TChildProcess(const std::vector<std::string>& argv);
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  int Pid() const { return FPid; }
  // The next line of standard output, without its line end; "" on time-out or end of output.
  std::string ReadStdoutLine(TMillis timeout);
  // Waits for the exit; false on time-out. status: the exit code, or 128 + signal number.
  bool Wait(TMillis timeout, int& status);
  void Signal(int signalNumber);
  // Everything written so far (stdout only after Wait, since ReadStdoutLine consumes it).
  std::string DrainStdout();
  std::string DrainStderr();

private:
  int FPid = -1;
  int FOut = -1, FErr = -1;
  std::string FOutText, FErrText;
  bool FExited = false;
};

// Runs a program to its end (at most `timeout`); returns its exit status, -1 on time-out.
int RunProgram(const std::vector<std::string>& argv, std::string& output, TMillis timeout = 60s);

// A fresh folder under the system's temporary folder, removed with its contents at destruction.
class TScratchDir {
public:
  TScratchDir();
  ~TScratchDir();
  const std::string& Path() const { return FPath; }
  std::string Write(const std::string& name, const std::string& bytes) const;  // returns the file's path
  std::string Read(const std::string& name) const;

private:
  std::string FPath;
};

// The path of the built yarrowleaf-site program.
std::string SiteProgramPath();

// A port on 127.0.0.1 that was free a moment ago.
int FreeLoopbackPort();

}  // namespace yl::site::test
