// The legacy text input's key table: the character each key code gives (Windows virtual-key
// numbering), without and with shift, 0 for none (legacy/Source/UserInterface/TextInput.cpp).
#pragma once

namespace UI {

extern const char (&g_keyEntryTable)[256][2];

}  // namespace UI
