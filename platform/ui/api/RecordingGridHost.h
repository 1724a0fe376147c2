#pragma once
// A grid host for tests and benchmarks: it records every request as one line of text, measures
// text at a fixed width per character, and runs timers only when the test calls FireTimer.
#include <map>
#include <string>
#include <vector>

#include "platform/ui/api/GridHost.h"

namespace yl::platform {

class TRecordingGridHost : public TGridHost {
public:
  static constexpr int kCharWidth = 7;
  static constexpr int kLineHeight = 13;

  explicit TRecordingGridHost(int clientWidth = 248, int clientHeight = 148)
      : Client{0, 0, clientWidth, clientHeight} {}

  TGridRect Client;
  bool Recording = true;  // off: nothing is recorded (benchmarks)
  std::vector<std::string> Calls;
  TGridScrollInfo ScrollBars[2];  // [0] horizontal, [1] vertical
  bool ScrollBarShown[2] = {};

  TGridRect ClientRect() const override { return Client; }
  TGridPaintClient* PaintClientSet = nullptr;  // what SetPaintClient gave last
  void SetPaintClient(TGridPaintClient* client) override { PaintClientSet = client; }
  TGridPaintClient* PaintClient() const override { return PaintClientSet; }

  void InvalidateRect(const TGridRect& r) override {
    if (Recording) Calls.push_back("invalidate " + Rect(r));
  }
  void InvalidateAll() override {
    if (Recording) Calls.push_back("invalidate all");
  }
  void ScrollBand(int dx, int dy, const TGridRect& clip) override {
    if (Recording) Calls.push_back("scroll " + std::to_string(dx) + "," + std::to_string(dy) + " " + Rect(clip));
  }
  void SetScrollBar(TGridScrollBarKind kind, const TGridScrollInfo& info) override {
    Bar(kind) = info;
    if (Recording)
      Calls.push_back(std::string(kind == TGridScrollBarKind::Vertical ? "vbar " : "hbar ") + std::to_string(info.Min) +
                      ".." + std::to_string(info.Max) + " page " + std::to_string(info.Page) + " pos " +
                      std::to_string(info.Position));
  }
  void ShowScrollBar(TGridScrollBarKind kind, bool visible) override {
    Shown(kind) = visible;
    if (Recording)
      Calls.push_back(std::string(kind == TGridScrollBarKind::Vertical ? "vbar " : "hbar ") + (visible ? "show" : "hide"));
  }
  int ScrollBarTrackPosition(TGridScrollBarKind kind) const override {
    return ScrollBars[kind == TGridScrollBarKind::Vertical].Position;
  }
  TGridScrollInfo& Bar(TGridScrollBarKind kind) { return ScrollBars[kind == TGridScrollBarKind::Vertical]; }
  bool& Shown(TGridScrollBarKind kind) { return ScrollBarShown[kind == TGridScrollBarKind::Vertical]; }
  TGridPoint MeasureText(const std::u16string& text, const TGridFontInfo&, unsigned, int) const override {
    return {static_cast<int>(text.size()) * kCharWidth, kLineHeight};
  }
  int StartTimer(int intervalMs, std::function<void()> onTick) override {
    Timers[++LastTimer] = std::move(onTick);
    if (Recording) Calls.push_back("timer start " + std::to_string(LastTimer) + " " + std::to_string(intervalMs));
    return LastTimer;
  }
  void StopTimer(int id) override {
    if (Timers.erase(id) != 0 && Recording) Calls.push_back("timer stop " + std::to_string(id));
  }
  // Runs one tick of a started timer; false when the id is not running.
  bool FireTimer(int id) {
    auto it = Timers.find(id);
    if (it == Timers.end()) return false;
    auto tick = it->second;  // the tick may stop its own timer
    tick();
    return true;
  }

  static std::string Rect(const TGridRect& r) {
    return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom) + ")";
  }

private:
  std::map<int, std::function<void()>> Timers;
  int LastTimer = 0;
};

}  // namespace yl::platform
