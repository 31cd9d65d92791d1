// The start-up dialog ended by its button while the loader still gives the
// entries their icons: the lists are complete, and reading them meanwhile is
// safe (run under ThreadSanitizer in CI).
#include "support/app_fixture.h"

#include "image/pm_icon_encode.h"
#include "notebook/notebook.h"
#include "shell/startup.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace app_test {
namespace {

constexpr int kEntries = 10000;
constexpr int kIconFiles = 200;

void MakeIcon(const std::filesystem::path &path) {
  pm::IconImage image = pm::BlankImage(32, 32, 4);
  std::fill(image.andMask.begin(), image.andMask.end(), BYTE{0});
  const auto file = pm::EncodePmIconFile(std::span(&image, 1));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char *>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
}

TEST_F(AppTest, ButtonEndsTheDialogWhileIconsAreStillStored) {
  std::filesystem::create_directories(program.path() / "icons");
  for (int i = 0; i < kIconFiles; ++i) MakeIcon(program.path() / "icons" / ("i" + std::to_string(i) + ".ico"));
  std::string data = "PAGE \"One\" \"d\" \"h\" \"Tab\"\n";
  for (int i = 0; i < kEntries; ++i)
    data += "ITEM \"x\" \"\" \"icons/i" + std::to_string(i % kIconFiles) + ".ico\" \"Entry " + std::to_string(i) +
            "\" \"\"\n";
  program.Write("KLIV.DAT", data);
  LogoTime("");
  Arguments({});

  LONG perKAtPress = -1;
  onTick = [&] {
    HWND dlg = start_data.hwndStartup;
    if (perKAtPress >= 0 || dlg == NULLHANDLE) return;
    if (!WinIsWindowEnabled(WinWindowFromID(dlg, 2))) return;
    perKAtPress = PerK.load();
    WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(2), MPFROM2SHORT(kCmdSrcPushButton, FALSE));
  };
  WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, wpStartup, 0, 1001, &start_data);
  onTick = nullptr;
  EXPECT_GE(perKAtPress, 1000);

  // Read the model as the notebook does while the loader may still store icons.
  int entries = 0, withIcon = 0;
  for (PAGE_PTR page = top_page_ptr; page != nullptr; page = page->next)
    for (ITEM_PTR item = page->items; item != nullptr; item = item->next) {
      ++entries;
      withIcon += item->hPtr.load(std::memory_order_acquire) != NULLHANDLE;
      EXPECT_NE(item->desc, nullptr);
    }
  EXPECT_EQ(entries, kEntries);
  EXPECT_LE(withIcon, kEntries);

  // The loader ends by itself; its last messages find the dialog gone.
  EXPECT_TRUE(WaitForLoaderThreads(30000));
}

}  // namespace
}  // namespace app_test
