// The metrics and text boxes of a presentation space's font.
#include "dos/codepage.h"
#include "gpi/ps.h"
#include "gpi/text_decode.h"
#include "gpi/text_layout.h"

#include <pm/font.h>

#include <algorithm>
#include <cstring>

namespace {

// Keeps at most 31 bytes of the name, so that the terminating zero always fits the field.
void CopyName(CHAR (&field)[32], const std::string &name) {
  std::size_t length = std::min(name.size(), sizeof field - 1);
  std::memcpy(field, name.data(), length);
  field[length] = '\0';
}

FONTMETRICS MetricsRecord(const pm::FontMetricsData &m) {
  FONTMETRICS fm{};
  CopyName(fm.szFamilyname, m.family);
  CopyName(fm.szFacename, m.face);
  fm.usCodePage = static_cast<USHORT>(pm::ProcessCodePage());
  fm.lEmHeight = m.emHeight;
  fm.lXHeight = m.xHeight;
  fm.lMaxAscender = m.ascender;
  fm.lMaxDescender = m.descender;
  fm.lLowerCaseAscent = m.ascender;
  fm.lLowerCaseDescent = m.descender;
  fm.lInternalLeading = m.internalLeading;
  fm.lExternalLeading = m.externalLeading;
  fm.lAveCharWidth = m.aveCharWidth;
  fm.lMaxCharInc = m.maxCharInc;
  fm.lEmInc = m.emHeight;
  fm.lMaxBaselineExt = m.MaxBaselineExt();
  fm.sXDeviceRes = static_cast<SHORT>(m.dpi);
  fm.sYDeviceRes = static_cast<SHORT>(m.dpi);
  // In tenths of a point: 8 points give 80, and the largest size a parsed name allows, 500, gives
  // 5000, which fits a SHORT.
  fm.sNominalPointSize = static_cast<SHORT>(m.points * 10);
  fm.usWeightClass = m.bold ? 7 : 5;
  fm.fsType = m.fixedPitch ? FM_TYPE_FIXED : 0;
  fm.fsSelection = static_cast<USHORT>((m.bold ? FM_SEL_BOLD : 0) | (m.italic ? FM_SEL_ITALIC : 0));
  fm.lUnderscoreSize = m.underlineThickness;
  fm.lUnderscorePosition = m.underlinePosition;
  // The strikeout line borrows the underline's thickness; only its position is its own.
  fm.lStrikeoutSize = m.underlineThickness;
  fm.lStrikeoutPosition = m.strikeoutPosition;
  return fm;
}

}  // namespace

BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  // A length of 0 is valid even with a null buffer: the call then succeeds and copies nothing.
  if (!ps || lMetricsLength < 0 || (lMetricsLength > 0 && !pfmMetrics)) return FALSE;
  FONTMETRICS record = MetricsRecord(ps->attrs.font.Metrics());
  if (lMetricsLength > 0) {
    // A caller with a shorter record gets just its leading fields, and bytes beyond a full record
    // stay as they were.
    std::memcpy(pfmMetrics, &record, std::min(static_cast<std::size_t>(lMetricsLength), sizeof record));
  }
  return TRUE;
}

BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCH pchString, LONG lCount2, PPOINTL aptlPoints) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps || lCount1 < 0 || lCount2 < 0 || (lCount1 > 0 && !pchString) || (lCount2 > 0 && !aptlPoints)) return FALSE;
  const pm::FontState &font = ps->attrs.font;
  // Asking for the metrics realizes the font if nothing has used it yet.
  const pm::FontMetricsData &m = font.Metrics();
  std::vector<pm::DecodedChar> chars =
      pm::DecodeProcessText(std::string_view(pchString ? pchString : "", static_cast<std::size_t>(lCount1)));
  LONG width = pm::AdvanceOfText(font.Current(), chars);
  // Top left, bottom left, top right, bottom right, then the point where following text would
  // start. With ascender 12, descender 3 and width 40 these are (0,12), (0,-3), (40,12), (40,-3)
  // and (40,0), relative to the start of the baseline.
  const POINTL box[TXTBOX_COUNT] = {
      {0, m.ascender}, {0, -m.descender}, {width, m.ascender}, {width, -m.descender}, {width, 0},
  };
  // A smaller count gets the first points of this order; entries past TXTBOX_COUNT are not
  // written.
  std::copy_n(box, std::min(lCount2, TXTBOX_COUNT), aptlPoints);
  return TRUE;
}
