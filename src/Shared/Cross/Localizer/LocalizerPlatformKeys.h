// The ids whose texts come from the application bundle rather than the string tables, and the
// bundle key of each; the editions name them differently, each in its Localizer_platformKeys.cpp.
#pragma once

#include <cstdint>

// The bundle key of the id, or null for an id of the string tables.
const char* LocalizerPlatformKey(int32_t id);
