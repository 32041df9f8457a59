// Windows file calls, and the narrow/wide argument adaptor of the Windows calls.
#pragma once

#include <string>

#include "VRK3/Private/VRK.Util.h"

namespace VRK {
namespace Internal {

// A converted copy of a narrow or wide argument that remembers a null pointer.
template <typename T>
struct ToStr {
    std::basic_string<T> str;
    bool isNull = true;

    template <typename S>
    ToStr(const S* s, StrConv conv) : isNull(s == nullptr)
    {
        if (s != nullptr)
            StrCopy(str, s, conv);
    }
    // UTF-8 to the native wide form, or back.
    template <typename S>
    explicit ToStr(const S* s) : ToStr(s, sizeof(T) == 1 ? kWideToUTF8 : kUTF8ToWide)
    {
    }

    // The text, or null when the argument was null.
    const T* c_str() const { return isNull ? nullptr : str.c_str(); }
    operator const T*() const { return c_str(); }
};

}  // namespace Internal
}  // namespace VRK
