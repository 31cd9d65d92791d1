// Everything of the platform that an application uses.
#pragma once

#include <pm/types.h>
#include <pm/dos.h>
#include <pm/prf.h>
#include <pm/res.h>
#include <pm/win.h>
#include <pm/gpi.h>
#include <pm/icon.h>
#include <pm/listbox.h>
#include <pm/notebook.h>
#include <pm/stdclasses.h>
#include <pm/dialog.h>
#include <pm/static.h>
#include <pm/button.h>
#include <pm/msgbox.h>
#include <pm/accel.h>
#include <pm/frame.h>
#include <pm/menu.h>
#include <pm/help.h>
