// The fields of the interface's text, in their order; the text class (NewText.h) adds the
// operations on them.
#pragma once

#include <cstdint>
#include <string>

#include "Source/UserInterface/UITypes.h"

namespace UI {

struct NewTextFields {
    uint32_t sector = 0;
    std::wstring text;
    std::wstring wrappedText;
    std::string name = "unnamed";
    std::string font = "default";
    float scale = 1.0f;
    int32_t pixels = -1;
    int32_t rel = 0;
    Color_4b color{255, 255, 255, 255};
    int32_t offset[2] = {0, 0};
    float minShrink = 1.0f;
    int32_t typeFace = 0;
    int32_t hAlign = 0;
    int32_t vAlign = 0;
    bool dirty = true;
    bool fancy = false;
    bool dropShadow = false;

protected:
    unsigned long label;
    Rect_i lastRect, lastClip;
    long wrapWidth = 0;
};

}  // namespace UI
