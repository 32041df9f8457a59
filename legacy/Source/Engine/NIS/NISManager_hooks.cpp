// This edition's background draws no depth of field and no screen of it plays a cinematic by
// handle yet: the manager installs nothing beyond the hooks both editions share.
#include "Source/Engine/NIS/NISManager.h"

void NISManager::installEditionHooks(bool) {}
