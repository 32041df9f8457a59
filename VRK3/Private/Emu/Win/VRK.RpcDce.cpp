#include "VRK3/Private/Emu/Win/VRK.RpcDce.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/random.h>

#include <cstring>
#include <ctime>
#include <string>

bool VRK::Internal::RandomUuid(UUID* uuid)
{
    uint8_t bytes[16];
    if (getrandom(bytes, sizeof(bytes), 0) != ssize_t(sizeof(bytes)))
        return false;
    bytes[6] = uint8_t((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = uint8_t((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::memcpy(uuid, bytes, sizeof(bytes));
    return true;
}

RPC_STATUS VRK::Internal::FallbackUuid(UUID* uuid, const uint8_t* hardwareAddress, size_t length)
{
    std::memset(uuid, 0, sizeof(UUID));
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    uuid->Data1 = uint32_t(int64_t(now.tv_sec) - 978307200);
    timespec sinceStart;
    clock_gettime(CLOCK_MONOTONIC, &sinceStart);
    const uint64_t microseconds = uint64_t(sinceStart.tv_sec) * 1000000u + uint64_t(sinceStart.tv_nsec) / 1000u;
    const uint32_t ticks = uint32_t(microseconds * 60 / 1000000);
    uuid->Data2 = uint16_t(ticks >> 16);
    uuid->Data3 = uint16_t(ticks);
    if (hardwareAddress != nullptr && length > 0) {
        std::memcpy(uuid->Data4, hardwareAddress, length < 8 ? length : 8);
        return RPC_S_OK;
    }
    const uint32_t low = uint32_t(microseconds);
    const uint32_t high = uint32_t(microseconds >> 32);
    std::memcpy(uuid->Data4, &low, 4);
    std::memcpy(uuid->Data4 + 4, &high, 4);
    return RPC_S_UUID_NO_ADDRESS;
}

size_t VRK::Internal::NetworkHardwareAddress(uint8_t* address, size_t capacity)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return 0;
    std::string chosen;
    size_t length = 0;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_halen == 0 || (!chosen.empty() && chosen <= entry->ifa_name))
            continue;
        chosen = entry->ifa_name;
        length = link->sll_halen < capacity ? link->sll_halen : capacity;
        std::memcpy(address, link->sll_addr, length);
    }
    freeifaddrs(list);
    return length;
}

RPC_STATUS UuidCreate(UUID* uuid)
{
    if (VRK::Internal::RandomUuid(uuid))
        return RPC_S_OK;
    uint8_t address[8];
    const size_t length = VRK::Internal::NetworkHardwareAddress(address, sizeof(address));
    return VRK::Internal::FallbackUuid(uuid, length > 0 ? address : nullptr, length);
}

HRESULT CoCreateGuid(GUID* guid) { return UuidCreate(guid); }
