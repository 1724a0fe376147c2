// Cell value conversions, per cell class, and the special cells.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <regex>

#include "core/Exception.h"
#include "grid/Cell.h"
#include "grid/CellConvert.h"
#include "grid_test_support.h"

namespace yl {
namespace {

using Make = std::function<std::unique_ptr<TCell>()>;
template <typename T>
Make Of() {
  // Every call of the returned factory builds a new cell, so one row's setter never affects the
  // next row.
  return [] { return std::make_unique<T>(nullptr); };
}

constexpr double kDate = 45000.75;  // 2023-03-15 18:00:00

// nullopt: the getter raises EConvertError.
struct GetterRow {
  const char* name;
  Make make;
  // This runs on the fresh cell before any getter. An empty lambda checks the cell class's
  // defaults, such as False and 0.
  std::function<void(TCell&)> set;
  std::u16string text;
  std::optional<bool> boolean;
  std::optional<int32_t> integer;
  std::optional<double> number;
  std::optional<double> dateTime;
};

TEST(CellConversion, GettersPerCellClass) {
  // Worked cases from the table: float 2.5 gives integer 2 but 3.5 gives 4, so halves round to
  // even. Date-time 45000.75 gives integer 45000, dropping the time. Integer 5 reads as true,
  // while -3 reads as false. A string "42" yields boolean, integer and float, but not a date-time.
  const std::vector<GetterRow> rows = {
      {"boolean true", Of<TBooleanCell>(), [](TCell& c) { c.SetBoolean(true); }, u"True", true, 1, 1.0, 0.0},
      {"boolean false", Of<TBooleanCell>(), [](TCell&) {}, u"False", false, 0, 0.0, 0.0},
      {"integer positive", Of<TIntegerCell>(), [](TCell& c) { c.SetInteger(5); }, u"5", true, 5, 5.0, 0.0},
      {"integer negative", Of<TIntegerCell>(), [](TCell& c) { c.SetInteger(-3); }, u"-3", false, -3, -3.0, 0.0},
      {"float half rounds to even", Of<TFloatCell>(), [](TCell& c) { c.SetFloat(2.5); }, u"2.5", false, 2, 2.5, 2.5},
      {"float odd half rounds up", Of<TFloatCell>(), [](TCell& c) { c.SetFloat(3.5); }, u"3.5", false, 4, 3.5, 3.5},
      {"float fifteen digits", Of<TFloatCell>(), [](TCell& c) { c.SetFloat(1.0 / 3); }, u"0.333333333333333", false,
       0, 1.0 / 3, 1.0 / 3},
      {"date-time truncates", Of<TDateTimeCell>(), [](TCell& c) { c.SetDateTime(kDate); }, u"2023-03-15 18:00:00",
       false, 45000, kDate, kDate},
      {"date only", Of<TDateTimeCell>(), [](TCell& c) { c.SetDateTime(45000); }, u"2023-03-15", false, 45000,
       45000.0, 45000.0},
      {"string number", Of<TStringCell>(), [](TCell& c) { c.SetText(u"42"); }, u"42", true, 42, 42.0, std::nullopt},
      {"string empty", Of<TStringCell>(), [](TCell&) {}, u"", std::nullopt, std::nullopt, std::nullopt, 0.0},
      {"string boolean word", Of<TStringCell>(), [](TCell& c) { c.SetText(u"tRuE"); }, u"tRuE", true, std::nullopt,
       std::nullopt, std::nullopt},
      {"string date", Of<TStringCell>(), [](TCell& c) { c.SetText(u"2023-03-15 18:00"); }, u"2023-03-15 18:00",
       std::nullopt, std::nullopt, std::nullopt, kDate},
  };
  // SCOPED_TRACE puts the row name into any failure. All four getters run on every cell, and each
  // one either matches its value or throws.
  for (const GetterRow& row : rows) {
    SCOPED_TRACE(row.name);
    auto cell = row.make();
    row.set(*cell);
    EXPECT_EQ(cell->GetText(), row.text);
    if (row.boolean) EXPECT_EQ(cell->GetBoolean(), *row.boolean); else EXPECT_THROW(cell->GetBoolean(), EConvertError);
    if (row.integer) EXPECT_EQ(cell->GetInteger(), *row.integer); else EXPECT_THROW(cell->GetInteger(), EConvertError);
    if (row.number) EXPECT_DOUBLE_EQ(cell->GetFloat(), *row.number); else EXPECT_THROW(cell->GetFloat(), EConvertError);
    // Date-times are fractional day counts, so they are compared as doubles.
    if (row.dateTime) EXPECT_DOUBLE_EQ(cell->GetDateTime(), *row.dateTime);
    else EXPECT_THROW(cell->GetDateTime(), EConvertError);
  }
}

struct SetterRow {
  const char* name;
  Make make;
  std::function<void(TCell&)> set;
  // Setter results are checked only through GetText, which makes each class's conversion visible
  // as text.
  std::u16string text;  // GetText afterwards
};

TEST(CellConversion, SettersPerCellClass) {
  // Some rows set a value first to show what the second setter overwrites. For example, "yes" or
  // "" on a true boolean cell gives False. Date-time 3 stored into an integer cell gives 0.
  // Boolean true stored into a float cell gives 0. The text " 1.25e2 " is trimmed and read as 125.
  const std::vector<SetterRow> rows = {
      {"boolean text TRUE", Of<TBooleanCell>(), [](TCell& c) { c.SetText(u"TRUE"); }, u"True"},
      {"boolean text 1", Of<TBooleanCell>(), [](TCell& c) { c.SetText(u"1"); }, u"True"},
      {"boolean text yes", Of<TBooleanCell>(), [](TCell& c) { c.SetBoolean(true); c.SetText(u"yes"); }, u"False"},
      {"boolean text empty", Of<TBooleanCell>(), [](TCell& c) { c.SetBoolean(true); c.SetText(u""); }, u"False"},
      {"boolean from integer", Of<TBooleanCell>(), [](TCell& c) { c.SetInteger(-7); }, u"True"},
      {"boolean from float", Of<TBooleanCell>(), [](TCell& c) { c.SetFloat(0.25); }, u"True"},
      {"boolean from date-time", Of<TBooleanCell>(), [](TCell& c) { c.SetBoolean(true); c.SetDateTime(3); }, u"False"},
      {"integer text empty", Of<TIntegerCell>(), [](TCell& c) { c.SetInteger(9); c.SetText(u""); }, u"0"},
      {"integer text", Of<TIntegerCell>(), [](TCell& c) { c.SetText(u"-12"); }, u"-12"},
      {"integer float 2.5", Of<TIntegerCell>(), [](TCell& c) { c.SetFloat(2.5); }, u"2"},
      {"integer float 3.5", Of<TIntegerCell>(), [](TCell& c) { c.SetFloat(3.5); }, u"4"},
      {"integer boolean", Of<TIntegerCell>(), [](TCell& c) { c.SetBoolean(true); }, u"1"},
      {"integer date-time", Of<TIntegerCell>(), [](TCell& c) { c.SetInteger(4); c.SetDateTime(3); }, u"0"},
      {"float boolean is zero", Of<TFloatCell>(), [](TCell& c) { c.SetFloat(8); c.SetBoolean(true); }, u"0"},
      {"float text", Of<TFloatCell>(), [](TCell& c) { c.SetText(u" 1.25e2 "); }, u"125"},
      {"float large", Of<TFloatCell>(), [](TCell& c) { c.SetFloat(1e20); }, u"1E20"},
      {"float small", Of<TFloatCell>(), [](TCell& c) { c.SetFloat(-0.000001); }, u"-1E-6"},
      {"date-time text empty", Of<TDateTimeCell>(), [](TCell& c) { c.SetDateTime(5); c.SetText(u""); }, u"1899-12-30"},
      {"date-time bad text is 0", Of<TDateTimeCell>(), [](TCell& c) { c.SetDateTime(5); c.SetText(u"soon"); },
       u"1899-12-30"},
      {"date-time text", Of<TDateTimeCell>(), [](TCell& c) { c.SetText(u"2023/03/15 18:00:00"); },
       u"2023-03-15 18:00:00"},
      {"string boolean", Of<TStringCell>(), [](TCell& c) { c.SetBoolean(false); }, u"False"},
      {"string integer", Of<TStringCell>(), [](TCell& c) { c.SetInteger(-5); }, u"-5"},
      {"string float", Of<TStringCell>(), [](TCell& c) { c.SetFloat(0.1); }, u"0.1"},
      {"string date-time", Of<TStringCell>(), [](TCell& c) { c.SetDateTime(kDate); }, u"2023-03-15 18:00:00"},
  };
  for (const SetterRow& row : rows) {
    SCOPED_TRACE(row.name);
    auto cell = row.make();
    row.set(*cell);
    EXPECT_EQ(cell->GetText(), row.text);
  }
}

TEST(CellConversion, ClearResetsEveryValueClass) {
  const std::vector<std::pair<Make, std::u16string>> rows = {
      {Of<TBooleanCell>(), u"False"}, {Of<TIntegerCell>(), u"0"},        {Of<TFloatCell>(), u"0"},
      {Of<TDateTimeCell>(), u"1899-12-30"}, {Of<TStringCell>(), u""},
  };
  // Each cell is given 7 before Clear, so the cleared text shows a reset rather than an untouched
  // default.
  for (const auto& [make, cleared] : rows) {
    auto cell = make();
    cell->SetInteger(7);
    cell->Clear();
    EXPECT_EQ(cell->GetText(), cleared);
  }
}

TEST(CellConversion, DateTimeCellSetBooleanGivesToday) {
  TDateTimeCell cell(nullptr);
  // Even false stores today's date. The second check shows the stored value has no time fraction.
  cell.SetBoolean(false);
  EXPECT_DOUBLE_EQ(cell.GetDateTime(), cellconv::Today());
  EXPECT_EQ(cell.GetDateTime(), static_cast<int>(cell.GetDateTime()));
}

TEST(CellConversion, FailedTextKeepsValueAndNamesIt) {
  TIntegerCell integer(nullptr);
  integer.SetInteger(3);
  try {
    // The failed text is quoted in the message. The integer keeps 3, as the check after the catch
    // shows.
    integer.SetText(u"abc");
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "'abc' is not a valid integer value");
  }
  EXPECT_EQ(integer.GetInteger(), 3);

