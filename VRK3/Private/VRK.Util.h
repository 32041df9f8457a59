// Porting-layer utilities.
#pragma once

// Stops the file-change notification manager (at process end).
void VRKShutdownChangeNotification();
