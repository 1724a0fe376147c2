#include "tools/site/ChmWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <thread>

#include "SiteTestSupport.h"
#include "tools/site/SiteError.h"

namespace yl::site {
namespace {

using namespace test;

constexpr size_t kDirectoryHeaderAt = 0x78;  // ITSP header, right after the ITSF header and section 0

uint32_t Le32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// The file list of enum_chmLib: path -> length.
std::map<std::string, size_t> Enumerate(const std::string& chmPath) {
  std::string out;
  EXPECT_EQ(RunProgram({"/usr/bin/enum_chmLib", chmPath}, out), 0) << out;
  std::map<std::string, size_t> files;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    unsigned space = 0, start = 0, length = 0;
    const size_t slash = line.find_first_of("/:");
    if (std::sscanf(line.c_str(), " %u %u %u", &space, &start, &length) == 3 && slash != std::string::npos)
      files[line.substr(slash)] = length;
  }
  return files;
}

TEST(ChmWriterTest, EncIntIsBigEndianSevenBitGroups) {
  const std::pair<uint64_t, std::string> cases[] = {
      {0, std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, std::string("\x81\x00", 2)},
      {0x3FFF, "\xFF\x7F"},
      {0x4000, std::string("\x81\x80\x00", 3)},
      {0xFFFFFFFFull, "\x8F\xFF\xFF\xFF\x7F"},
  };
  for (const auto& [value, encoded] : cases) {
    std::string out;
    AppendEncInt(out, value);
    EXPECT_EQ(out, encoded) << value;
  }
}

// enum_chmLib lists every file with its length and extract_chmLib gives back its exact bytes,
// including binary content, an empty file and files in folders.
TEST(ChmWriterTest, ChmToolsListAndExtractEveryFile) {
  const std::map<std::string, std::string> files = {
      {"/index.html", "<html><body>首页</body></html>"},
      {"/empty.txt", ""},
      {"/images/dot.bin", std::string("\x00\x01\xFF\x00\x7F", 5)},
      {"/Zeta.html", "first in byte order, last in case-blind order"},
      {"/alpha.html", "alpha"},
  };
  TChmWriter chm;
  for (const auto& [path, content] : files) chm.AddFile(path, content);
  chm.AddFile("/#SYSTEM", std::string("\x03\x00\x00\x00", 4));
  const std::string bytes = chm.Build();

  EXPECT_EQ(bytes.substr(0, 4), "ITSF");
  EXPECT_EQ(Le32(bytes, 0x60 + 8), bytes.size()) << "header section 0 holds the file size";
  EXPECT_EQ(Le32(bytes, kDirectoryHeaderAt + 0x18), 1u) << "one listing chunk needs no index";

  TScratchDir dir;
  const std::string path = dir.Write("t.chm", bytes);
  const auto listed = Enumerate(path);
  for (const auto& [name, content] : files) {
    ASSERT_TRUE(listed.count(name)) << name;
    EXPECT_EQ(listed.at(name), content.size()) << name;
  }
  EXPECT_TRUE(listed.count("/#SYSTEM"));

  std::string out;
  ASSERT_EQ(RunProgram({"/usr/bin/extract_chmLib", path, dir.Path() + "/out"}, out), 0) << out;
  for (const auto& [name, content] : files) {
    if (!content.empty()) {
      EXPECT_EQ(dir.Read("out" + name), content) << name;
    }
  }
}

// Enough files for several listing chunks: readers must find files of every chunk through the
// index chunk (looking a path up), and reach all of them by walking the chunk chain (listing).
TEST(ChmWriterTest, LargeDirectoryIsIndexedAndEveryChunkIsReachable) {
  constexpr int kFiles = 1500;
  TChmWriter chm;
  auto nameOf = [](int i) {
    char name[64];
    std::snprintf(name, sizeof name, "/chapters/chapter-with-a-long-name-%05d.html", i);
    return std::string(name);
  };
  for (int i = 0; i < kFiles; ++i) chm.AddFile(nameOf(i), "content of file " + std::to_string(i));
  const std::string bytes = chm.Build();
  ASSERT_EQ(Le32(bytes, kDirectoryHeaderAt + 0x18), 2u) << "index depth";
  const uint32_t listingChunks = Le32(bytes, kDirectoryHeaderAt + 0x24) + 1;
  EXPECT_GT(listingChunks, 5u);
  EXPECT_EQ(Le32(bytes, kDirectoryHeaderAt + 0x1C), listingChunks) << "the index follows the listing chunks";

  TScratchDir dir;
  const std::string path = dir.Write("big.chm", bytes);
  EXPECT_EQ(Enumerate(path).size(), static_cast<size_t>(kFiles));

  std::string out;
  ASSERT_EQ(RunProgram({"/usr/bin/extract_chmLib", path, dir.Path() + "/out"}, out), 0);
  for (int i : {0, 777, kFiles - 1}) EXPECT_EQ(dir.Read("out" + nameOf(i)), "content of file " + std::to_string(i));

  // chm_http looks each requested path up through the index. It is sent requests only (an empty
  // connection would end it), retrying while it starts up.
  const int port = FreeLoopbackPort();
  TChildProcess server({"/usr/bin/chm_http", "--port=" + std::to_string(port), "--bind=127.0.0.1", path});
  auto fetch = [port](const std::string& name) {
    for (int tries = 0; tries < 500; ++tries) {
      TRawConnection http(port, false);
      if (http.Connected()) {
        http.Send("GET " + name + " HTTP/1.0\r\n\r\n");
        return http.ReadReply(10s);
      }
      std::this_thread::sleep_for(10ms);
    }
    return TRawReply{};
  };
  for (int i : {0, 1, 400, 1100, kFiles - 1}) {
    const TRawReply reply = fetch(nameOf(i));
    EXPECT_EQ(reply.Status, 200) << nameOf(i);
    EXPECT_EQ(reply.Body, "content of file " + std::to_string(i)) << nameOf(i);
  }
  EXPECT_EQ(fetch("/chapters/missing.html").Status, 404);
}

TEST(ChmWriterTest, PathsRepeatedInAnyLetterCaseAreRefused) {
  TChmWriter chm;
  chm.AddFile("/Index.html", "a");
  chm.AddFile("/index.HTML", "b");
  EXPECT_THROW(chm.Build(), ESiteError);
}

}  // namespace
}  // namespace yl::site
