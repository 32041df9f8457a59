// The timecode's font as this edition's font system selects it: by name alone (its fonts have
// one size each).
#include "Source/Engine/SMPTE.h"

#include "Source/Render/Objects/FontSystem.h"

void SMPTE::selectFont(FontSystem& fonts, const char* name) { fonts.setFont(name); }
