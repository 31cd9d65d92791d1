// Help instances: made from a HELPINIT, associated with application windows,
// and destroyed with their help window.
#include "core/help_instance.h"

#include "core/control_module.h"

#include <pm/win.h>

#include <memory>
#include <mutex>

namespace pm {

namespace {

constexpr PCSZ kInstanceClass = "#HelpInstance";
// Least value of cb that WinCreateHelpInstance accepts; it is checked before the table, library
// and title fields of the HELPINIT are read.
constexpr ULONG kMinHelpInitSize = 44;

// An association: the window's own procedure before help subclassed it.
// The entry outlives the association while another subclass sits above ours,
// so that messages still reach the procedure below.
struct Association {
  HWND instance = NULLHANDLE;
  PFNWP previous = nullptr;
};

// One mutex guards both maps. It is not recursive, so code holding it must let go before calling
// ShowHelpPanel or EndAssociation, which lock it themselves, and before a window call that may
// send messages back into HelpSubclassProc.
struct HelpRegistry {
  std::mutex mutex;
  std::map<HWND, std::unique_ptr<HelpInstance>> instances;
  std::map<HWND, Association> associations;
};

HelpRegistry &Registry() {
  static HelpRegistry registry;
  return registry;
}

// The caller must hold the registry mutex, and the pointer is good only while it does:
// WinDestroyHelpInstance erases the owning entry under the same lock.
HelpInstance *FindInstanceLocked(HWND hwnd) {
  auto it = Registry().instances.find(hwnd);
  return it == Registry().instances.end() ? nullptr : it->second.get();
}

bool IsHelpRequest(ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_HELP) return true;
  if (msg != WM_CHAR) return false;
  USHORT flags = SHORT1FROMMP(mp1);
  // Only the press of F1 counts; without the KC_KEYUP test, releasing the key would ask for help a
  // second time.
  return (flags & KC_VIRTUALKEY) && !(flags & KC_KEYUP) && SHORT2FROMMP(mp2) == VK_F1;
}

bool DisplayHelpFor(HWND instance, HWND hwnd) {
  HWND focus = WinQueryFocus(HWND_DESKTOP);
  USHORT panel;
  {
    std::lock_guard lock(Registry().mutex);
    HelpInstance *help = FindInstanceLocked(instance);
    if (!help) return false;
    // The focus window is tried first because it can give the more precise panel. When it leads to
    // none, the search starts again from the window that got the message. Panel 0 stands for no
    // panel in both tries.
    panel = PanelForFocus(help->tables, focus != NULLHANDLE ? focus : hwnd);
    if (panel == 0 && focus != NULLHANDLE) panel = PanelForFocus(help->tables, hwnd);
  }
  // The lock has ended with the block above, since ShowHelpPanel takes it again.
  return panel != 0 && ShowHelpPanel(instance, panel);
}

MRESULT HelpSubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // A copy is taken under the lock, so the previous procedure runs unlocked and may itself
  // associate, destroy or show help.
  Association association;
  {
    std::lock_guard lock(Registry().mutex);
    auto it = Registry().associations.find(hwnd);
    if (it != Registry().associations.end()) association = it->second;
  }
  // A request that brings up no panel is not swallowed: it goes on to the previous procedure like
  // any other message.
  if (association.instance != NULLHANDLE && IsHelpRequest(msg, mp1, mp2) &&
      DisplayHelpFor(association.instance, hwnd))
    return MRFROMLONG(TRUE);
  MRESULT result = association.previous ? association.previous(hwnd, msg, mp1, mp2)
                                        : WinDefWindowProc(hwnd, msg, mp1, mp2);
  // The entry goes only after the previous procedure has handled WM_DESTROY, because its address
  // was needed for that call. Erasing it also keeps a later window with the same handle from
  // inheriting the association.
  if (msg == WM_DESTROY) {
    std::lock_guard lock(Registry().mutex);
    Registry().associations.erase(hwnd);
  }
  return result;
}

MRESULT InstanceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == HM_DISPLAY_HELP)
    return MRFROMLONG(ShowHelpPanel(hwnd, SHORT1FROMMP(mp1)) ? 0 : HMERR_PANEL_NOT_FOUND);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HWND Fail(PHELPINIT init, ULONG code) {
  init->ulReturnCode = code;
  return NULLHANDLE;
}

