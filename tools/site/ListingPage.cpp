#include "tools/site/ListingPage.h"

#include "core/Text.h"

namespace yl::site {
namespace {

std::string WithoutSpaces(const std::string& text) { return ReplaceAll(text, " ", ""); }

}  // namespace

// One book row. The pieces between tags, in order: number, "", "[", category, "/", subcategory,
// "]", "", "", "" (then the book link), title, "", "", " ", latest chapter, [marker: "", "VIP",]
// "", "", word count, "", "", author, "", "", update time.
std::string RenderBookRow(const TBook& b) {
  std::string html = "<tr><td class=\"no\">" + std::to_string(b.RowNumber) + "</td>";
  html += "<td class=\"cat\">[<a href=\"/Channel/" + std::to_string(b.CategoryNumber) + ".aspx\">" +
          b.Category + "</a>/<a href=\"/Channel/" + std::to_string(b.SubCategoryNumber) + ".aspx\">" +
          b.SubCategory + "</a>]</td>";
  html += "<td class=\"title\"><b><a href=\"/Book/" + b.Id + ".aspx\" target=\"_blank\">" + b.Title +
          "</a></b><br> <a href=\"/Chapters/" + b.Id + ".aspx\" target=\"_blank\">" +
          b.Chapters.back().Title + "</a>";
  if (b.Vip) html += "<em class=\"vip\">VIP</em>";
  html += "</td><td class=\"words\">" + std::to_string(b.WordCount()) + "</td>";
  html += "<td class=\"author\"><a href=\"/Author/" + std::to_string(b.AuthorNumber) + ".aspx\">" +
          b.Author + "</a></td>";
  html += "<td class=\"time\">" + b.UpdateTime + "</td></tr>\n";
  return html;
}

namespace {

// Looks like the start of a book row (a short number in the first cell) and ends in a time of
// day, but has far fewer pieces: a reader must skip it.
void AppendAdvertisingRow(std::string& html, int number) {
  html += "<tr><td class=\"no\">" + std::to_string(number) +
          "</td><td colspan=\"5\"><a href=\"/Promo/" + std::to_string(number) +
          ".aspx\">限时免费</a> 截止 23:59</td></tr>\n";
}

}  // namespace

TExpectedListing ExpectedListing(const TBook& b) {
  TExpectedListing e;
  e.RowNumber = std::to_string(b.RowNumber);
  e.Category = WithoutSpaces(b.Category) + "/" + WithoutSpaces(b.SubCategory);
  e.Title = WithoutSpaces(b.Title);
  e.WordCount = std::to_string(b.WordCount());
  e.Author = WithoutSpaces(b.Author);
  e.UpdateTime = WithoutSpaces(b.UpdateTime);
  e.BookId = b.Id;
  return e;
}

std::string RenderListingPage(const TBookCatalogue& catalogue, int pageIndex) {
  const auto books = catalogue.Page(pageIndex);
  const std::string pageText = std::to_string(pageIndex);
  std::string html;
  html.reserve(books.size() * 700 + 2048);
  html += "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>书库 - 第" + pageText +
          "页</title></head><body>\n<h1>书库</h1>\n<table class=\"list\">\n";
  html += "<tr><th>序号</th><th>类别</th><th>书名</th><th>字数</th><th>作者</th><th>更新时间</th></tr>\n";
  if (books.empty()) {
    html += "<tr><td colspan=\"6\">没有更多书籍</td></tr>\n";
  } else {
    const TBook& featured = books.front();
    html += "<tr class=\"ad\"><td colspan=\"6\">热门推荐：<a href=\"/Book/" + featured.Id + ".aspx\">" +
            featured.Title + "</a></td></tr>\n";
  }
  int written = 0;
  for (const TBook& b : books) {
    html += RenderBookRow(b);
    if (++written % kAdvertisingInterval == 0) AppendAdvertisingRow(html, 90 + written / kAdvertisingInterval);
  }
  html += "</table>\n<div class=\"pager\">第" + pageText + "页 共" + std::to_string(catalogue.PageCount()) +
          "页</div>\n</body></html>\n";
  return html;
}

}  // namespace yl::site
