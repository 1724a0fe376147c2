#pragma once
// The catalogue search: listing pages 1 to N, every listing row into the grid and its book ID
// into Memo1, so that grid row i and Memo1 line i belong to the same book.
#include <string>

#include "app/WindowParts.h"

namespace yl {

inline constexpr const char* kSearchIdleCaption = "开始检索";
inline constexpr const char* kSearchBusyCaption = "检索中...";
inline constexpr const char* kSearchDoneText = "检索完成！";

inline constexpr const char* kListingAddressPrefix =
    "/book/bookstore.aspx?ChannelId=-1&SubCategoryId=-1&Tag=all&Size=-1&Action=5&OrderId=6&P=all&PageIndex=";
inline constexpr const char* kListingAddressSuffix = "&update=-1&Vip=-1&Boutique=-1&SignStatus=-1";

// "http://" + host + prefix + page in decimal + suffix.
std::string ListingAddress(const std::string& host, int page);

// The hint of a grid cell that tells what is new since the last search: the title and word-count
// cells of a new or grown book carry one; every other cell none.
std::u16string NewsHintAt(TWindowParts& w, int column, int row);

// Button1's click. Failures (a page-count text that is no integer, a failed page) leave it after
// the button is enabled again with its idle caption. A window closing meanwhile ends the search
// quietly.
void Button1Click(TWindowParts& w, TWindowServices& s);

}  // namespace yl
