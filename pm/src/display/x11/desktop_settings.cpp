#include "display/x11/desktop_settings.h"

#include <pm/win.h>

#include "display/x11/xsettings.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace pm {

namespace {

// The settings daemon's property is read up to this many 32-bit words.
constexpr std::uint32_t kMaxSettingsWords = 16384;

using Reply = std::unique_ptr<void, void (*)(void *)>;

xcb_atom_t Atom(xcb_connection_t *c, const std::string &name) {
  Reply reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(name.size()), name.c_str()),
                                    nullptr),
              std::free);
  if (!reply) return xcb_atom_t{XCB_ATOM_NONE};
  return static_cast<xcb_intern_atom_reply_t *>(reply.get())->atom;
}

// The XSETTINGS property of the daemon of the default screen, or empty.
std::vector<std::byte> AskedSettings() {
  const char *name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return {};
  int screen = 0;
  std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> c(xcb_connect(name, &screen), xcb_disconnect);
  if (xcb_connection_has_error(c.get())) return {};
  const xcb_atom_t selection = Atom(c.get(), "_XSETTINGS_S" + std::to_string(screen));
  const xcb_atom_t settings = Atom(c.get(), "_XSETTINGS_SETTINGS");
  if (selection == XCB_ATOM_NONE || settings == XCB_ATOM_NONE) return {};
  Reply owner(xcb_get_selection_owner_reply(c.get(), xcb_get_selection_owner(c.get(), selection), nullptr), std::free);
  if (!owner) return {};
  const xcb_window_t window = static_cast<xcb_get_selection_owner_reply_t *>(owner.get())->owner;
  if (window == XCB_WINDOW_NONE) return {};
  // A daemon that has gone since gives an error reply: no settings.
  Reply property(xcb_get_property_reply(c.get(), xcb_get_property(c.get(), 0, window, settings, settings, 0,
                                                                  kMaxSettingsWords),
                                        nullptr),
                 std::free);
  if (!property) return {};
  auto *p = static_cast<xcb_get_property_reply_t *>(property.get());
  if (p->type != settings || p->format != 8) return {};
  const auto *bytes = static_cast<const std::byte *>(xcb_get_property_value(p));
  return std::vector<std::byte>(bytes, bytes + xcb_get_property_value_length(p));
}

}  // namespace

std::optional<std::string> X11DesktopSetting(std::string_view name) {
  static const std::vector<std::byte> settings = AskedSettings();
  return XSettingString(settings, name);
}

}  // namespace pm

ULONG WinQueryDesktopSetting(PCSZ pszName, ULONG cbBuf, PSZ pszBuf) {
  if (pszName == nullptr || pszBuf == nullptr || cbBuf == 0) return 0;
  pszBuf[0] = '\0';
  const std::optional<std::string> value = pm::X11DesktopSetting(pszName);
  if (!value || value->size() + 1 > cbBuf || value->find('\0') != std::string::npos) return 0;
  std::memcpy(pszBuf, value->c_str(), value->size() + 1);
  return static_cast<ULONG>(value->size());
}
