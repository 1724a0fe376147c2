// The TCP connection on the wire: line reads, counted and until-close reads, peer-close
// detection, time-outs, work-event totals and write batching, against the scripted server.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/Streams.h"
#include "http/IdAntiFreeze.h"
#include "http/IdExceptions.h"
#include "http/IdIOHandler.h"
#include "http/IdIntercept.h"
#include "http/IdTCPConnection.h"
#include "platform/ui/api/MessagePump.h"
#include "tests/http/support/ScriptedServer.h"

namespace yl {
namespace {

using test::TScriptedServer;
using test::TServerScript;
using Clock = std::chrono::steady_clock;

// Byte i is seed + i % 26, so a slice's content depends on its offset and misplaced bytes show in
// comparisons.
std::string Bytes(size_t n, char seed = 'a') {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i % 26);
  return s;
}

// Most significant byte first: 258 becomes 00 00 01 02.
std::string BigEndian32(uint32_t v) {
  return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// For each test the fixture installs the scripted pump as the process message pump and restores
// the previous one afterwards.
class ConnectionTest : public ::testing::Test {
protected:
  void SetUp() override { previous_ = platform::SetMessagePump(&pump); }
  void TearDown() override { platform::SetMessagePump(previous_); }

  // Connects the client to a server playing `script`.
  void Open(TServerScript script) {
    // The server is created before the connect so that its port is already listening.
    server = std::make_unique<TScriptedServer>(std::move(script));
    client.SetHost("127.0.0.1");
    client.SetPort(server->Port());
    client.OpenConnection();
  }

  // The server must finish its script with no failures, so every Expect it ran matched the bytes
  // received.
  void ExpectServerHappy() {
    ASSERT_TRUE(server->WaitFinished());
    EXPECT_EQ(server->Failures(), std::vector<std::string>{});
  }

  platform::TScriptedMessagePump pump;
  std::unique_ptr<TScriptedServer> server;
  TIdTCPClient client;

private:
  platform::IMessagePump* previous_ = nullptr;
};

// --- lines ---

TEST_F(ConnectionTest, ReadLineDropsTheTerminatorAndOneCarriageReturn) {
  // After "abc\r\n" the 13 bytes "def\n", "x\r\r\n" and "last\n" stay queued. Only the one CR
  // directly before the LF is dropped, so "x\r\r\n" reads as "x\r".
  Open(TServerScript().Send("abc\r\ndef\nx\r\r\nlast\n"));
  EXPECT_EQ(client.ReadLine(), "abc");
  EXPECT_EQ(client.InputBuffer().Length(), 13);  // "def\n..." stays queued
  EXPECT_EQ(client.ReadLine(), "def");
  EXPECT_EQ(client.ReadLine(), "x\r");
  EXPECT_EQ(client.ReadLine("", -1, -1), "last");  // empty terminator means LF
}

TEST_F(ConnectionTest, ReadLineWaitsForLinesSplitAcrossReceives) {
  // The CR LF terminator itself is cut between two receives.
  Open(TServerScript().Send("hello world\r\nnext;;", {5, 12}).Send("tail;", {}).Pause(50).Send(";"));
  EXPECT_EQ(client.ReadLine("\r\n"), "hello world");
  EXPECT_EQ(client.ReadLine(";;"), "next");
  // The two-byte ";;" terminator also arrives in two sends, 50 ms apart.
  EXPECT_EQ(client.ReadLine(";;"), "tail");
}

TEST_F(ConnectionTest, OverlongLinesRaiseOrSplitByMaxLineAction) {
  // 16385 bytes is one more than the default limit of 16384.
  const std::string longLine = Bytes(16385);
  Open(TServerScript().Send(longLine + "\n" + Bytes(20) + "\n"));
  try {
    client.ReadLine();
    ADD_FAILURE() << "no exception";
  } catch (const EIdReadLnMaxLineLengthExceeded& e) {
    EXPECT_EQ(e.Message, "Max line length exceeded.");
  }
  // At least the long line is still queued; more bytes may have arrived.
  EXPECT_GE(client.InputBuffer().Length(), 16385);  // the queue is left as it was
  client.SetMaxLineAction(maSplit);
  // In split mode the first 16384 bytes come back as a line, LineWasSplit is set, and the
  // remainder follows as the next line.
  EXPECT_EQ(client.ReadLine(), longLine.substr(0, 16384));
  EXPECT_TRUE(client.LineWasSplit());
  EXPECT_EQ(client.ReadLine(), longLine.substr(16384));
  EXPECT_FALSE(client.LineWasSplit());
  // The third argument, 10, sets the limit for this call and splits the 20-byte line.
  EXPECT_EQ(client.ReadLine("\n", -1, 10), Bytes(20).substr(0, 10));  // an explicit limit
}

TEST_F(ConnectionTest, ALongLineWithoutTerminatorRaisesAsSoonAsTheLimitIsPassed) {
  // 16385 bytes and no LF; the server then stalls: the read must not wait for more.
  Open(TServerScript().Send(Bytes(16385)).Pause(3000));
  auto start = Clock::now();
  EXPECT_THROW(client.ReadLine(), EIdReadLnMaxLineLengthExceeded);
  // The 2500 ms bound is below the server's 3000 ms pause, so passing shows the read did not wait
  // out the stall.
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
}

TEST_F(ConnectionTest, ALimitOfZeroReadsLinesOfAnyLength) {
  const std::string line = Bytes(40000);
  Open(TServerScript().Send(line + "\n"));
  // A limit of 0 removes the cap, so 40000 bytes come back as one line.
  EXPECT_EQ(client.ReadLine("\n", -1, 0), line);
}

TEST_F(ConnectionTest, ReadTimeoutRaisesAndKeepsTheConnection) {
  // The 100 ms time-out is far below the 600 ms pause. The bytes already received stay queued, so
  // the later read returns the joined "partial line".
  Open(TServerScript().Send("partial").Pause(600).Send(" line\n"));
  client.SetReadTimeout(100);
  try {
    client.ReadLine();
    ADD_FAILURE() << "no exception";
  } catch (const EIdReadTimeout& e) {
    EXPECT_EQ(e.Message, "Read Timeout");
  }
  EXPECT_TRUE(client.IsConnected());
  client.SetReadTimeout(0);  // no limit
  EXPECT_EQ(client.ReadLine(), "partial line");
}

TEST_F(ConnectionTest, AnExplicitLineTimeoutWaitsAgainInsteadOfFailing) {
  Open(TServerScript().Pause(300).Send("late\n"));
  // The 50 ms argument is far below the 300 ms pause, yet the line arrives, unlike the raising
  // ReadTimeout above.
  EXPECT_EQ(client.ReadLine("\n", 50), "late");
}

TEST_F(ConnectionTest, APeerCloseRaisesOnlyOnceTheQueuedBytesAreRead) {
  // The close is raised only once the queued lines have been read.
  Open(TServerScript().Send("one\ntwo\n").Close());
  EXPECT_EQ(client.ReadLine(), "one");
  // The close may already have been seen; the queued line still comes out.
  EXPECT_EQ(client.ReadLine(), "two");
  try {
    client.ReadLine();
    ADD_FAILURE() << "no exception";
  } catch (const EIdConnClosedGracefully& e) {
    EXPECT_EQ(e.Message, "Connection Closed Gracefully.");
  }
  EXPECT_FALSE(client.IsConnected());
  EXPECT_TRUE(client.PeerClosed());
}

TEST_F(ConnectionTest, APartialLineBeforeTheCloseTimesTheLineOutThenRaises) {
  Open(TServerScript().Send("no end").Close());
  // The line with no LF before the close comes back empty with LineTimedOut set. Its 6 bytes stay
  // queued, and only the next read raises.
  EXPECT_EQ(client.ReadLine(), "");
  EXPECT_TRUE(client.LineTimedOut());
  EXPECT_EQ(client.InputBuffer().Length(), 6);  // the partial line stays queued
  EXPECT_THROW(client.ReadLine(), EIdConnClosedGracefully);
}

// Noticing the close reports the "Disconnected." status and then OnDisconnected, once; a later
// read raises again with no new events.
TEST_F(ConnectionTest, APeerCloseIsNoticedOnceWithEvents) {
  std::vector<std::string> events;
  client.OnStatus = [&](TIdComponent*, TIdStatus, const std::string& text) { events.push_back(text); };
  client.OnDisconnected = [&](TIdTCPConnection*) { events.push_back("OnDisconnected"); };
  Open(TServerScript().Close());
  events.clear();
  EXPECT_THROW(client.ReadLine(), EIdConnClosedGracefully);
  EXPECT_EQ(events, (std::vector<std::string>{"Disconnected.", "OnDisconnected"}));
  EXPECT_THROW(client.ReadLine(), EIdConnClosedGracefully);  // no second round of events
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(ConnectionTest, AResetWithNothingQueuedRaisesSocketError) {
  // 10054 is the code the write test below pairs with "Connection reset by peer.".
  Open(TServerScript().Pause(100).Reset());
  try {
    client.ReadLine();
    ADD_FAILURE() << "no exception";
  } catch (const EIdSocketError& e) {
    EXPECT_EQ(e.LastError, 10054);
  }
}

// --- counted reads and work totals ---

TEST_F(ConnectionTest, CountedReadReportsQueuedBytesThenWholePieces) {
  // The header read leaves 300 body bytes queued; the rest arrives later, in odd pieces.
  const std::string body = Bytes(300 + 3 * 32768 + 1000);
  // The rest of the body arrives split at 5000, 40000 and 70000. Work is still reported per whole
  // 32768-byte piece, after the 300 queued bytes: 300, 33068, 65836, 98604 and 99604.
  Open(TServerScript().Send("Header\n" + body.substr(0, 300)).Pause(100).Send(body.substr(300), {5000, 40000, 70000}, 10));
  ASSERT_EQ(client.ReadLine(), "Header");
  ASSERT_EQ(client.InputBuffer().Length(), 300);
  std::vector<int32_t> totals;
  int32_t begun = -1;
  int ends = 0;
  client.OnWorkBegin = [&](TIdComponent*, TWorkMode m, int32_t max) { begun = max; };
  client.OnWork = [&](TIdComponent*, TWorkMode m, int32_t n) { totals.push_back(n); };
  client.OnWorkEnd = [&](TIdComponent*, TWorkMode) { ++ends; };
  TMemoryStream stream;
  // false selects a counted read of exactly the given length; the until-close reads below pass -1
  // and true.
  client.ReadToStream(stream, static_cast<int64_t>(body.size()), false);
  EXPECT_EQ(begun, static_cast<int32_t>(body.size()));
  EXPECT_EQ(totals, (std::vector<int32_t>{300, 300 + 32768, 300 + 2 * 32768, 300 + 3 * 32768, static_cast<int32_t>(body.size())}));
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(stream.DataString(), body);
  // The stream's position is left at its end.
  EXPECT_EQ(stream.Position(), static_cast<int64_t>(body.size()));
}

TEST_F(ConnectionTest, CountedReadAppendsAtTheStreamPosition) {
  Open(TServerScript().Send("0123456789"));
  TMemoryStream stream;
  stream.WriteBuffer("head", 4);
  // The bytes are written from the stream's current position, 4, after "head".
  client.ReadToStream(stream, 10, false);
  EXPECT_EQ(stream.DataString(), "head0123456789");
}

// 33268 bytes arrive before the close. The read keeps only whole 32768-byte pieces and raises for
// the short rest.
TEST_F(ConnectionTest, AnEarlyCloseInACountedReadKeepsTheWholePiecesAndRaises) {
  const std::string sent = Bytes(32768 + 500);
  Open(TServerScript().Send(sent).Close());
  TMemoryStream stream;
  std::vector<int32_t> totals;
  client.OnWork = [&](TIdComponent*, TWorkMode, int32_t n) { totals.push_back(n); };
  EXPECT_THROW(client.ReadToStream(stream, 100000, false), EIdConnClosedGracefully);
  // The incomplete last piece stays behind.
  EXPECT_EQ(stream.Size(), stream.Position());
  EXPECT_EQ(stream.DataString(), sent.substr(0, stream.Size()));
  EXPECT_EQ(stream.Size() % 32768, 0);
  EXPECT_EQ(client.OnWorkEnd ? 0 : client.Work(wmRead).Level, 0);
}

// The stream grows only with bytes that actually arrived, so an announced length of 10^18
// allocates nothing up front.
TEST_F(ConnectionTest, AHugeAnnouncedLengthDoesNotReserveMemoryBeforeTheBytesCome) {
  Open(TServerScript().Send("tiny").Close());
  TMemoryStream stream;
  EXPECT_THROW(client.ReadToStream(stream, 1000000000000000000, false), EIdConnClosedGracefully);
  // Room follows the bytes that came, never the announcement.
  EXPECT_LE(stream.Capacity(), 64 * 1024);
  EXPECT_EQ(stream.Size(), 0);
}

// The deadline bounds the whole read. A 40-byte drip at 50 ms per byte needs about 2 s, but the
// read stops at 300 ms with fewer bytes.
TEST_F(ConnectionTest, AReadDeadlineEndsTheWholeReadNotJustOneWait) {
  // A byte every 50 ms: no single wait comes near the read time-out, yet the read ends at the
  // deadline, long before the last byte.
  const std::string drip(40, 'd');
  std::vector<size_t> splits;
  for (size_t i = 1; i < drip.size(); ++i) splits.push_back(i);
  Open(TServerScript().Send(drip, splits, 50).Close());
  client.SetReadTimeout(1000);
  client.SetReadDeadline(TIdTCPConnection::Clock::now() + std::chrono::milliseconds(300));
  TMemoryStream stream;
  EXPECT_THROW(client.ReadToStream(stream, -1, true), EIdReadTimeout);
  EXPECT_LT(stream.Size(), static_cast<int64_t>(drip.size()));
  // The deadline is cleared so it does not carry over to later reads.
  client.SetReadDeadline(std::nullopt);
}

// An until-close read begins its work with a maximum of 0. It reports only the whole pieces, 32768
// and 65536, and writes the 123-byte tail without reporting it.
TEST_F(ConnectionTest, UntilCloseReadWritesTheTailButDoesNotCountIt) {
  const std::string body = Bytes(2 * 32768 + 123);
  Open(TServerScript().Send(body, {32768, 65536}, 20).Close());
  std::vector<int32_t> totals;
  int32_t begun = -1;
  client.OnWorkBegin = [&](TIdComponent*, TWorkMode, int32_t max) { begun = max; };
  client.OnWork = [&](TIdComponent*, TWorkMode, int32_t n) { totals.push_back(n); };
  TMemoryStream stream;
  client.ReadToStream(stream, -1, true);
  EXPECT_EQ(stream.DataString(), body);
  EXPECT_EQ(begun, 0);
  EXPECT_EQ(totals, (std::vector<int32_t>{32768, 65536}));
}

TEST_F(ConnectionTest, LengthPrefixedReadAndIntegers) {
  Open(TServerScript().Send(BigEndian32(5) + "hello" + BigEndian32(0xFFFFFFFE)).Expect(BigEndian32(258) + std::string("\x02\x01\0\0", 4)));
  TMemoryStream stream;
  // With the default arguments, a 4-byte big-endian length comes first and then that many bytes.
  client.ReadToStream(stream);
  EXPECT_EQ(stream.DataString(), "hello");
  // 0xFFFFFFFE read as a signed big-endian value gives -2.
  EXPECT_EQ(client.ReadInt32(), -2);
  client.WriteInt32(258);
  // With false, the bytes go out lowest first, as the expected "\x02\x01\0\0" shows.
  client.WriteInt32(258, false);
  ExpectServerHappy();
}

TEST_F(ConnectionTest, ReadExactAndReadAll) {
  Open(TServerScript().Send("abcdef", {2}).Send(Bytes(70000)).Close());
  char buffer[4];
  client.ReadExact(buffer, 4);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  client.ReadExact(buffer, 0);  // nothing
  // ReadAll reads until the close and returns what was left queued first, "ef", followed by the
  // later bytes.
  EXPECT_EQ(client.ReadAll(), "ef" + Bytes(70000));
}

TEST_F(ConnectionTest, ReadAllReturnsBytesQueuedBeforeTheCloseWasNoticed) {
  Open(TServerScript().Send("abc").Close());
  ASSERT_TRUE(server->WaitFinished());
  client.ProbePeerClosed();
  client.ProbePeerClosed();  // "abc" queued, the close noticed
  ASSERT_FALSE(client.IsConnected());
  // Queued bytes are still returned after the connection shows as closed.
  EXPECT_EQ(client.ReadAll(), "abc");
}

TEST_F(ConnectionTest, AWriteToAResetPeerRaisesTheSendsError) {
  // The pause lets the client finish opening: a reset that lands while it opens fails the open.
  Open(TServerScript().Pause(100).Reset());
  ASSERT_TRUE(server->WaitFinished());
  // The wait gives the reset time to reach the client before the writes start.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::string chunk = Bytes(65536);
  try {
    for (int i = 0; i < 100; ++i) client.WriteText(chunk);  // the reset shows on the first send or soon after
    ADD_FAILURE() << "no exception";
  } catch (const EIdSocketError& e) {
    EXPECT_EQ(e.LastError, 10054);
    // The message reads "Socket Error # ", the code, CR LF, then the error's text.
    EXPECT_EQ(e.Message, "Socket Error # 10054\r\nConnection reset by peer.");
  }
  EXPECT_FALSE(client.IsConnected());
}

TEST_F(ConnectionTest, ReadExactRaisesWhenThePeerClosesShort) {
  Open(TServerScript().Send("abc").Close());
  char buffer[8];
  // 3 bytes before the close cannot fill the 8 requested.
  EXPECT_THROW(client.ReadExact(buffer, 8), EIdConnClosedGracefully);
}

TEST_F(ConnectionTest, ProbePeerClosedQueuesArrivedBytesAndNoticesTheClose) {
  Open(TServerScript().Send("x").Close());
  server->WaitFinished();
  client.ProbePeerClosed();  // 1 ms look; "x" arrives
  client.ProbePeerClosed();
  EXPECT_FALSE(client.IsConnected());
  EXPECT_EQ(client.InputBuffer().Length(), 1);
  EXPECT_EQ(client.TakeInput(), "x");
}

// --- writes ---

TEST_F(ConnectionTest, ABatchLeavesInOneSend) {
  // Inside a batch the writes are held and leave in one send at EndWriteBatch: 16 + 9 + 2 = 27
  // bytes. NotifyWorkBegin and NotifyWorkEnd bracket the writes so that OnWork is reported.
  Open(TServerScript().ExpectUntil("\r\n\r\n"));
  std::vector<int32_t> sends;
  client.OnWork = [&](TIdComponent*, TWorkMode m, int32_t n) { sends.push_back(n); };
  client.NotifyWorkBegin(wmWrite, 0);
  client.StartWriteBatch();
  client.WriteLine("GET / HTTP/1.1");
  client.WriteLine("Host: a");
  client.WriteLine();
  EXPECT_TRUE(sends.empty());
  client.EndWriteBatch();
  client.NotifyWorkEnd(wmWrite);
  EXPECT_EQ(sends, std::vector<int32_t>{27});
  EXPECT_FALSE(client.InWriteBatch());
  ExpectServerHappy();
  EXPECT_EQ(server->Received(0), "GET / HTTP/1.1\r\nHost: a\r\n\r\n");
}

// With a threshold of 4, queuing 3 sends nothing. Reaching 7 sends 4, adding 3 more sends another
// 4, and EndWriteBatch sends the last 2. OnWork reports running totals: 4, 8, 10.
TEST_F(ConnectionTest, ABatchThresholdSendsEarly) {
  Open(TServerScript().Expect("0123456789"));
  std::vector<int32_t> sends;
  client.OnWork = [&](TIdComponent*, TWorkMode, int32_t n) { sends.push_back(n); };
  client.NotifyWorkBegin(wmWrite, 0);
  client.StartWriteBatch(4);
  client.WriteText("012");
  client.WriteText("3456");  // 7 queued: the first 4 leave
  client.WriteText("789");
  client.EndWriteBatch();
  client.NotifyWorkEnd(wmWrite);
  EXPECT_EQ(sends, (std::vector<int32_t>{4, 8, 10}));
  ExpectServerHappy();
}

TEST_F(ConnectionTest, WriteFromStreamCountsPiecesAndCanPrefixTheLength) {
  const std::string data = Bytes(70000);
  Open(TServerScript().Expect(BigEndian32(70000) + data).Expect(data.substr(100, 50)));
  TMemoryStream stream;
  stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
  std::vector<int32_t> totals;
  int32_t begun = -1;
  client.OnWorkBegin = [&](TIdComponent*, TWorkMode m, int32_t max) {
    EXPECT_EQ(m, wmWrite);
    begun = max;
  };
  client.OnWork = [&](TIdComponent*, TWorkMode, int32_t n) { totals.push_back(n); };
  // After WriteBuffer the position is at the end. The 70000 bytes expected after the length prefix
  // show that the last true sends from the start, and that a count of 0 means the whole stream.
  client.WriteFromStream(stream, true, 0, true);
  EXPECT_EQ(begun, 70000);
  ASSERT_FALSE(totals.empty());
  EXPECT_EQ(totals.back(), 70000);
  stream.SetPosition(100);
  // With no prefix and a count of 50, the bytes are sent from the current position, 100.
  client.WriteFromStream(stream, false, 50);
  ExpectServerHappy();
}

TEST_F(ConnectionTest, WritingToAClosedConnection) {
  // Never opened.
  EXPECT_THROW(client.WriteLine("x"), EIdNotConnected);
  // Closed by us.
  Open(TServerScript().ReadUntilClose());
  // Closing by our side makes a later write raise EIdNotConnected.
  client.CloseConnection();
  try {
    client.WriteLine("x");
    ADD_FAILURE() << "no exception";
  } catch (const EIdNotConnected& e) {
    EXPECT_EQ(e.Message, "Not Connected");
  }
}

TEST_F(ConnectionTest, WritingAfterTheNoticedPeerCloseRaisesClosedGracefully) {
  Open(TServerScript().Close());
  // Once a peer close has been noticed, a write raises the graceful-close error rather than
  // EIdNotConnected.
  EXPECT_THROW(client.ReadLine(), EIdConnClosedGracefully);
  EXPECT_THROW(client.WriteLine("x"), EIdConnClosedGracefully);
}

TEST_F(ConnectionTest, WritingFileSendsItAndAMissingFileRaises) {
  Open(TServerScript().Expect("file body"));
  std::string path = ::testing::TempDir() + "/connection_test_file.txt";
  TMemoryStream f;
  f.WriteBuffer("file body", 9);
  f.SaveToFile(path);
  // WriteFile returns the number of bytes sent. A missing file raises with its path in quotes and
  // sends nothing, as the server's single Expect shows.
  EXPECT_EQ(client.WriteFile(path), 9);
  try {
    client.WriteFile(path + ".missing");
    ADD_FAILURE() << "no exception";
  } catch (const EIdFileNotFound& e) {
    EXPECT_EQ(e.Message, "File \"" + path + ".missing\" not found");
  }
  ExpectServerHappy();
}

// --- opening and closing ---

TEST_F(ConnectionTest, OpenAndCloseReportTheirStatusInOrder) {
  std::vector<std::string> events;
  // The connecting status comes from the I/O handler, not the client, so the sender is told apart.
  client.OnStatus = [&](TIdComponent* sender, TIdStatus, const std::string& text) {
    events.push_back((sender == &client ? "client: " : "handler: ") + text);
  };
  client.OnConnected = [&](TIdTCPConnection*) { events.push_back("OnConnected"); };
  client.OnDisconnected = [&](TIdTCPConnection*) { events.push_back("OnDisconnected"); };
  Open(TServerScript().ReadUntilClose());
  client.SetHost("localhost");  // for the close's texts only; the connection is made
  client.CloseConnection();
  EXPECT_EQ(events, (std::vector<std::string>{"handler: Connecting to 127.0.0.1.", "client: Connected.", "OnConnected",
                                              "client: Disconnecting.", "OnDisconnected", "client: Disconnected."}));
  // Closing frees the handler the client owned and clears its pointer.
  EXPECT_EQ(client.IOHandler(), nullptr);  // the owned handler went with the close
  ExpectServerHappy();
}

TEST_F(ConnectionTest, ANameIsResolvedWithAStatusEvent) {
  std::vector<std::string> events;
  client.OnStatus = [&](TIdComponent*, TIdStatus, const std::string& text) { events.push_back(text); };
  TScriptedServer s(TServerScript().ReadUntilClose());
  client.SetHost("localhost");
  client.SetPort(s.Port());
  client.OpenConnection();
  ASSERT_GE(events.size(), 2u);
  // A host name is resolved first, with its own status event, before the connect to the address.
  EXPECT_EQ(events[0], "Resolving hostname localhost.");
  EXPECT_EQ(events[1], "Connecting to 127.0.0.1.");
  client.CloseConnection();
}

TEST_F(ConnectionTest, OpeningAnOpenConnectionRaisesAndLeavesItAlone) {
  Open(TServerScript().Expect("still here"));
  try {
    // A second open raises and leaves the live connection usable, as the following write shows.
    client.OpenConnection();
    ADD_FAILURE() << "no exception";
  } catch (const EIdAlreadyConnected& e) {
    EXPECT_EQ(e.Message, "Already connected.");
  }
  client.WriteText("still here");
  ExpectServerHappy();
}

TEST_F(ConnectionTest, ARefusedConnectRaisesSocketErrorAndLeavesTheClientClosed) {
  client.SetHost("127.0.0.1");
  client.SetPort(test::UnusedLoopbackPort());
  try {
    client.OpenConnection();
    ADD_FAILURE() << "no exception";
  } catch (const EIdSocketError& e) {
    // 10061 is the code the threaded case below reports as "Connection refused.".
    EXPECT_EQ(e.LastError, 10061);
  }
  EXPECT_FALSE(client.IsConnected());
  // A refused connect keeps the handler until CloseConnection.
  EXPECT_NE(client.IOHandler(), nullptr);  // kept until closed
  // With a time-out the connect runs on its thread and its failure comes back as text.
  try {
    client.OpenConnection(2000);
    ADD_FAILURE() << "no exception";
  } catch (const EIdConnectException& e) {
    EXPECT_EQ(e.Message, "Socket Error # 10061\r\nConnection refused.");
  }
}

// With an anti-freeze in force, OpenConnection takes the threaded path while the pump runs, and
// the connection still works.
TEST_F(ConnectionTest, AThreadedConnectSucceedsAndPumpsUnderTheAntiFreeze) {
  TIdAntiFreeze af;
  TScriptedServer s(TServerScript().Expect("hi"));
  client.SetHost("127.0.0.1");
  client.SetPort(s.Port());
  client.OpenConnection();  // anti-freeze in force: the threaded connect with its long limit
  client.WriteText("hi");
  ASSERT_TRUE(s.WaitFinished());
  EXPECT_TRUE(s.Failures().empty());
}

TEST_F(ConnectionTest, AConnectThatDoesNotFinishTimesOutAndReallyEnds) {
  test::TStalledPort stalled;
  if (!stalled.Ready()) GTEST_SKIP() << "this platform completes every loopback connect";
  client.SetHost("127.0.0.1");
  client.SetPort(stalled.port);
  auto start = Clock::now();
  try {
    client.OpenConnection(300);
    ADD_FAILURE() << "no exception";
  } catch (const EIdConnectTimeout& e) {
    EXPECT_EQ(e.Message, "Connect timed out.");
  }
  auto took = Clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(290));
  // The upper bound allows the 300 ms time-out, one 125 ms step and 200 ms of slack.
  EXPECT_LT(took, std::chrono::milliseconds(300 + 125 + 200));  // the time-out, one step, and slack
  EXPECT_FALSE(client.IsConnected());
}

// --- intercepts ---

TEST_F(ConnectionTest, AnInterceptFiltersBothDirectionsAndIsDetachedOnClose) {
  TIdConnectionIntercept upper;
  std::vector<std::string> events;
  upper.OnConnect = [&](TIdConnectionIntercept*) { events.push_back("connect"); };
  upper.OnDisconnect = [&](TIdConnectionIntercept*) { events.push_back("disconnect"); };
  // OnReceive rewrites the received bytes in place, in upper case and at the same length, so
  // nothing is left over at the end.
  upper.OnReceive = [](TIdConnectionIntercept*, TStream& s) {
    std::string text(static_cast<size_t>(s.Size()), '\0');
    s.ReadBuffer(text.data(), s.Size());
    for (char& c : text) c = static_cast<char>(toupper(c));
    s.SetPosition(0);
    s.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  };
  upper.OnSend = [](TIdConnectionIntercept*, TStream& s) {
    // The stream is truncated before writing, so none of the original outgoing bytes are left.
    s.SetSize(0);
    s.WriteBuffer("replaced", 8);
  };
  client.SetIntercept(&upper);
  Open(TServerScript().Send("shout\n").Expect("replaced"));
  EXPECT_EQ(client.ReadLine(), "SHOUT");
  client.WriteText("original");
  ExpectServerHappy();
  client.CloseConnection();
  // The intercept sees the connect and the disconnect once each, and is detached on close.
  EXPECT_EQ(events, (std::vector<std::string>{"connect", "disconnect"}));
  EXPECT_EQ(upper.Connection(), nullptr);
}

TEST_F(ConnectionTest, AnAsciiFilterMasksTheHighBit) {
  client.SetASCIIFilter(true);
  Open(TServerScript().Send(std::string("\xC1\xE2z\n")));
  // Only the top bit is cleared: 0xC1 becomes 0x41 'A' and 0xE2 becomes 0x62 'b'.
  EXPECT_EQ(client.ReadLine(), "Abz");
}

// The defaults include a 16384-byte line limit, exceptions on overlong lines, no read time-out and
// 32768-byte buffers. Deleting a handler or intercept that a client holds clears the client's
// pointer to it.
TEST(ConnectionProperties, DefaultsAndFreeNotification) {
  TIdTCPClient client;
  EXPECT_EQ(client.MaxLineLength(), 16384);
  EXPECT_EQ(client.MaxLineAction(), maException);
  EXPECT_EQ(client.ReadTimeout(), 0);
  EXPECT_EQ(client.RecvBufferSize(), 32768);
  EXPECT_EQ(client.SendBufferSize(), 32768);
  EXPECT_FALSE(client.ASCIIFilter());
  auto* handler = new TIdIOHandlerSocket;
  EXPECT_TRUE(handler->UseNagle());
  EXPECT_EQ(handler->SocksInfo().Port, 1080);
  EXPECT_EQ(handler->SocksInfo().Version, svNoSocks);
  client.SetIOHandler(handler);
  auto* intercept = new TIdConnectionIntercept;
  client.SetIntercept(intercept);
  delete handler;
  delete intercept;
  EXPECT_EQ(client.IOHandler(), nullptr);
  EXPECT_EQ(client.Intercept(), nullptr);
}

}  // namespace
}  // namespace yl
