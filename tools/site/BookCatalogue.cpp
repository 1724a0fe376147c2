/*
 * Builds a synthetic book catalogue from a seed: the requested number of books with IDs,
 * categories, titles, authors, update times and chapter lists, then, for each later day up to day,
 * some books gaining chapters and a few new books appearing. Every choice comes from TSiteRandom
 * streams seeded from the catalogue seed and drawn in a fixed order, so the same book count, seed
 * and day give the same catalogue. Once built, the books are sorted newest first, numbered,
 * indexed by ID and served in pages. ChapterParagraphs rebuilds a chapter's text on demand from
 * its TextSeed and CharCount.
 */
#include "tools/site/BookCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "tools/site/SiteError.h"
#include "tools/site/SiteRandom.h"

namespace yl::site {
namespace {

// A subcategory's number is Number times ten plus its index in Subs, so 玄幻's second subcategory
// gets 211.
struct TCategory {
  const char* Name;
  int Number;
  std::vector<const char*> Subs;  // "" is a category without a subcategory
};

const std::vector<TCategory>& Categories() {
  static const std::vector<TCategory> table = {
      {"玄幻", 21, {"东方玄幻", "异世大陆", "王朝争霸"}},
      {"仙侠", 22, {"古典仙侠", "修真文明", "幻想修仙"}},
      {"都市", 4, {"都市生活", "恩怨情仇", "青春校园"}},
      {"科幻", 5, {"星际文明", "未来世界", ""}},
      {"历史", 6, {"架空历史", "两宋元明"}},
      {"游戏", 7, {"虚拟网游", "游戏异界"}},
      {"武侠", 8, {"传统武侠", "武侠幻想"}},
  };
  return table;
}

const char* const kTitleWords[] = {
    "星河", "剑道", "长歌", "风云", "天命", "无双", "龙城", "烟雨", "江湖", "乱世", "苍穹", "青云",
    "不朽", "神域", "大唐", "归途", "荒原", "帝国", "少年", "明月", "山海", "仙路", "逆天", "万古",
    "雪落", "孤城", "秘境", "时光", "灵兽", "天书", "战神", "流年", "九州", "凡尘", "星辰", "霸业"};
const char* const kTitleEndings[] = {"传", "记", "录", "志", "诀", "行", "歌", "令"};
const char* const kEnglishWords[] = {"Silver", "Road", "Last", "Sword", "Star", "City", "Winter",
                                     "River", "Moon", "Empire", "Hidden", "Garden", "Iron", "Song"};
const char* const kSurnames[] = {"李", "王", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴",
                                 "徐", "孙", "胡", "朱", "高", "林", "何", "郭", "马", "罗"};
const char* const kGivenNames[] = {"天", "明", "雨", "风", "云", "月", "星", "辰", "墨", "青",
                                   "白", "夜", "秋", "宁", "远", "安", "晨", "尘", "川", "羽"};
const char* const kEnglishFirst[] = {"Anne", "Mark", "Lucy", "Tom", "Ella", "Ivan"};
const char* const kEnglishLast[] = {"Lee", "Stone", "Wood", "Hart", "Gray", "Moss"};
const char* const kChapterWords[] = {"初入", "风起", "夜行", "重逢", "决战", "归来", "迷雾", "试炼",
                                     "离别", "真相", "突破", "远征", "暗流", "破晓", "盟约", "余波"};

// Common characters for chapter text, each three bytes in UTF-8.
constexpr std::string_view kTextCharacters =
    "的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可也你说年能而子那得"
    "于着下自之过家学对多天后小么心所开见里当起看只手面法从明前现没最行长样定回如其经方心十意"
    "风云山水花月春秋江湖城门剑光影声色路远近高低深浅清白青红金石木火土日夜星河海林竹松雪雨"
    "走来去飞看听想知问答笑哭喜怒忧思念望归行停坐立卧醒梦生死情义仇恩师徒兄弟父母朋友少年老者";
// Each of these marks, like each text character, is three bytes in UTF-8, so a chapter's text is
// three bytes per counted character.
constexpr std::string_view kSentenceEnds[] = {"，", "。", "！", "？"};

constexpr int kMinutesPerDay = 24 * 60;
// The newest book's update time; older books step back from it.
constexpr int kNewestYear = 2026, kNewestMonth = 12, kNewestDay = 13, kNewestMinute = 12 * 60;
constexpr int kMaxMinutesBetweenUpdates = 90;
// What one later day brings, and when: its updates start at this minute of the day, each a little
// after the one before.
constexpr int kMinNewBooksPerDay = 2, kMaxNewBooksPerDay = 5;
constexpr int kMinGrowingPerDay = 3, kMaxGrowingPerDay = 8;
constexpr int kMinChaptersGained = 1, kMaxChaptersGained = 3;
constexpr int kMinGainedChapterChars = 2000, kMaxGainedChapterChars = 5000;
constexpr int kDayFirstUpdateMinute = 8 * 60;
constexpr int kMaxMinutesBetweenDayUpdates = 45;
constexpr uint64_t kDaySeedSalt = 0xDA7000;
constexpr int64_t kMinBookId = 10000, kMaxBookId = 9999999;

// Size classes, in percent of books: tiny books stay under 15000 bytes as text, large ones reach MB.
constexpr int kTinyPercent = 8, kLargePercent = 5;
constexpr int kVipPercent = 35;

// Cuts the text into three-byte pieces, one per character; a tail shorter than three bytes is
// dropped.
std::vector<std::string_view> SplitCharacters(std::string_view text) {
  std::vector<std::string_view> out;
  for (size_t i = 0; i + 3 <= text.size(); i += 3) out.push_back(text.substr(i, 3));
  return out;
}

// Days since 1970-01-01 for a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
  // Counts years from March so the leap day falls last, and the final offset makes 1970-01-01 day
  // 0: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4 × 146097 + 135080 − 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil: day 0 gives back 1970, 1, 1.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// The listing shows dates in three forms, as a real catalogue that grew over the years does.
std::string FormatUpdateTime(int64_t minutes, int form) {
  // Form 0 prints a two-digit year, form 1 a four-digit year, form 2 no year; minute 0 in form 0
  // reads 70-01-01 00:00.
  int y, m, d;
  CivilFromDays(minutes / kMinutesPerDay, y, m, d);
  const int hh = static_cast<int>(minutes % kMinutesPerDay) / 60, mm = static_cast<int>(minutes % 60);
  char buf[48];
  if (form == 0)
    std::snprintf(buf, sizeof buf, "%02d-%02d-%02d %02d:%02d", y % 100, m, d, hh, mm);
  else if (form == 1)
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", y, m, d, hh, mm);
  else
    std::snprintf(buf, sizeof buf, "%02d-%02d %02d:%02d", m, d, hh, mm);
  return buf;
}

std::string MakeTitle(TSiteRandom& r) {
  // The number of draws shapes every later book; a one-word Chinese title always takes an ending,
  // and the short-circuit at the ending skips the 40 percent draw for it.
  if (r.Percent(8)) {
    const int words = static_cast<int>(r.Range(2, 3));
    std::string title = r.Pick(kEnglishWords);
    for (int i = 1; i < words; ++i) title += std::string(" ") + r.Pick(kEnglishWords);
    return title;
  }
  const bool spaced = r.Percent(15);
  const int words = static_cast<int>(r.Range(1, 3));
  std::string title;
  for (int i = 0; i < words; ++i) {
    if (spaced && i > 0) title += " ";
    title += r.Pick(kTitleWords);
  }
  if (words == 1 || r.Percent(40)) title += std::string(spaced ? " " : "") + r.Pick(kTitleEndings);
  return title;
}

std::string MakeAuthor(TSiteRandom& r) {
  if (r.Percent(10)) return std::string(r.Pick(kEnglishFirst)) + " " + r.Pick(kEnglishLast);
  std::string name = r.Pick(kSurnames);
  const int given = static_cast<int>(r.Range(1, 2));
  for (int i = 0; i < given; ++i) name += r.Pick(kGivenNames);
  return name;
}

TChapter MakeChapter(TSiteRandom& r, uint64_t bookSeed, int index, int minChars, int maxChars) {
  TChapter c;
  // The title numbers chapters from 1 while index counts from 0, and the text seed depends only on
  // the book seed and that index.
  c.Title = "第" + std::to_string(index + 1) + "章 " + r.Pick(kChapterWords) + r.Pick(kChapterWords);
  c.CharCount = static_cast<int>(r.Range(minChars, maxChars));
  c.TextSeed = MixSeed(bookSeed, static_cast<uint64_t>(index));
  return c;
}

std::vector<TChapter> MakeChapters(TSiteRandom& r, uint64_t bookSeed) {
  // With kTinyPercent 8 and kLargePercent 5, rolls 0 to 7 make a tiny book, 95 to 99 a large one
  // and 8 to 94 a middle-sized one.
  const int sizeRoll = static_cast<int>(r.Below(100));
  int chapters, minChars, maxChars;
  if (sizeRoll < kTinyPercent) {
    chapters = static_cast<int>(r.Range(1, 3)), minChars = 300, maxChars = 1100;
  } else if (sizeRoll >= 100 - kLargePercent) {
    chapters = static_cast<int>(r.Range(150, 300)), minChars = 3000, maxChars = 5000;
  } else {
    chapters = static_cast<int>(r.Range(5, 60)), minChars = 2000, maxChars = 5000;
  }
  std::vector<TChapter> out;
  out.reserve(chapters);
  for (int i = 0; i < chapters; ++i) out.push_back(MakeChapter(r, bookSeed, i, minChars, maxChars));
  return out;
}

// Yields the seed Make passes to MakeChapters, since Id is the decimal form of the drawn number,
// so chapters added on later days continue the book's text seeds.
uint64_t BookSeed(uint64_t seed, const std::string& id) { return MixSeed(seed, std::stoull(id)); }

}  // namespace

// Counts every unit ChapterParagraphs spends, sentence marks included.
int64_t TBook::WordCount() const {
  int64_t total = 0;
  for (const TChapter& c : Chapters) total += c.CharCount;
  return total;
}

// The state that making books carries from one book to the next: the IDs taken and the authors'
// numbers. The draws happen in a fixed order, so the same seed makes the same books.
struct TBookCatalogue::TMaker {
  uint64_t Seed;
  std::unordered_set<int64_t> Ids;
  std::unordered_map<std::string, int> AuthorNumbers;

