/*
 * Walks the global model that the loader fills (WindowData and the linked lists of pages, macros
 * and icons) and writes it through one JsonWriter as a single object. Each section helper writes
 * its own key and then opens and closes its own value, so PrintModelJson alone decides the order
 * of the sections. The helpers read the lists in place and keep no copy, so the model must not
 * change during a call. Icon sizes are not in the model and are queried from the icon handles
 * along the way.
 */
#include "json_model.h"

#include <pm/gpi.h>

#include "content/globals.h"
#include "json.h"

namespace kvc {

namespace {

// Both tables pair a key with a copy of its value, and the order of their rows is the order of the
// output. A new setting therefore needs one row here and no further code.
void PrintSettings(JsonWriter &json, bool withFrame) {
  json.Key("settings");
  json.BeginObject();
  json.Key("WindowTitle");
  // A string_view cannot be built from a null pointer, so a title that was never set is written as
  // an empty string.
  json.String(WindowData.WindowTitle != nullptr ? WindowData.WindowTitle : "");
  json.Key("FontNameSize");
  json.String(WindowData.FontNameSize);
  json.Key("FontNameSmall");
  json.String(WindowData.FontNameSmall);
  json.Key("FontNameLarge");
  json.String(WindowData.FontNameLarge);
  const struct {
    const char *name;
    LONG value;
  } numbers[] = {
      {"WindowTemplateID", WindowData.WindowTemplateID},
      {"Width", WindowData.Width},
      {"Height", WindowData.Height},
      {"MaxCx", WindowData.MaxCx},
      {"MaxCy", WindowData.MaxCy},
      {"MinCx", WindowData.MinCx},
      {"MinCy", WindowData.MinCy},
  };
  for (const auto &n : numbers) {
    json.Key(n.name);
    json.Number(n.value);
  }
  // Without withFrame the four keys are left out altogether instead of being written as null or 0.
  if (withFrame) {
    const struct {
      const char *name;
      LONG value;
    } frame[] = {
        {"FrameCx", WindowData.FrameCx},
        {"FrameCy", WindowData.FrameCy},
        {"FrameX", WindowData.FrameX},
        {"FrameY", WindowData.FrameY},
    };
    for (const auto &n : frame) {
      json.Key(n.name);
      json.Number(n.value);
    }
  }
  json.EndObject();
}

// value must not be null: it is turned into a string_view, which measures the string up to its
// NUL. Callers with an optional string replace null first, as PrintIcons does.
void Member(JsonWriter &json, const char *name, PCSZ value) {
  json.Key(name);
  json.String(value);
}

void PrintPages(JsonWriter &json) {
  json.Key("pages");
  json.BeginArray();
  for (PAGE_PTR page = top_page_ptr; page != nullptr; page = page->next) {
    json.BeginObject();
    Member(json, "title", page->title);
    Member(json, "desc", page->desc);
    Member(json, "help", page->help);
    Member(json, "button", page->button);
    json.Key("items");
    json.BeginArray();
    // A page without items still gets an "items" member, an empty array.
    for (ITEM_PTR item = page->items; item != nullptr; item = item->next) {
      json.BeginObject();
      Member(json, "exec", item->exec);
      Member(json, "parms", item->parms);
      Member(json, "icon", item->icon);
      Member(json, "desc", item->desc);
      Member(json, "workdir", item->workdir);
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
}

void PrintMacros(JsonWriter &json) {
  json.Key("macros");
  json.BeginArray();
  for (DEFINE_PTR define = top_define_ptr; define != nullptr; define = define->next) {
    json.BeginObject();
    Member(json, "tag", define->tag);
    Member(json, "string", define->string);
    json.EndObject();
  }
  json.EndArray();
}

// The size of an icon: its colour bitmap, or else its AND/XOR mask, which is
// twice as high as the image.
bool QueryIconSize(HPOINTER hptr, LONG *cx, LONG *cy) {
  POINTERINFO info{};
  if (hptr == NULLHANDLE || !WinQueryPointerInfo(hptr, &info)) return false;
  BITMAPINFOHEADER2 header{};
  // The query reads cbFix to learn how large a header it may fill, so it has to be set before the
  // call.
  header.cbFix = sizeof header;
  if (info.hbmColor != NULLHANDLE && GpiQueryBitmapInfoHeader(info.hbmColor, &header)) {
    *cx = static_cast<LONG>(header.cx);
    *cy = static_cast<LONG>(header.cy);
    return true;
  }
  // A mask of 32 by 64 thus stands for an icon of 32 by 32. When neither bitmap can be queried, cx
  // and cy stay as the caller set them.
  if (info.hbmPointer != NULLHANDLE && GpiQueryBitmapInfoHeader(info.hbmPointer, &header)) {
    *cx = static_cast<LONG>(header.cx);
    *cy = static_cast<LONG>(header.cy / 2);
    return true;
  }
  return false;
}

void PrintIcons(JsonWriter &json) {
  json.Key("icons");
  json.BeginArray();
  for (ICONS_PTR icon = top_icon_ptr; icon != nullptr; icon = icon->next) {
    json.BeginObject();
    Member(json, "name", icon->name != nullptr ? icon->name : "");
    LONG cx = 0;
    LONG cy = 0;
    bool sized = QueryIconSize(icon->hPtr, &cx, &cy);
    json.Key("width");
    // A size that cannot be found is written as null, so that a script can tell it from a measured
    // number.
    sized ? json.Number(cx) : json.Null();
    json.Key("height");
    sized ? json.Number(cy) : json.Null();
    json.EndObject();
  }
  json.EndArray();
}

void PrintReports(JsonWriter &json, const std::vector<Report> &reports) {
  json.Key("reports");
  json.BeginArray();
  for (const Report &report : reports) {
    if (report.kind == 0) continue;  // kvc's own findings are no message of the loader
    json.BeginObject();
    json.Key("kind");
    json.Number(report.kind);
    // Kind 3 is a file that could not be opened, so it has no line. For the other kinds this is
    // the line as the loader counts it, not editorLine.
    if (report.kind != 3) {
      json.Key("line");
      json.Number(report.line);
    }
    json.Key("file");
    json.String(report.file);
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace

void PrintModelJson(std::FILE *out, const std::vector<Report> &reports, bool withFrame, JsonText text) {
  JsonWriter json(out, text);
  json.BeginObject();
  PrintSettings(json, withFrame);
  PrintPages(json);
  PrintMacros(json);
  PrintIcons(json);
  PrintReports(json, reports);
  json.EndObject();
  json.Finish();
}

}  // namespace kvc
