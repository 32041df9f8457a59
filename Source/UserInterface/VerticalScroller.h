// The vertical scrolling of a column of contents inside a window onto it, driven by a scroll bar.
// Implemented beside the scroll view (ScrollView.cpp).
#pragma once

#include <cstdint>

namespace UI {

class InterfaceElement;
class NewScrollBar;

// The vertical scrolling a scroll view and a list box share: a contents frame inside a content
// parent, moved up by the vertical offset, the heights last seen, and the bar set up from them.
struct VerticalScroller {
    InterfaceElement* owner = nullptr;
    InterfaceElement* contents = nullptr;
    InterfaceElement* contentParent = nullptr;
    NewScrollBar* bar = nullptr;
    int32_t offset = 0;
    int32_t lastContentsHeight = 0, lastViewHeight = 0;
    int32_t contentsHeight = 0;

    // Moves the contents up by the offset and lays them out; the owner's ChildResizeNotify when
    // the contents' or the owner's height changed since the last time.
    void Update();
    // The bar set up from the contents' height and the owner's: step 1, page the visible part.
    void SetUpBar();
    // Flushes the layouts; with auto-hide the bar shows exactly when the contents are more than 5
    // pixels taller than the content parent, and the contents go back to the top.
    void UpdateBars(bool autoHide);
    // The bar's wheel operation while it is visible; false while it is hidden.
    bool Wheel(bool up);
};

}  // namespace UI
