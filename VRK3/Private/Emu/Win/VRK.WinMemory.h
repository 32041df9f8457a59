// Reservations of the virtual-memory emulation, for diagnostics and tests.
#pragma once

#include <string>

namespace VRK::Internal {

// The commit state of the reservation based at `base`, one character per page ('1' committed,
// '0' reserved); "" when no reservation starts there.
std::string VACommitMap(const void* base);

}  // namespace VRK::Internal
