#pragma once
// Cells: small typed values, one per column in every row of the row store. A cell does not know
// its own coordinates; its change report and its position-dependent values use the store's last
// looked-up position, so a cell must be fetched with TCells::CellAtPos right before it is used.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "grid/GridTypes.h"
#include "grid/SmallBlocks.h"
#include "platform/sys/Guid.h"

namespace yl {

class TCells;
class TNxCustomColumn;

class TCell {
public:
  static constexpr uint8_t kEmptyFlag = 1;        // the grid does not paint the content
  static constexpr uint8_t kQuietColorFlag = 2;   // colour changes are not reported (creation)

  explicit TCell(TCells* owner) : fOwner(owner) {}
  virtual ~TCell() = default;
  TCell(const TCell&) = delete;
  TCell& operator=(const TCell&) = delete;
  static void* operator new(std::size_t size) { return smallblocks::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { smallblocks::Release(block, size); }

  // The colours the grid paints this cell with, by its cell-colour rule at the store's last
  // looked-up position; without a grid, the cell's own colours.
  virtual TColor DrawnColor() const;
  virtual TColor DrawnTextColor() const;

  virtual bool GetBoolean() const = 0;
  virtual double GetDateTime() const = 0;
  virtual double GetFloat() const = 0;
  virtual int32_t GetInteger() const = 0;
  virtual std::u16string GetText() const = 0;

  // Reports the change to the store, which tells the grid (last looked-up position).
  virtual void Changed();
  virtual void SetBoolean(bool) { Changed(); }
  virtual void SetDateTime(double) { Changed(); }
  virtual void SetFloat(double) { Changed(); }
  virtual void SetInteger(int32_t) { Changed(); }
  virtual void SetText(const std::u16string&) { Changed(); }
  virtual void Clear() { Changed(); }

  // The stored text when the cell keeps one (fast path for sorting); nothing otherwise.
  virtual std::optional<std::u16string_view> StoredText() const { return std::nullopt; }

  TCells* Owner() const { return fOwner; }
  TColor Color() const { return fColor; }
  void SetColor(TColor value);

  // The store holds one cell per column in every row, so the fields are ordered to fill 32 bytes
  // with the vtable pointer, leaving the tail for a derived cell's own small value.
private:
  TCells* fOwner;
  TColor fColor = 0;

public:
  TColor TextColor = 0;
  TFontStyles FontStyle;
  uint8_t Flags = kQuietColorFlag;
};

class TBooleanCell : public TCell {
public:
  using TCell::TCell;
  bool GetBoolean() const override { return fValue; }
  double GetDateTime() const override { return 0; }
  double GetFloat() const override { return fValue ? 1.0 : 0.0; }
  int32_t GetInteger() const override { return fValue ? 1 : 0; }
  std::u16string GetText() const override;
  void SetBoolean(bool v) override;
  void SetDateTime(double v) override;
  void SetFloat(double v) override;
  void SetInteger(int32_t v) override;
  void SetText(const std::u16string& v) override;
  void Clear() override;

private:
  bool fValue = false;
};

class TDateTimeCell : public TCell {
public:
  using TCell::TCell;
  bool GetBoolean() const override { return false; }
  double GetDateTime() const override { return fValue; }
  double GetFloat() const override { return fValue; }
  int32_t GetInteger() const override;
  std::u16string GetText() const override;
  void SetBoolean(bool v) override;
  void SetDateTime(double v) override;
  void SetFloat(double v) override;
  void SetInteger(int32_t v) override;
  void SetText(const std::u16string& v) override;
  void Clear() override;

private:
  double fValue = 0;
};

class TFloatCell : public TCell {
public:
  using TCell::TCell;
  bool GetBoolean() const override { return false; }
  double GetDateTime() const override { return fValue; }
  double GetFloat() const override { return fValue; }
  int32_t GetInteger() const override;
  std::u16string GetText() const override;
  void SetBoolean(bool v) override;
  void SetDateTime(double v) override;
  void SetFloat(double v) override;
  void SetInteger(int32_t v) override;
  void SetText(const std::u16string& v) override;
  void Clear() override;

private:
  double fValue = 0;
};

class TIntegerCell : public TCell {
public:
  using TCell::TCell;
  bool GetBoolean() const override { return fValue > 0; }
  double GetDateTime() const override { return 0; }
  double GetFloat() const override { return fValue; }
  int32_t GetInteger() const override { return fValue; }
  std::u16string GetText() const override;
  void SetBoolean(bool v) override;
  void SetDateTime(double v) override;
  void SetFloat(double v) override;
  void SetInteger(int32_t v) override;
  void SetText(const std::u16string& v) override;
  void Clear() override;

private:
  int32_t fValue = 0;
};

// The text lives in a block of its own length from the grid's small blocks: no string object
// with its spare capacity in every cell, no general-allocator header for every text.
class TStringCell : public TCell {
public:
  using TCell::TCell;
  ~TStringCell() override;
  bool GetBoolean() const override;
  double GetDateTime() const override;
  double GetFloat() const override;
  int32_t GetInteger() const override;
  std::u16string GetText() const override { return std::u16string(Text()); }
  void SetBoolean(bool v) override;
  void SetDateTime(double v) override;
  void SetFloat(double v) override;
  void SetInteger(int32_t v) override;
  void SetText(const std::u16string& v) override;
  void Clear() override;
  std::optional<std::u16string_view> StoredText() const override { return Text(); }

private:
  std::u16string_view Text() const { return {fText, fLength}; }
  void Store(std::u16string_view v);

  char16_t* fText = nullptr;  // fLength units; null when empty
  uint32_t fLength = 0;
};

// Its value is the 1-based number of the store's last looked-up row; setters store nothing.
class TIncrementCell : public TCell {
public:
  using TCell::TCell;
  bool GetBoolean() const override { return false; }
  double GetDateTime() const override { return 0; }
  double GetFloat() const override { return GetInteger(); }
  int32_t GetInteger() const override;
  std::u16string GetText() const override;
  void Clear() override {}
};

// Cells whose value is a text kept elsewhere or in another form: every getter but GetText converts
// the text, every setter but SetText formats a text and stores it through SetText.
class TTextBackedCell : public TCell {
public:
  using TCell::TCell;
  bool GetBoolean() const override;
  double GetDateTime() const override;
  double GetFloat() const override;
  int32_t GetInteger() const override;
  void SetBoolean(bool v) override;
  void SetDateTime(double v) override;
  void SetFloat(double v) override;
  void SetInteger(int32_t v) override;
};

class TGuidCell : public TTextBackedCell {
public:
  explicit TGuidCell(TCells* owner);
  // Registry form: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
  std::u16string GetText() const override;
  // Parses the registry form; anything else raises the conversion error and keeps the GUID.
  void SetText(const std::u16string& v) override;
  void Clear() override { Changed(); }  // keeps the GUID
  const platform::TGUID& Guid() const { return fValue; }

private:
  platform::TGUID fValue;
};

class TVirtualCell : public TTextBackedCell {
public:
  TVirtualCell(TCells* owner, TNxCustomColumn* column) : TTextBackedCell(owner), fColumn(column) {}
  std::u16string GetText() const override;
  void SetText(const std::u16string& v) override;
  void Clear() override { Changed(); }

private:
  TNxCustomColumn* fColumn;
};

}  // namespace yl
