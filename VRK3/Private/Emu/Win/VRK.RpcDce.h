// Identifier generation, with the pieces that tests drive directly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VRK3/Public/Emu/Win/VRK.ObjBase.h"

namespace VRK::Internal {

// A random (version 4) identifier from the system's random source; false when none is available.
bool RandomUuid(UUID* uuid);
// The identifier made without a random source: the time in seconds since 2001 (cut to 32 bits),
// the upper and lower halves of the sixtieths of a second since start-up, then up to 8 bytes of
// a network hardware address (result RPC_S_OK) or, with none, the microsecond counter
// (RPC_S_UUID_NO_ADDRESS).
RPC_STATUS FallbackUuid(UUID* uuid, const uint8_t* hardwareAddress, size_t length);
// The hardware address of the first non-loopback network interface (in name order); 0 bytes when
// there is none.
size_t NetworkHardwareAddress(uint8_t* address, size_t capacity);

}  // namespace VRK::Internal
