#include "controls/standard_classes.h"

#include "controls/frame_internal.h"
#include "controls/listbox.h"
#include "controls/notebook.h"

#include <mutex>

namespace pm {

void RegisterStandardClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterFrameClasses();
    RegisterStaticClass();
    RegisterButtonClass();
    RegisterListBoxClass(NULLHANDLE);
    RegisterNotebookClass();
  });
}

}  // namespace pm
