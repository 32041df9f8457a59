#include "Source/Engine/DockPath.h"

DockPath* DockPath::create(Ship* carrier, DockPathStatic* info) { return new DockPath(carrier, info); }
