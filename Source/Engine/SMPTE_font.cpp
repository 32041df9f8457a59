// The timecode's font as this edition's font system selects it: by name at size 10.
#include "Source/Engine/SMPTE.h"

#include "Source/Render/Objects/FontSystem.h"

void SMPTE::selectFont(FontSystem& fonts, const char* name) { fonts.setFont(name, 10); }
