#include "Source/Engine/Cursor.h"

#include "Source/Engine/StandIn.h"

void Cursor::draw() { StandIn::record("Cursor::draw"); }
