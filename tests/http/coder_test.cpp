#include "http/IdCoderMIME.h"

#include <gtest/gtest.h>

#include "core/Streams.h"

namespace yl {
namespace {

std::string Encode(std::string_view text) { return EncodeWith(&TIdEncoderMIME::Create, text); }

std::string Decode(std::string_view text) {
  TIdDecoderMIME decoder;
  TMemoryStream out;
  decoder.DecodeTextToStream(text, out);
  return out.DataString();
}

TEST(Base64, EncodesAndDecodesStandardForms) {
  struct Case {
    std::string plain;
    const char* coded;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"Aladdin:open sesame", "QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
      {std::string("\x00\xff\xfe\x80", 4), "AP/+gA=="},
      {"\xE4\xB9\xA6", "5Lmm"},
      {std::string(57, 'a'), "YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh"},  // no line breaks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coded);
    EXPECT_EQ(Encode(c.plain), c.coded);
    EXPECT_EQ(Decode(c.coded), c.plain);
  }
}

TEST(Base64, EncoderSettings) {
  TIdEncoderMIME encoder;
  EXPECT_EQ(encoder.CodingTable(), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
  EXPECT_EQ(encoder.FillChar(), '=');
  encoder.SetFillChar('*');
  EXPECT_EQ(encoder.EncodeText("f"), "Zg**");
}

TEST(Base64, EncodeStreamCountsMustBeWholeGroups) {
  TIdEncoderMIME encoder;
  TMemoryStream stream;
  stream.WriteBuffer("abcd", 4);
  stream.SetPosition(0);
  try {
    encoder.EncodeStream(stream, 4);
    FAIL() << "no exception";
  } catch (const EIdException& e) {
    EXPECT_EQ(e.Message, "Uneven size in Encode.");
  }
  EXPECT_EQ(stream.Position(), 0);  // nothing was read
  // A count past the end encodes what there is.
  EXPECT_EQ(encoder.EncodeStream(stream, 6), "YWJjZA==");
  EXPECT_EQ(encoder.EncodeStream(stream, 6), "");  // at the end now

  stream.SetPosition(1);
  EXPECT_EQ(encoder.EncodeStream(stream, 3), "YmNk");
  stream.SetPosition(0);
  EXPECT_EQ(encoder.EncodeStream(stream, 0), "");
}

TEST(Base64, MalformedInput) {
  TIdDecoderMIME decoder;
  TMemoryStream out;
  for (const char* text : {"Zg=", "Z", "Zm9vY"}) {
    try {
      decoder.DecodeTextToStream(text, out);
      FAIL() << "no exception for " << text;
    } catch (const EIdException& e) {
      EXPECT_EQ(e.Message, "Uneven size in DecodeToStream.");
    }
  }
  EXPECT_EQ(out.Size(), 0);  // nothing written

  // Characters outside the alphabet are not rejected: they decode through the table's empty
  // entries, and bytes outside the table's range (0, 128..255) do the same instead of reading
  // past it.
  EXPECT_EQ(Decode("Zm9!").size(), 3u);
  EXPECT_EQ(Decode(std::string("\x00\xff\x80Z", 4)).size(), 3u);
  EXPECT_EQ(Decode("Zg==Zg=="), "ff");  // fill characters close each group on their own
}

TEST(TIdReadMemoryStream, ReadsCallerMemoryAndWritesNothing) {
  const char data[] = "hello";
  TIdReadMemoryStream stream(data, 5);
  char buffer[8] = {};
  EXPECT_EQ(stream.Read(buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "hel");
  EXPECT_EQ(stream.Write("xy", 2), 0);
  EXPECT_EQ(stream.Read(buffer, 8), 2);
  EXPECT_EQ(stream.Size(), 5);
  EXPECT_EQ(std::string(data), "hello");

  stream.SetPointer(data + 1, 2);  // rewinds
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_EQ(stream.Read(buffer, 8), 2);
  EXPECT_EQ(std::string(buffer, 2), "el");
}

}  // namespace
}  // namespace yl
