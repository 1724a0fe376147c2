// A book whose server closes the connection before the announced length has arrived.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/DownloadCommand.h"
#include "app/HeadlessWindow.h"
#include "core/Text.h"
#include "tests/app/support/SiteProcess.h"
#include "tests/app/support/TempFolder.h"

namespace yl {
namespace {

using platform::TShownMessage;
using testing::TSiteProcess;
using testing::TTempFolder;

TEST(DownloadShortBody, ACutShortBookIsANetworkErrorAndNothingIsSaved) {
  // The catalogue answers normally; every book answer announces its full length, sends half, closes.
  TSiteProcess site({"--fault", "close-early", "--fault-host", "download"});
  TTempFolder folder;
  TWindowServices s;
  s.CatalogueHost = site.CatalogueHost();
  s.DownloadHost = site.DownloadHost();
  s.WorkingFolder = folder.Path;
  THeadlessWindow window(s);
  TForm1& form = window.Form1();

  form.cbb1->SetText("1");
  form.Button1->Click();
  ASSERT_GT(form.NxGrid1->RowTotal(), 0);
  window.Dialogs().Shown.clear();

  constexpr int kTitleColumn = 3;
  form.NxGrid1->SelectCell(kTitleColumn, 0);
  form.EPUB1->Click();

  ASSERT_EQ(window.Dialogs().Shown.size(), 1u);
  EXPECT_EQ(window.Dialogs().Shown[0].Text, "网络出错!");
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path + "/Epub"));
}

}  // namespace
}  // namespace yl