// Clears the instance first, so help stops at once even if the subclass has to stay. An entry left
// behind this way keeps its previous procedure and is taken up again by WinAssociateHelpInstance.
void EndAssociation(HWND hwndApp) {
  PFNWP previous = nullptr;
  {
    std::lock_guard lock(Registry().mutex);
    auto it = Registry().associations.find(hwndApp);
    if (it == Registry().associations.end()) return;
    it->second.instance = NULLHANDLE;
    previous = it->second.previous;
  }
  // Only our subclass on top can be taken away; below another it stays, passing messages on.
  if (reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwndApp, QWP_PFNWP)) == HelpSubclassProc) {
    // The window's procedure is put back before the entry is erased; in the other order, a message
    // in between would reach HelpSubclassProc without an entry and fall to WinDefWindowProc.
    WinSubclassWindow(hwndApp, previous);
    std::lock_guard lock(Registry().mutex);
    Registry().associations.erase(hwndApp);
  }
}

}  // namespace

bool ShowHelpPanel(HWND hwndInstance, USHORT panel) {
  // Title and panel are copied out under the lock, so showing them does not depend on the instance
  // staying in the registry.
  std::string title;
  HelpPanel shown;
  HWND window;
  {
    std::lock_guard lock(Registry().mutex);
    HelpInstance *help = FindInstanceLocked(hwndInstance);
    if (!help) return false;
    auto it = help->library.panels.find(panel);
    if (it == help->library.panels.end()) return false;
    title = help->windowTitle;
    shown = it->second;
    window = help->helpWindow;
  }
  HAB hab = WinQueryAnchorBlock(hwndInstance);
  // The recorded help window may have been destroyed since the last panel, so its handle is tested
  // and a new window made if needed.
  if (window == NULLHANDLE || !WinIsWindow(hab, window)) {
    window = kControlModule.createHelpWindow(hab);
    if (window == NULLHANDLE) return false;
    HWND app = NULLHANDLE;
    {
      std::lock_guard lock(Registry().mutex);
      // Looked up again rather than kept from above, since the lock was released while the window
      // was created.
      if (HelpInstance *help = FindInstanceLocked(hwndInstance)) help->helpWindow = window;
      // With several windows associated to the instance, the last one in handle order becomes the
      // owner.
      for (const auto &[hwndApp, association] : Registry().associations)
        if (association.instance == hwndInstance) app = hwndApp;
    }
    // The help window belongs to the application's window: it stays above it.
    if (app != NULLHANDLE) WinSetOwner(window, app);
  }
  kControlModule.showHelpWindowPanel(window, title, shown);
  return true;
}

}  // namespace pm

using namespace pm;

