// A fresh model with the loader's defaults, a single-byte code page and a
// window that receives the loader's reports; and a compact text form of the
// pages, entries and macros to compare against.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/globals.h"
#include "content/settings.h"
#include "content/textparse.h"
#include "dbcs/dbcs.h"
#include "content/report_list.h"

inline void UseSingleBytePage() {
  static const UCHAR none[] = {0, 0};
  BuildDbcsTable(none, sizeof none);
}

inline void Use932Page() {
  static const UCHAR cp932[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
  BuildDbcsTable(cp932, sizeof cp932);
}

// Pages as P(title|desc|help|button), each followed by its entries as
// I(exec|parms|icon|desc|workdir); then macros as D(tag=string).
inline std::string DescribeModel() {
  std::string out;
  for (PAGE_PTR page = top_page_ptr; page != nullptr; page = page->next) {
    out += "P(" + std::string(page->title) + "|" + page->desc + "|" + page->help + "|" + page->button + ")";
    for (ITEM_PTR item = page->items; item != nullptr; item = item->next) {
      out += " I(" + std::string(item->exec) + "|" + item->parms + "|" + item->icon + "|" + item->desc + "|" +
             item->workdir + ")";
    }
    out += "\n";
  }
  for (DEFINE_PTR define = top_define_ptr; define != nullptr; define = define->next) {
    out += "D(" + std::string(define->tag) + "=" + define->string + ")";
  }
  return out;
}

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReleaseModel();
    UseSingleBytePage();
    SetWindowDefaults(Content);
  }
  void TearDown() override { ReleaseModel(); }

  // Hands each line to the parser as the loader does, numbered from 1.
  // Returns the number of the line that carried the binary signature, or 0.
  int Parse(const std::vector<std::string> &lines) {
    int line = 0;
    for (const std::string &text : lines) {
      ++line;
      std::vector<char> buffer(text.begin(), text.end());
      buffer.push_back(0);
      if (ParseTextLine(Content, reports, buffer.data(), line, &error)) return line;
    }
    return 0;
  }

  ReportList reports;
  ULONG error = 0;
};
