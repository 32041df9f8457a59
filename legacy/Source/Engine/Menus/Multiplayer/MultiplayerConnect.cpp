#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"

#include "Source/NetworkSession/source/NetException.h"

namespace MultiplayerConnect {

namespace {
// The program's own identifier (random, fixed once): every peer of the program uses it.
constexpr GUID kApplication = {0x5C3A9E71, 0x2B4D, 0x4F86, {0x9A, 0x17, 0xE2, 0x6B, 0x40, 0xD8, 0x93, 0x01}};
}  // namespace

std::unique_ptr<Net::SessionEnumerator> EnumSession()
{
    try {
        return std::make_unique<Net::SessionEnumerator>(kApplication, nullptr);
    } catch (const Net::Exception&) {
        return nullptr;
    }
}

}  // namespace MultiplayerConnect
