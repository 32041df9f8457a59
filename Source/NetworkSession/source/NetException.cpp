/*
 * Loads each failure's message by string id when it is made, and converts between lists of file
 * names and the packed buffer in which peers exchange them.
 */
#include "Source/NetworkSession/source/NetException.h"

#include <cstring>

#include "src/Shared/Cross/Localizer/Localizer.h"

namespace Net {

Exception::Exception(int32_t stringId) : m_message(Localizer::GetString(stringId)) {}

EAuthenticationFailed::EAuthenticationFailed(const wchar_t* packed, uint32_t byteLength)
    : Exception(1205), m_fileNames(SplitPackedNames(packed, byteLength))
{
}

std::vector<std::wstring> SplitPackedNames(const void* packed, uint32_t byteLength)
{
    std::vector<std::wstring> names;
    if (packed == nullptr)
        return names;
    const auto* bytes = static_cast<const unsigned char*>(packed);
    const uint32_t count = byteLength / sizeof(wchar_t);
    std::wstring name;
    // Tells an unterminated last name from a buffer that ended cleanly. "A", zero, zero, "B" gives
    // "A", an empty name and "B"; a zero after "B" adds no fourth name.
    bool open = false;
    for (uint32_t i = 0; i < count; ++i) {
        wchar_t c;
        std::memcpy(&c, bytes + i * sizeof(wchar_t), sizeof c);
        if (c == L'\0') {
            names.push_back(name);
            name.clear();
            open = false;
        } else {
            name.push_back(c);
            open = true;
        }
    }
    if (open)
        names.push_back(name);
    return names;
}

void AppendPackedName(std::vector<wchar_t>& packed, const std::wstring& name)
{
    packed.insert(packed.end(), name.begin(), name.end());
    packed.push_back(L'\0');
}

}  // namespace Net
