// The display text of a key combination, apart from the bindings that show it: the legacy program
// names keys through its own input interface.
#include <string>

#include "Source/Engine/KeyBinding.h"
#include "Source/Platform/CoreInput.h"

void MakeKeyComboString(const KeyCombo& keys, std::wstring& out)
{
    out.clear();
    CoreInput* input = CoreInput::i();
    if (keys.empty() || input == nullptr)
        return;
    const int device = input->DeviceFromKey(keys[0]);
    bool oneDevice = true;
    for (const int key : keys)
        oneDevice = oneDevice && input->DeviceFromKey(key) == device;
    if (oneDevice) {
        const std::wstring name = input->DeviceDescGet(device).description;
        if (!name.empty())
            out += name + L" ";
    }
    for (uint32_t i = 0; i < keys.size(); ++i) {
        const std::wstring keyName = input->KeyDescGet(keys[i]).description;
        if (keyName.empty())
            continue;
        if (!oneDevice) {
            const std::wstring deviceName = input->DeviceDescGet(input->DeviceFromKey(keys[i])).description;
            if (!deviceName.empty())
                out += deviceName + L" ";
        }
        out += keyName;
        if (i + 1 < keys.size())
            out += L"+";
    }
}
