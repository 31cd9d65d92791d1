// The listbox and notebook channels of the trace: each message the control's
// procedure handled with its answer, once handled (so what it told its owner
// meanwhile comes first), and each notification it sent.
#pragma once

#include "base/trace.h"

#include <pm/types.h>

namespace pm {

// text: the message's text parameter, shown quoted; nullptr for none.
void TraceControlMessage(TraceChannel channel, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT result,
                         const char *text = nullptr);
// "tells OWNER what": a notification sent to the owner.
void TraceControlNotice(TraceChannel channel, HWND hwnd, HWND owner, const char *what);

}  // namespace pm
