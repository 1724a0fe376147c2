// Header-list reading and folding, and response-record reading, on arbitrary header blocks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Exception.h"
#include "http/IdHeaderInfo.h"
#include "http/IdHeaderList.h"
#include "platform/sys/LocalTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool zoneFixed = [] {
    yl::platform::SetLocalOffsetSourceForTesting([](int& m) {
      m = 0;
      return true;
    });
    return true;
  }();
  (void)zoneFixed;
  if (size == 0) return 0;
  // First byte: the wrap width; the rest: a header block.
  const int width = 1 + data[0] % 100;
  const std::string block(reinterpret_cast<const char*>(data + 1), size - 1);

  yl::TIdHeaderList list(width);
  list.SetText(block);
  for (int i = 0; i < list.Count(); ++i) {
    const std::string name = list.NameAt(i);
    const std::string value = list.ValueAt(i);
    if (name.empty() || name.find_first_of("\r\n") != std::string::npos) continue;
    // Setting what was read must keep the header readable with the same value.
    yl::TIdHeaderList copy(width);
    copy.SetValueOf(name, value);
    for (const std::string& line : copy.Lines()) {
      if (line.find_first_of("\r\n") != std::string::npos || line.empty()) abort();
    }
    if (!value.empty() && copy.FindName(name) != 0) abort();
  }
  // Any text set as a value stays within the lines of its header.
  yl::TIdHeaderList target(width);
  target.SetValueOf("X-Fuzz", block);
  target.SetValueOf("Next", "1");
  for (const std::string& line : target.Lines()) {
    if (line.find_first_of("\r\n") != std::string::npos) abort();
  }
  if (target.ValueOf("Next") != "1") abort();

  yl::TIdResponseHeaderInfo response;
  response.RawLines.SetText(block);
  try {
    response.ReadFields();
  } catch (const yl::EConvertError&) {
  }
  yl::TIdRequestHeaderInfo request;
  request.RawLines.SetText(block);
  request.ReadFields();
  request.WriteFields();
  for (const std::string& line : request.RawLines.Lines()) {
    if (line.find_first_of("\r\n") != std::string::npos || line.empty()) abort();
  }
  return 0;
}
