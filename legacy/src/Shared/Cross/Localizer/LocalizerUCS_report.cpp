#include "src/Shared/Cross/Localizer/LocalizerUCS.h"

// This edition does not trace a refused file: the caller reports what it cannot load.
void LocalizerResourceUCS::ReportUnparsed(const char*) {}
