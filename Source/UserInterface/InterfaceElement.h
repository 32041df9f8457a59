// Interface elements. So far only the key-binder through which elements turn a key-binding id into
// the text of its keys; the UI toolkit issue completes the class.
#pragma once

#include <cstdint>

namespace UI {

class InterfaceElement {
public:
    // (binding id, wide format, wide output buffer, buffer size in characters).
    typedef void (*KeyBinder)(uint32_t id, const wchar_t* format, wchar_t* out, uint32_t size);

    static KeyBinder ms_keybinder;
};

}  // namespace UI