  TFloatCell number(nullptr);
  number.SetFloat(1.5);
  // Unlike an integer cell, where empty text gives 0, a float cell rejects empty text and keeps
  // 1.5.
  EXPECT_THROW(number.SetText(u""), EConvertError);
  EXPECT_THROW(number.SetText(u"1.5.2"), EConvertError);
  EXPECT_EQ(number.GetFloat(), 1.5);

  TStringCell text(nullptr);
  try {
    // A new string cell holds empty text, so GetFloat fails and quotes the empty text in its
    // message.
    text.GetFloat();
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "'' is not a valid floating point value");
  }
}

TEST(GuidCell, RegistryFormRoundTripsAndBadTextsFail) {
  TGuidCell cell(nullptr);
  const std::u16string fresh = cell.GetText();
  // A new GUID cell already holds a random braced, uppercase GUID with the version 4 and variant
  // digits fixed. A second new cell gets a different one.
  EXPECT_TRUE(std::regex_match(WideToNarrow(fresh),
                               std::regex(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\})")))
      << WideToNarrow(fresh);
  EXPECT_NE(TGuidCell(nullptr).GetText(), fresh);

  // Lowercase hex is accepted and stored in uppercase.
  cell.SetText(u"{00112233-4455-6677-8899-aabbccddeeff}");
  EXPECT_EQ(cell.GetText(), u"{00112233-4455-6677-8899-AABBCCDDEEFF}");
  // Each rejected text breaks one rule: it is empty, lacks braces, has a missing dash plus an
  // extra digit, or contains a non-hex G.
  for (const char16_t* bad : {u"", u"00112233-4455-6677-8899-AABBCCDDEEFF", u"{00112233-4455-6677-8899AABBCCDDEEFF0}",
                              u"{0011223G-4455-6677-8899-AABBCCDDEEFF}"}) {
    EXPECT_THROW(cell.SetText(bad), EConvertError) << WideToNarrow(bad);
  }
  // The other setters store a formatted text, which is never a GUID.
  EXPECT_THROW(cell.SetBoolean(true), EConvertError);
  EXPECT_THROW(cell.SetInteger(1), EConvertError);
  EXPECT_THROW(cell.GetInteger(), EConvertError);
  // Clear leaves the stored GUID in place.
  cell.Clear();
  EXPECT_EQ(cell.GetText(), u"{00112233-4455-6677-8899-AABBCCDDEEFF}");
}

// An increment cell's value is its 1-based row position: row index 4 reads "5" and row index 1
// reads 2. It reads as false as a boolean.
TEST(IncrementCell, ValueIsTheLookedUpRowNumberAndSettersStoreNothing) {
  test::StoreFixture f;
  f.AddColumn<test::TKindColumn>(0);
  f.Store.AddRows(5);
  int changes = 0;
  f.Store.OnCellChanged = [&](TCells*, int, int) { ++changes; };
  TCell* cell = f.Store.CellAtPos(0, 4);
  EXPECT_EQ(cell->GetText(), u"5");
  EXPECT_EQ(cell->GetFloat(), 5);
  EXPECT_FALSE(cell->GetBoolean());
  // The setter still raises one change report, but nothing is stored, and the value stays derived
  // from the position.
  cell->SetInteger(99);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(f.Store.CellAtPos(0, 1)->GetInteger(), 2);
  f.Store.CellAtPos(0, 1)->Clear();
  EXPECT_EQ(changes, 1) << "Clear of an increment cell does nothing at all";
}

TEST(VirtualCell, TextLivesInTheColumn) {
  test::StoreFixture f;
  f.AddColumn<test::TKindColumn>(8);
  auto* column = f.AddColumn<test::TVirtualTextColumn>();
  f.Store.AddRows(3);
  // The cell's text comes from the column, here "v1:2" for column 1, row 2. SetText writes into
  // the column's Stored field, and numeric getters fail.
  EXPECT_EQ(f.Store.CellAtPos(1, 2)->GetText(), u"v1:2");
  f.Store.CellAtPos(1, 0)->SetText(u"!");
  EXPECT_EQ(column->Stored, u"!");
  EXPECT_THROW(f.Store.CellAtPos(1, 0)->GetInteger(), EConvertError);
}

TEST(CellColor, QuietWhileCreatedThenReported) {
  test::StoreFixture f;
  auto* column = f.AddColumn<test::TKindColumn>(1);
  // The column's colour, font colour and style are copied into each new cell without any change
  // report. Only the later SetColor reports, at (0, 0).
  column->SetColor(0x123456);
  column->Font().SetColor(0x00FF00);
  column->Font().SetStyle({fsBold});
  std::vector<std::pair<int, int>> changes;
  f.Store.OnCellChanged = [&](TCells*, int c, int r) { changes.emplace_back(c, r); };
  f.Store.AddRows(1);
  EXPECT_TRUE(changes.empty()) << "creation does not report colours";
  TCell* cell = f.Store.CellAtPos(0, 0);
  EXPECT_EQ(cell->Color(), 0x123456);
  EXPECT_EQ(cell->TextColor, 0x00FF00);
  EXPECT_TRUE(cell->FontStyle.Contains(fsBold));
  EXPECT_EQ(cell->DrawnColor(), 0x123456);
  cell->SetColor(0x654321);
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 0}}));
}

}  // namespace
}  // namespace yl
