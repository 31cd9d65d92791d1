// Lead-byte ranges of the code pages the DBCS tests run under.
#pragma once

#include "dbcs/dbcs.h"

enum class TestPage { SingleByte, Cp932 };

inline void UseTestPage(TestPage page) {
  // Shift-JIS lead bytes; the single-byte page has no ranges at all.
  static const UCHAR cp932[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
  static const UCHAR none[] = {0, 0};
  if (page == TestPage::Cp932) {
    BuildDbcsTable(cp932, sizeof cp932);
  } else {
    BuildDbcsTable(none, sizeof none);
  }
}

inline const char *TestPageName(TestPage page) { return page == TestPage::Cp932 ? "932" : "single-byte"; }
