// Text typed on a US keyboard as the game window's messages bring it to core input. For each
// character its key goes down, the translated character follows and the key comes up again. Like
// every translated character message, the character carries its key's scan code in its lParam:
// core input finds the character's key from that code, and a character without it belongs to no
// key and is not text.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "VRK3/Public/Emu/Win/windows.h"

namespace QvTest {

struct WindowMsg {
    uint32_t message;
    uintptr_t w;
    intptr_t l;
};

// The virtual-key code of the key that types the character on a US keyboard, 0 for none here.
inline unsigned TypingKey(wchar_t c)
{
    if (c >= L'a' && c <= L'z')
        return unsigned(c - L'a' + L'A');
    if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L' ')
        return unsigned(c);
    switch (c) {
    case L'/':
        return 191;
    case L'.':
    case L'>':
        return 190;
    case L',':
    case L'<':
        return 188;
    default:
        return 0;
    }
}

inline std::vector<WindowMsg> TypedMessages(const wchar_t* text)
{
    std::vector<WindowMsg> messages;
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        const unsigned key = TypingKey(*c);
        if (key == 0) {
            ADD_FAILURE() << "no key types character " << unsigned(*c);
            continue;
        }
        const uint32_t scan = MapVirtualKeyA(key, 0) & 0xFFu;
        const intptr_t down = intptr_t(1u | scan << 16);
        const intptr_t up = intptr_t(uint32_t(down) | 0xC0000000u);
        messages.push_back({0x100, key, down});
        messages.push_back({0x102, uintptr_t(*c), down});
        messages.push_back({0x101, key, up});
    }
    return messages;
}

}  // namespace QvTest
