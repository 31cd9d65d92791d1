// The layout settings before the first data file and after the last one.
#pragma once

#include <pm/types.h>

#include "content/model.h"

// The settings that data files have set since SetWindowDefaults, one bit each:
// the tools write back every setting a file gives, also one equal to its default.
enum : ULONG {
  SETTING_TITLE = 1u << 0,
  SETTING_FONT = 1u << 1,
  SETTING_FONT_SMALL = 1u << 2,
  SETTING_FONT_LARGE = 1u << 3,
  SETTING_TEXTONLY = 1u << 4,
  SETTING_HEIGHT = 1u << 5,
  SETTING_WIDTH = 1u << 6,
  SETTING_MAX_HEIGHT = 1u << 7,
  SETTING_MAX_WIDTH = 1u << 8,
  SETTING_MIN_HEIGHT = 1u << 9,
  SETTING_MIN_WIDTH = 1u << 10,
};

// The defaults that data files override in model's layout: title, fonts, page
// template and the size limits in percent of the screen. Also empties the
// icon cache and the settings given.
void SetWindowDefaults(ContentModel &model);

// After the last data file: brings Width and Height into their limits (a value
// outside them becomes the minimum), then turns the percentages into pixels of
// the ScreenX by ScreenY screen and centres the frame.
void FinishWindowSize(ContentModel &model);
