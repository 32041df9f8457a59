// The legacy display text of a key combination: the keys' names from the input interface joined by
// plus signs, without a device name. A key without a name adds nothing, not even its separator.
//
// The shared KeyBinding.h is not read here: its key events and the legacy input's share a name.
#include <string>

#include "Source/Platform/PlatImpl.h"
#include "src/Shared/Cross/Assist/StlExSmallVector.h"

typedef std::smallvector<int, 5> KeyCombo;
void MakeKeyComboString(const KeyCombo& keys, std::wstring& out);

void MakeKeyComboString(const KeyCombo& keys, std::wstring& out)
{
    out.clear();
    InputInterface* input = InputInterface::i();
    if (input == nullptr)
        return;
    for (size_t i = 0; i < keys.size(); ++i) {
        wchar_t name[350];
        if (!input->GetKeyLocalizedName(keys[i], name, 350))
            continue;
        out += name;
        if (i + 1 < keys.size())
            out += L"+";
    }
}
