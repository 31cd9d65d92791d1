// The window classes the platform itself provides.
#pragma once

namespace pm {

// Registers every standard control class; the first call does it, later calls nothing. Any thread.
void RegisterStandardClasses();

void RegisterStaticClass();
void RegisterButtonClass();

}  // namespace pm