// Everything that can be checked without a window comes first, so those failures leave nothing to
// undo. Apart from a null init, each failure returns NULLHANDLE with its reason in ulReturnCode.
HWND WinCreateHelpInstance(HAB hab, PHELPINIT init) {
  if (init == nullptr) return NULLHANDLE;
  init->ulReturnCode = 0;
  if (init->cb < kMinHelpInitSize) return Fail(init, HMERR_INVALID_INIT_RECORD);
  std::optional<HelpTables> tables = ReadHelpTables(init->phtHelpTable, init->hmodHelpTableModule);
  if (!tables) return Fail(init, HMERR_LOAD_HELP_TABLE);
  if (init->pszHelpLibraryName == nullptr || init->pszHelpLibraryName[0] == '\0')
    return Fail(init, HMERR_NO_HELP_LIBRARY);
  std::optional<FoundHelpLibrary> library = FindHelpLibrary(init->pszHelpLibraryName);
  if (!library) return Fail(init, HMERR_OPEN_LIB_FILE);

  WinRegisterClass(hab, kInstanceClass, InstanceProc, 0, 0);
  // An object window is not displayed; it receives HM_DISPLAY_HELP, and its handle is the key of
  // the instance in the registry.
  HWND hwnd = WinCreateWindow(HWND_OBJECT, kInstanceClass, nullptr, 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0,
                              nullptr, nullptr);
  if (hwnd == NULLHANDLE) return Fail(init, HMERR_INVALID_HELP_INSTANCE_HDL);

  auto instance = std::make_unique<HelpInstance>();
  instance->hwnd = hwnd;
  // Must come before the title is chosen below, which reads the title from the instance's library.
  instance->library = std::move(library->library);
  instance->tables = std::move(*tables);
  // The window title the caller gives wins over the library's own.
  instance->windowTitle =
      init->pszHelpWindowTitle != nullptr ? init->pszHelpWindowTitle : instance->library.title;
  std::lock_guard lock(Registry().mutex);
  Registry().instances.emplace(hwnd, std::move(instance));
  return hwnd;
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance) {
  HWND helpWindow;
  // The windows are gathered first because EndAssociation takes the lock and erases entries from
  // the map being walked here.
  std::vector<HWND> associated;
  {
    std::lock_guard lock(Registry().mutex);
    HelpInstance *help = FindInstanceLocked(hwndHelpInstance);
    if (!help) return FALSE;
    helpWindow = help->helpWindow;
    for (const auto &[hwnd, association] : Registry().associations)
      if (association.instance == hwndHelpInstance) associated.push_back(hwnd);
  }
  for (HWND hwnd : associated) EndAssociation(hwnd);
  // The help window goes before the instance window, whose handle is still needed here to get the
  // anchor block.
  if (helpWindow != NULLHANDLE && WinIsWindow(WinQueryAnchorBlock(hwndHelpInstance), helpWindow))
    WinDestroyWindow(helpWindow);
  WinDestroyWindow(hwndHelpInstance);
  std::lock_guard lock(Registry().mutex);
  Registry().instances.erase(hwndHelpInstance);
  return TRUE;
}

// Associates hwndApp with an instance, or with NULLHANDLE ends its association, which succeeds
// even if there was none.
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp) {
  HAB hab = WinQueryAnchorBlock(hwndApp);
  if (hab == NULLHANDLE || !WinIsWindow(hab, hwndApp)) return FALSE;
  if (hwndHelpInstance == NULLHANDLE) {
    EndAssociation(hwndApp);
    return TRUE;
  }
  {
    std::lock_guard lock(Registry().mutex);
    if (!FindInstanceLocked(hwndHelpInstance)) return FALSE;
    auto it = Registry().associations.find(hwndApp);
    if (it != Registry().associations.end()) {
      // The window is already subclassed, so only the instance changes. Subclassing again could
      // record HelpSubclassProc as its own previous procedure, and passing a message on would then
      // never end.
      it->second.instance = hwndHelpInstance;
      return TRUE;
    }
    // Entered before subclassing, so that no message finds our procedure without its entry.
    Registry().associations.emplace(hwndApp, Association{hwndHelpInstance, nullptr});
  }
  PFNWP previous = WinSubclassWindow(hwndApp, HelpSubclassProc);
  std::lock_guard lock(Registry().mutex);
  // Until this is stored, HelpSubclassProc finds a null previous procedure and uses
  // WinDefWindowProc.
  Registry().associations[hwndApp].previous = previous;
  return TRUE;
}

// Finds the nearest association going outward. A button in an owned dialog is tried first, then
// the dialog, then, as the dialog's parent is the desktop, the dialog's owner. The step limit ends
// the walk should parents and owners form a ring.
HWND WinQueryHelpInstance(HWND hwndApp) {
  constexpr int kMaxSteps = 256;
  HWND hwnd = hwndApp;
  for (int step = 0; step < kMaxSteps && hwnd != NULLHANDLE && hwnd != HWND_DESKTOP && hwnd != HWND_OBJECT;
       ++step) {
    {
      // Locked anew for each step, so the mutex is free during the window queries below.
      std::lock_guard lock(Registry().mutex);
      auto it = Registry().associations.find(hwnd);
      if (it != Registry().associations.end() && it->second.instance != NULLHANDLE)
        return it->second.instance;
    }
    HWND parent = WinQueryWindow(hwnd, QW_PARENT);
    hwnd = parent == NULLHANDLE || parent == HWND_DESKTOP || parent == HWND_OBJECT
               ? WinQueryWindow(hwnd, QW_OWNER)
               : parent;
  }
  return NULLHANDLE;
}