  // `stepTime` moves the update clock between the author and the date form draws.
  template <typename StepTime>
  TBook Make(TSiteRandom& r, StepTime stepTime) {
    TBook b;
    int64_t id;
    // Redraws until the ID is new to Ids, which lasts as long as the maker, so books added on
    // later days never reuse an ID.
    do id = r.Range(kMinBookId, kMaxBookId);
    while (!Ids.insert(id).second);
    b.Id = std::to_string(id);
    const TCategory& cat = Categories()[r.Below(Categories().size())];
    const size_t sub = r.Below(cat.Subs.size());
    b.Category = cat.Name;
    b.CategoryNumber = cat.Number;
    b.SubCategory = cat.Subs[sub];
    b.SubCategoryNumber = cat.Number * 10 + static_cast<int>(sub);
    b.Title = MakeTitle(r);
    b.Author = MakeAuthor(r);
    // A name seen before keeps its first number; a new one gets the map's size before insertion
    // plus one, so the first author is 1.
    auto [it, added] = AuthorNumbers.emplace(b.Author, static_cast<int>(AuthorNumbers.size()) + 1);
    b.AuthorNumber = it->second;
    b.UpdateMinute = stepTime();
    b.UpdateForm = static_cast<int>(r.Below(3));
    b.UpdateTime = FormatUpdateTime(b.UpdateMinute, b.UpdateForm);
    b.Vip = r.Percent(kVipPercent);
    b.Chapters = MakeChapters(r, MixSeed(Seed, static_cast<uint64_t>(id)));
    return b;
  }
};

TBookCatalogue::TBookCatalogue(int bookCount, uint64_t seed, int day) : FSeed(seed), FDay(day) {
  if (bookCount < 0 || bookCount > kMaxBooks)
    throw ESiteError("book count must be 0 to " + std::to_string(kMaxBooks));
  if (day < 0 || day > kMaxDay) throw ESiteError("day must be 0 to " + std::to_string(kMaxDay));
  TSiteRandom r(MixSeed(seed, 0x5EED));
  TMaker maker{seed, {}, {}};
  int64_t minutes = DaysFromCivil(kNewestYear, kNewestMonth, kNewestDay) * kMinutesPerDay + kNewestMinute;
  FBooks.reserve(bookCount);
  for (int i = 0; i < bookCount; ++i) {
    // Each initial book moves the clock back from the newest time, so books made later are older.
    FBooks.push_back(maker.Make(r, [&] { return minutes -= r.Range(1, kMaxMinutesBetweenUpdates); }));
  }
  // Later days run before sorting, so their updated and new books take their place by update time.
  for (int d = 1; d <= day; ++d) LiveDay(maker, d);

  // Newest update first; the books of one day were updated one after another, so no two share a
  // minute and the order is the same on every platform.
  std::stable_sort(FBooks.begin(), FBooks.end(),
                   [](const TBook& a, const TBook& b) { return a.UpdateMinute > b.UpdateMinute; });
  // Row numbers and the ID index are set only after the sort, because it moves books; FIndex holds
  // positions in FBooks.
  for (size_t i = 0; i < FBooks.size(); ++i) {
    FBooks[i].RowNumber = static_cast<int>(i) + 1;
    FIndex.emplace(FBooks[i].Id, i);
  }
}

void TBookCatalogue::LiveDay(TMaker& maker, int day) {
  // Each day draws from its own stream, seeded from the catalogue seed and the day number, while
  // its picks still depend on the books earlier days left.
  TSiteRandom r(MixSeed(FSeed, kDaySeedSalt + static_cast<uint64_t>(day)));
  // A day's updates step forward from 08:00 that many days after the newest date, later than every
  // constructor book, whose times step back from 12:00 of that date.
  int64_t minutes = (DaysFromCivil(kNewestYear, kNewestMonth, kNewestDay) + day) * kMinutesPerDay +
                    kDayFirstUpdateMinute;
  auto step = [&] { return minutes += r.Range(1, kMaxMinutesBetweenDayUpdates); };

  // With no books there is nothing to grow, and the draw is skipped instead of picking from an
  // empty list.
  const int growing = FBooks.empty() ? 0 : static_cast<int>(r.Range(kMinGrowingPerDay, kMaxGrowingPerDay));
  for (int i = 0; i < growing; ++i) {
    // Picks with replacement: one book may be chosen twice in a day, gaining chapters again and
    // taking the later minute; it keeps its date form.
    TBook& b = FBooks[r.Below(FBooks.size())];
    const uint64_t bookSeed = BookSeed(FSeed, b.Id);
    const int gained = static_cast<int>(r.Range(kMinChaptersGained, kMaxChaptersGained));
    for (int c = 0; c < gained; ++c) {
      b.Chapters.push_back(MakeChapter(r, bookSeed, static_cast<int>(b.Chapters.size()), kMinGainedChapterChars,
                                       kMaxGainedChapterChars));
    }
    b.UpdateMinute = step();
    b.UpdateTime = FormatUpdateTime(b.UpdateMinute, b.UpdateForm);
  }

  const int added = static_cast<int>(r.Range(kMinNewBooksPerDay, kMaxNewBooksPerDay));
  for (int i = 0; i < added && static_cast<int>(FBooks.size()) < kMaxBooks; ++i) {
    FBooks.push_back(maker.Make(r, step));
  }
}

int TBookCatalogue::PageCount() const {
  // Rounds up: with k books per page, k + 1 books make two pages and no books make none.
  return static_cast<int>((FBooks.size() + kBooksPerPage - 1) / kBooksPerPage);
}

std::span<const TBook> TBookCatalogue::Page(int pageIndex) const {
  // Pages count from 1; one outside 1 to PageCount is an empty span, and the last page may be
  // short.
  if (pageIndex < 1 || pageIndex > PageCount()) return {};
  const size_t first = static_cast<size_t>(pageIndex - 1) * kBooksPerPage;
  const size_t count = std::min<size_t>(kBooksPerPage, FBooks.size() - first);
  return std::span<const TBook>(FBooks).subspan(first, count);
}

const TBook* TBookCatalogue::FindBook(std::string_view id) const {
  auto it = FIndex.find(std::string(id));
  return it == FIndex.end() ? nullptr : &FBooks[it->second];
}

std::vector<std::string> ChapterParagraphs(const TChapter& chapter) {
  static const std::vector<std::string_view> characters = SplitCharacters(kTextCharacters);
  // The same TextSeed always gives the same text, so chapter text can be rebuilt instead of kept.
  TSiteRandom r(chapter.TextSeed);
  std::vector<std::string> paragraphs;
  int left = chapter.CharCount;
  while (left > 0) {
    std::string p;
    // Each paragraph takes at most what is left, so the units spent add up exactly to CharCount.
    int inParagraph = static_cast<int>(std::min<int64_t>(left, r.Range(40, 240)));
    left -= inParagraph;
    int sentence = static_cast<int>(r.Range(6, 24));
    for (int i = 0; i < inParagraph; ++i) {
      const bool last = i + 1 == inParagraph;
      // A countdown starting at 6 gives five characters and then a mark; the paragraph's last unit
      // is always 。 whatever the countdown holds.
      if (last || --sentence == 0) {
        p += last ? std::string_view("。") : kSentenceEnds[r.Below(std::size(kSentenceEnds))];
        sentence = static_cast<int>(r.Range(6, 24));
      } else {
        p += characters[r.Below(characters.size())];
      }
    }
    paragraphs.push_back(std::move(p));
  }
  return paragraphs;
}

}  // namespace yl::site
