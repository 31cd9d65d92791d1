// The window classes the platform itself provides.
#pragma once

namespace pm {

void RegisterStaticClass();
void RegisterButtonClass();

}  // namespace pm
