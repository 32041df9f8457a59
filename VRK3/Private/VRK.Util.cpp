#include "VRK3/Private/VRK.Util.h"

// No change notification is watched before the manager exists.
void VRKShutdownChangeNotification() {}
