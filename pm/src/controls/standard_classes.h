// The window classes the platform itself provides.
#pragma once

namespace pm {

void RegisterStaticClass();
void RegisterButtonClass();
// Gives the standard classes and their messages their names (message_names.h).
void NameStandardClasses();
// Tells assistive technologies what statics and buttons are.
void RegisterStaticAccess();
void RegisterButtonAccess();

}  // namespace pm
