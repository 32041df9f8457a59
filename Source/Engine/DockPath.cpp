#include "Source/Engine/DockPath.h"

DockPath* DockPath::create(Ship* carrier, const DockPathStatic* info) { return new DockPath(carrier, info); }
