// The controls module's part of the table core calls through: its standard
// classes and its help window.
#include "controls/standard_classes.h"

#include "controls/frame_internal.h"
#include "controls/helpwindow.h"
#include "controls/host_traits.h"
#include "controls/listbox.h"
#include "controls/notebook.h"
#include "core/control_module.h"

namespace pm {

namespace {

void RegisterListBox() { RegisterListBoxClass(NULLHANDLE); }

constexpr void (*kStandardClasses[])() = {NameStandardClasses, RegisterFrameClasses, RegisterStaticClass,
                                          RegisterButtonClass, RegisterListBox,      RegisterNotebookClass};

}  // namespace

const ControlModule kControlModule{kStandardClasses, CreateHelpWindow, ShowHelpWindowPanel, HostTraitsOf};

}  // namespace pm
