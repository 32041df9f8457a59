// The fields of the legacy interface's text, in their order: the text and its wrapped form, the
// names, font, colour, offset, type face and alignments, whether it must be compiled again, its
// markup and drop-shadow flags, the font label (-1 for none), the rectangle and clip it was last
// compiled for and the wrap width (0: no wrapping). The text class (NewText.h) adds the operations.
#pragma once

#include <cstdint>
#include <string>

#include "Source/UserInterface/UITypes.h"

namespace UI {

struct NewTextFields {
    std::wstring text;
    std::wstring wrappedText;
    std::string name = "unnamed";
    std::string font = "default";
    Color_4b color{255, 255, 255, 255};
    int32_t offset[2] = {0, 0};
    int32_t typeFace = 0;
    int32_t hAlign = 0, vAlign = 0;
    bool dirty = true;
    bool fancy = false;
    bool dropShadow = false;

protected:
    unsigned long label = static_cast<unsigned long>(-1);
    Rect_i lastRect, lastClip;
    long wrapWidth = 0;
};

}  // namespace UI
