// The localised error box.
#pragma once

#include <cstdint>

// Shows the localised text `id` in an error box (task-modal, in front of every window) and returns
// true; when the text cannot be converted to the platform's code page, traces why and returns
// false.
bool PopUpError(uint32_t id);
