/*
 * Lets grid code run against a window that exists only in memory. Repaint, scroll-bar and timer
 * requests append to Calls, and input-service requests go through Note to Input; both are skipped
 * when Recording is false, while the state fields (scroll info, cursor, focus, hint) still update.
 * The edit windows and flyouts it creates hold a reference back to the host and record through
 * Note, and the host keeps raw pointers to them, valid only while the grid keeps those windows.
 * Focus is shared: the host's SetFocus clears every edit window's flag, and an edit window's
 * SetFocus clears the host's.
 */
#pragma once
// A grid host for tests and benchmarks: it records every request as one line of text, measures
// text at a fixed width per character, and runs timers only when the test calls FireTimer.
// Requests of the input services (cursor, capture, focus, hints, posted keys, edit and floating
// windows) go to a separate record, Input, so that repaint records stay as they were.
#include <map>
#include <memory>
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
    // Example: a vertical bar with Min 0, Max 99, Page 10 and Position 5 records "vbar 0..99 page
    // 10 pos 5".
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
    // Returns the last Position set, not a live drag position; the bool index maps Vertical to 1
    // and any other kind to 0.
    return ScrollBars[kind == TGridScrollBarKind::Vertical].Position;
  }
  TGridScrollInfo& Bar(TGridScrollBarKind kind) { return ScrollBars[kind == TGridScrollBarKind::Vertical]; }
  bool& Shown(TGridScrollBarKind kind) { return ScrollBarShown[kind == TGridScrollBarKind::Vertical]; }
  TGridPoint MeasureText(const std::u16string& text, const TGridFontInfo&, unsigned, int) const override {
    return {static_cast<int>(text.size()) * kCharWidth, kLineHeight};
  }
  int StartTimer(int intervalMs, std::function<void()> onTick) override {
    // Ids count up from 1 and are never reused, even after StopTimer; the tick is stored before
    // the record, so it is kept even when Recording is off.
    Timers[++LastTimer] = std::move(onTick);
    if (Recording) Calls.push_back("timer start " + std::to_string(LastTimer) + " " + std::to_string(intervalMs));
    return LastTimer;
  }
  void StopTimer(int id) override {
    // Stopping an unknown or already stopped id records nothing.
    if (Timers.erase(id) != 0 && Recording) Calls.push_back("timer stop " + std::to_string(id));
  }
  // Runs one tick of a started timer; false when the id is not running.
  bool FireTimer(int id) {
    auto it = Timers.find(id);
    if (it == Timers.end()) return false;
    // The copy keeps the callable alive when the tick stops its own timer and so erases the map
    // entry it came from.
    auto tick = it->second;  // the tick may stop its own timer
    tick();
    return true;
  }

  // ---- input services
  std::vector<std::string> Input;
  int Cursor = 0;
  int GlobalCursor = 0;
  bool Captured = false;
  bool HasFocus = false;
  std::u16string HintText;  // empty: no hint shown
  TGridPoint HintPoint;
  TGridPoint ScreenOrigin{1000, 500};  // where the client's (0, 0) lies on the screen

  class TEditWindow : public TGridEditWindow {
  public:
    explicit TEditWindow(TRecordingGridHost& host) : fHost(host) {}
    std::u16string Text() const override { return fText; }
    void SetText(const std::u16string& text) override {
      fText = text;
      // The caret goes to 0 with no selection, and OnChange fires even when the text is unchanged.
      SelStart = SelLength = 0;
      if (OnChange) OnChange();
    }
    void SelectAll() override {
      SelStart = 0;
      SelLength = static_cast<int>(fText.size());
    }
    void CaretToEnd() override {
      SelStart = static_cast<int>(fText.size());
      SelLength = 0;
    }
    void SetBounds(const TGridRect& rect) override {
      Bounds = rect;
      fHost.Note("edit bounds " + Rect(rect));
    }
    void Show() override {
      Shown = true;
      fHost.Note("edit show");
    }
    void Hide() override {
      Shown = false;
      fHost.Note("edit hide");
    }
    bool Visible() const override { return Shown; }
    void SetFocus() override {
      // Only the host loses focus here; other edit windows keep whatever flag they had.
      fHost.HasFocus = false;
      HasFocus = true;
    }
    bool Focused() const override { return HasFocus; }
    void SetColor(TCanvasColor color) override { Color = color; }
    void SetFont(const TCanvasFont& font) override { Font = font; }
    void SetAlignment(int alignment) override { Alignment = alignment; }
    void SetMargins(int left, int right) override {
      LeftMargin = left;
      RightMargin = right;
    }
    void SetRightToLeft(bool rtl) override { RightToLeft = rtl; }

    // Typing: the grid sees the key first, then the control inserts the character at the caret
    // (replacing a selection). Backspace deletes before the caret.
    void Type(const std::u16string& chars) {
      for (char16_t c : chars) {
        // OnChar returning true swallows the character: nothing is inserted and OnChange does not
        // fire.
        if (OnChar && OnChar(c)) continue;
        // Backspace with no selection becomes a one-character selection before the caret, then c
        // becomes 0 so the replace below deletes it; at caret 0 with nothing selected it replaces
        // an empty range and still fires OnChange.
        if (c == 8) {
          if (SelLength == 0 && SelStart > 0) {
            --SelStart;
            SelLength = 1;
          }
          c = 0;
        }
        // Other control characters below 32, such as tab or return, are dropped without OnChange.
        if (c != 0 && c < 32) continue;
        // Example: text "abc" with caret 3 and Type(u"\bX"): the backspace deletes "c" and leaves
        // the caret at 2, then X is inserted there, giving "abX" with caret 3.
        fText.replace(static_cast<size_t>(SelStart), static_cast<size_t>(SelLength), c ? std::u16string(1, c) : u"");
        SelStart += c ? 1 : 0;
        SelLength = 0;
        if (OnChange) OnChange();
      }
    }
    // A key press as the control receives it: the grid's key hook first, then the character.
    bool Key(int key, unsigned shift = 0) { return OnKeyDown && OnKeyDown(key, shift); }

    TGridRect Bounds;
    bool Shown = false;
    bool HasFocus = false;
    TCanvasColor Color = 0;
    TCanvasFont Font;
    int Alignment = 0;
    int LeftMargin = 0, RightMargin = 0;
    bool RightToLeft = false;
    int SelStart = 0, SelLength = 0;

  private:
    TRecordingGridHost& fHost;
    std::u16string fText;
  };

  class TFlyout : public TGridFlyout {
  public:
    TFlyout(TRecordingGridHost& host, int id) : fHost(host), Id(id) {}
    void SetBounds(const TGridRect& r) override {
      fBounds = r;
      fHost.Note("flyout " + std::to_string(Id) + " bounds " + Rect(r));
    }
    TGridRect Bounds() const override { return fBounds; }
    void SetShape(const std::vector<TGridPoint>& polygon) override { Shape = polygon; }
    void Show() override {
      // Show and Hide are noted only when the state changes, so repeated calls add a single line.
      if (!Shown) fHost.Note("flyout " + std::to_string(Id) + " show");
      Shown = true;
    }
    void Hide() override {
      if (Shown) fHost.Note("flyout " + std::to_string(Id) + " hide");
      Shown = false;
    }
    bool Visible() const override { return Shown; }
    void Repaint() override { ++Repaints; }

    std::vector<TGridPoint> Shape;
    bool Shown = false;
    int Repaints = 0;
    const int Id;

  private:
    TRecordingGridHost& fHost;
    TGridRect fBounds;
  };

  void SetCursor(int id) override {
    // Only a change of cursor is noted; setting the same id again records nothing.
    if (id != Cursor) Note("cursor " + std::to_string(id));
    Cursor = id;
  }
  void SetGlobalCursor(int id) override {
    if (id != GlobalCursor) Note("global cursor " + std::to_string(id));
    GlobalCursor = id;
  }
  void CaptureMouse() override {
    // Every call is noted, even when the mouse is already captured.
    Captured = true;
    Note("capture");
  }
  void ReleaseMouse() override {
    // A release is noted only when the mouse was captured.
    if (Captured) Note("release");
    Captured = false;
  }
  TGridPoint ClientToScreen(const TGridPoint& p) const override { return {p.X + ScreenOrigin.X, p.Y + ScreenOrigin.Y}; }
  TGridPoint ScreenToClient(const TGridPoint& p) const override { return {p.X - ScreenOrigin.X, p.Y - ScreenOrigin.Y}; }
  void PostKeyToParent(int key, unsigned shift) override {
    Note("post key " + std::to_string(key) + " shift " + std::to_string(shift));
  }
  void SetFocus() override {
    HasFocus = true;
    // Every edit window ever created loses its flag, hidden ones included.
    for (TEditWindow* e : EditWindows) e->HasFocus = false;
  }
  bool Focused() const override { return HasFocus; }
  void ShowHint(const std::u16string& text, const TGridPoint& p) override {
    HintText = text;
    HintPoint = p;
    Note("hint at " + std::to_string(p.X) + "," + std::to_string(p.Y));
  }
  void HideHint() override {
    // Only the hiding of a non-empty hint is noted; after ShowHint with empty text, the next hide
    // records nothing.
    if (!HintText.empty()) Note("hint hide");
    HintText.clear();
  }
  std::unique_ptr<TGridEditWindow> CreateEditWindow() override {
    auto window = std::make_unique<TEditWindow>(*this);
    EditWindows.push_back(window.get());
    return window;
  }
  std::unique_ptr<TGridFlyout> CreateFlyout() override {
    // Flyout ids are their creation index counted from 0, so the first flyout notes lines as
    // "flyout 0 ...".
    auto flyout = std::make_unique<TFlyout>(*this, static_cast<int>(Flyouts.size()));
    Flyouts.push_back(flyout.get());
    return flyout;
  }
  // Every window created so far, in order (they live as long as the grid keeps them).
  std::vector<TEditWindow*> EditWindows;
  std::vector<TFlyout*> Flyouts;
  void Note(const std::string& line) {
    if (Recording) Input.push_back(line);
  }

  static std::string Rect(const TGridRect& r) {
    return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom) + ")";
  }

private:
  // Running timers keyed by id; StopTimer erases an entry and FireTimer looks one up.
  std::map<int, std::function<void()>> Timers;
  int LastTimer = 0;
};

}  // namespace yl::platform
