/*
 * Checks how a dotted "points.face.attribute" string becomes a FontRequest and how a request is
 * printed back. One table drives the accepted and refused strings; two further tests cover a zero
 * byte inside the counted length and the round trip through FontNameSizeOf.
 */
#include "gpi/font_name.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

struct NameCase {
  const char *text;
  bool valid;
  // Compared only when valid is true, so the refused rows leave it empty.
  FontRequest expected;
};

TEST(FontName, ParsesPointsFaceAndAttributes) {
  const NameCase cases[] = {
      {"8.Helv", true, {8, "Helv"}},
      {"8.Helv.ISO", true, {8, "Helv"}},
      {"18.Helv.Bold", true, {18, "Helv", true}},
      {"10.Tms Rmn.Italic.Bold", true, {10, "Tms Rmn", true, true}},
      {"9.System Monospaced.bold.UNDERSCORE.Strikeout", true, {9, "System Monospaced", true, false, true, true}},
      {"12.Courier.Outline", true, {12, "Courier"}},
      {std::string_view("8.Helv\0junk", 11).data(), true, {8, "Helv"}},
      {"Helv", false, {}},
      {".Helv", false, {}},
      {"8.", false, {}},
      {"8. .Bold", false, {}},
      {"x8.Helv", false, {}},
      {"8x.Helv", false, {}},
      {"-8.Helv", false, {}},
      {"0.Helv", false, {}},
      {"501.Helv", false, {}},
      {"99999999999999999999.Helv", false, {}},
      {"", false, {}},
  };
  for (const NameCase &c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<FontRequest> parsed = ParseFontNameSize(c.text);
    // A mismatch ends the test here, which keeps *parsed below from reading an empty optional.
    ASSERT_EQ(parsed.has_value(), c.valid);
    if (c.valid) {
      EXPECT_EQ(*parsed, c.expected);
    }
  }
}

TEST(FontName, ZeroCountedInTheLengthEndsTheName) {
  std::string value("8.Helv.Bold");
  // The size is now 12, eleven characters and the zero, so the parser is handed the zero as data.
  value.push_back('\0');
  std::optional<FontRequest> parsed = ParseFontNameSize(value);
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(parsed->bold);
  EXPECT_EQ(parsed->face, "Helv");
}

TEST(FontName, CanonicalFormParsesBack) {
  FontRequest request{10, "Tms Rmn", true, true, true, false};
  EXPECT_EQ(FontNameSizeOf(request), "10.Tms Rmn.Bold.Italic.Underscore");
  EXPECT_EQ(ParseFontNameSize(FontNameSizeOf(request)), request);
}

}  // namespace
}  // namespace pm
