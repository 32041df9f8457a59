// The screen the selector measures distances on: the window's aspect, as the selection targets
// use it.
#include "Source/Platform/WindowManage.h"
#include "Source/Engine/Selector_helpers.h"

float SelectorParts::ViewAspect()
{
    WindowInterface* window = WindowInterface::i();
    if (window == nullptr || window->getWindowHeight() <= 0)
        return 1.0f;
    const float a = window->getWindowAspect();
    return a > 0.0f ? a : 1.0f;
}
