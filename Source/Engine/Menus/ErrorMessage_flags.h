// What both editions' message boxes share of their class: the flags a message is shown with and
// the accept handlers' type.
#pragma once

#include <cstdint>

namespace UI {

class InterfaceElement;

struct ErrorMessageFlags {
    // The button flags of a message.
    enum : uint32_t {
        BTN_Accept = 0x01,
        BTN_Text = 0x02,
        BTN_MoreInfo = 0x04,
        BTN_DontShowAgain = 0x08,
        BTN_WarningTitle = 0x10,
    };
    typedef void (*Handler)(InterfaceElement*);
};

}  // namespace UI
