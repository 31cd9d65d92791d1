#include "content/textparse.h"

#include <strings.h>

#include <climits>
#include <cstring>

#include "content/globals.h"
#include "content/settings.h"
#include "dbcs/dbcs.h"

namespace {

// The first token and the operands of LISTBOX and of the size keywords end at
// a blank, an equals sign or a quote; every other token at a blank only. A tab
// is no delimiter.
constexpr const char *KEYWORD_SET = " =\"";
constexpr const char *BLANK_SET = " ";

constexpr std::size_t WORK_BUFFER_SIZE = 1024;
constexpr LONG TEMPLATE_TEXTONLY = 1011;

enum class Keyword {
  Title,
  FontSmall,
  FontLarge,
  Font,
  Listbox,
  Height,
  Width,
  MaxHeight,
  MaxWidth,
  MinHeight,
  MinWidth,
  Define,
  Page,
  Item,
  None
};

struct KeywordName {
  const char *name;
  std::size_t length;
  Keyword keyword;
};

// Tested in this order, each over its own length only, so that a token matches
// the first keyword it begins with; FONTSMALL and FONTLARGE come before FONT.
constexpr KeywordName KEYWORDS[] = {
    {"TITLE", 5, Keyword::Title},         {"FONTSMALL", 9, Keyword::FontSmall},
    {"FONTLARGE", 9, Keyword::FontLarge}, {"FONT", 4, Keyword::Font},
    {"LISTBOX", 7, Keyword::Listbox},     {"HEIGHT", 6, Keyword::Height},
    {"WIDTH", 5, Keyword::Width},         {"MAXHEIGHT", 9, Keyword::MaxHeight},
    {"MAXWIDTH", 8, Keyword::MaxWidth},   {"MINHEIGHT", 9, Keyword::MinHeight},
    {"MINWIDTH", 8, Keyword::MinWidth},   {"DEFINE", 6, Keyword::Define},
    {"PAGE", 4, Keyword::Page},           {"ITEM", 4, Keyword::Item},
};

Keyword FindKeyword(PCSZ token) {
  // The first letter rules most keywords out before the whole comparison.
  const char first = static_cast<char>(token[0] & ~0x20);
  for (const KeywordName &k : KEYWORDS) {
    if (k.name[0] == first && strncasecmp(token, k.name, k.length) == 0) return k.keyword;
  }
  return Keyword::None;
}

// What one line is parsed into and reported to.
struct LineContext {
  ContentModel &model;
  ReportSink &sink;
  LONG CurrentLine;
};

void ReportError(const LineContext &ctx, PULONG pError) {
  if (*pError == 0) return;
  ctx.sink.LineFault(*pError, ctx.CurrentLine);
  *pError = 0;
}

// Converts as atoi does (white space, a sign, digits up to the first other
// character, 0 without digits); values beyond the 32-bit range are held at its
// ends instead of overflowing.
LONG ParseNumber(PCSZ s) {
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  long long value = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    value = value * 10 + (*s - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<LONG>(value);
}

void SetNumber(ContentModel &model, LONG &field, ULONG setting) {
  // A size keyword without a number leaves the setting as it was.
  PSZ token = mc_strtok(nullptr, KEYWORD_SET);
  if (token == nullptr) return;
  field = ParseNumber(token);
  model.SettingsGiven |= setting;
}

// Copies a font string into its 255-byte field, cut to 254 bytes without
// splitting a double-byte character.
void SetFontName(CHAR (&field)[FONTNAME_SIZE], PCSZ s) {
  std::size_t len = mc_fitlen(s, std::strlen(s), FONTNAME_SIZE - 1);
  std::memcpy(field, s, len);
  field[len] = 0;
}

// The font keywords take their string without macros; a missing or
// unterminated string is reported like the title's and gives the empty name.
void ReadFont(const LineContext &ctx, CHAR (&field)[FONTNAME_SIZE], ULONG setting, PULONG pError) {
  mc_strtok(nullptr, BLANK_SET);
  ctx.model.SettingsGiven |= setting;
  SetFontName(field, GetString(ctx.model, FALSE, pError));
  ReportError(ctx, pError);
}

void ReadTitle(const LineContext &ctx, PULONG pError) {
  mc_strtok(nullptr, BLANK_SET);
  ctx.model.WindowData.WindowTitle = GetString(ctx.model, TRUE, pError);
  ctx.model.SettingsGiven |= SETTING_TITLE;
  ReportError(ctx, pError);
}

void ReadListbox(ContentModel &model) {
  PSZ word = mc_strtok(nullptr, KEYWORD_SET);
  if (word != nullptr && strcasecmp(word, "TEXTONLY") == 0) {
    model.WindowData.WindowTemplateID = TEMPLATE_TEXTONLY;
    model.SettingsGiven |= SETTING_TEXTONLY;
  }
}

void ReadDefine(const LineContext &ctx, PULONG pError) {
  PSZ tag = mc_strtok(nullptr, BLANK_SET);
  if (tag == nullptr) {
    // Without a tag the value is missing as well: reported, and no macro that
    // nothing could name is added.
    *pError = ERROR_PARSING;
    ReportError(ctx, pError);
    return;
  }
  auto *define = ctx.model.New<DEFINE_TYPE>();
  define->tag = ctx.model.Strdup(tag);
  mc_strtok(nullptr, BLANK_SET);
  // Looked up before the new macro joins the list: only earlier macros count.
  define->string = GetString(ctx.model, TRUE, pError);
  ReportError(ctx, pError);
  ctx.model.AppendMacro(define);
}

void ReadPage(const LineContext &ctx, PULONG pError) {
  PAGE_PTR page = ctx.model.AppendPage();
  page->title = GetString(ctx.model, TRUE, pError);
  page->desc = GetString(ctx.model, TRUE, pError);
  page->help = GetString(ctx.model, TRUE, pError);
  page->button = GetString(ctx.model, TRUE, pError);
  ReportError(ctx, pError);
}

void ReadItem(const LineContext &ctx, PULONG pError) {
  if (ctx.model.LastPage() == nullptr) {
    ULONG error = ERROR_PARSING;
    ReportError(ctx, &error);
    return;
  }
  ITEM_PTR item = ctx.model.AppendItem(ctx.model.LastPage());
  item->exec = GetString(ctx.model, TRUE, pError);
  item->parms = GetString(ctx.model, TRUE, pError);
  item->icon = GetString(ctx.model, TRUE, pError);
  item->desc = GetString(ctx.model, TRUE, pError);
  ReportError(ctx, pError);
  // The working directory is optional: missing or unterminated, it is empty.
  ULONG workdirError = 0;
  item->workdir = GetString(ctx.model, TRUE, &workdirError);
}

}  // namespace

PSZ GetString(ContentModel &model, BOOL fMacros, PULONG pError) {
  PSZ token = mc_strtok(nullptr, BLANK_SET);
  if (token == nullptr) {
    *pError = ERROR_PARSING;
    return pEmptyString;
  }
  if (token[0] != '"') {
    if (fMacros) {
      if (DEFINE_PTR define = model.FindMacro(token)) return define->string;
    }
    return model.Strdup(token);
  }

  // A quoted string runs to the first token that ends with a quote; the runs
  // of blanks between its tokens become single blanks.
  std::size_t tokenLen = std::strlen(token);
  if (tokenLen >= 2 && token[tokenLen - 1] == '"') return model.Strdup(token + 1, tokenLen - 2);

  CHAR szText[WORK_BUFFER_SIZE];
  std::size_t len = 0;
  // The text is never longer than the line, which fits; a longer line is cut.
  auto append = [&](PCSZ p, std::size_t n) {
    if (n > WORK_BUFFER_SIZE - 1 - len) n = WORK_BUFFER_SIZE - 1 - len;
    std::memcpy(szText + len, p, n);
    len += n;
  };
  append(token + 1, tokenLen - 1);
  while (len == 0 || szText[len - 1] != '"') {
    token = mc_strtok(nullptr, BLANK_SET);
    if (token == nullptr) {
      *pError = ERROR_MISSING_QUOTE;
      return pEmptyString;
    }
    append(" ", 1);
    append(token, std::strlen(token));
  }
  return model.Strdup(szText, len - 1);
}

BOOL ParseTextLine(ContentModel &model, ReportSink &sink, PSZ buffer, LONG CurrentLine, PULONG pError) {
  const LineContext ctx{model, sink, CurrentLine};
  WINDOWDATA &layout = model.WindowData;
  PSZ token = mc_strtok(buffer, KEYWORD_SET);
  if (token == nullptr) return FALSE;
  if (strncasecmp(token, "KV", 2) == 0) return TRUE;

  switch (FindKeyword(token)) {
    case Keyword::Title:
      ReadTitle(ctx, pError);
      break;
    case Keyword::FontSmall:
      ReadFont(ctx, layout.FontNameSmall, SETTING_FONT_SMALL, pError);
      break;
    case Keyword::FontLarge:
      ReadFont(ctx, layout.FontNameLarge, SETTING_FONT_LARGE, pError);
      break;
    case Keyword::Font:
      ReadFont(ctx, layout.FontNameSize, SETTING_FONT, pError);
      break;
    case Keyword::Listbox:
      ReadListbox(model);
      break;
    case Keyword::Height:
      SetNumber(model, layout.Height, SETTING_HEIGHT);
      break;
    case Keyword::Width:
      SetNumber(model, layout.Width, SETTING_WIDTH);
      break;
    case Keyword::MaxHeight:
      SetNumber(model, layout.MaxCy, SETTING_MAX_HEIGHT);
      break;
    case Keyword::MaxWidth:
      SetNumber(model, layout.MaxCx, SETTING_MAX_WIDTH);
      break;
    case Keyword::MinHeight:
      SetNumber(model, layout.MinCy, SETTING_MIN_HEIGHT);
      break;
    case Keyword::MinWidth:
      SetNumber(model, layout.MinCx, SETTING_MIN_WIDTH);
      break;
    case Keyword::Define:
      ReadDefine(ctx, pError);
      break;
    case Keyword::Page:
      ReadPage(ctx, pError);
      break;
    case Keyword::Item:
      ReadItem(ctx, pError);
      break;
    case Keyword::None:
      break;
  }
  return FALSE;
}
