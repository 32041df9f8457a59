// The billboard's construction in this edition: no orbit, so the tuning's wobble is not kept.
#include "Source/Engine/BillboardRender.h"

BillboardRender::BillboardRender(float, float) {}
