// What colour values stand for: the default logical colour table, logical
// colour tables and RGB mode of a presentation space, and the system colours.
#pragma once

#include "gpi/ps.h"
#include "gpi/surface.h"

#include <pm/types.h>

#include <optional>

namespace pm {

enum class ColorRole { Foreground, Background };

// The pel a colour value stands for in a presentation space with these
// attributes, or nullopt for a value it cannot show. CLR_DEFAULT depends on the role.
std::optional<Pel> ResolveColor(const PsAttributes &attrs, LONG color, ColorRole role);

// The current foreground and background colours as pels.
Pel ForegroundPel(const PsAttributes &attrs);
Pel BackgroundPel(const PsAttributes &attrs);

// A system colour (SYSCLR_*), or nullopt.
std::optional<Pel> SystemColor(LONG sysclr);

}  // namespace pm
