// The legacy selector's tuning value that picking reads: the least screen radius of a selection
// circle, so that a far object is still hit near its centre.
#include "Source/Engine/SelTarg.h"

// The legacy selector registers it with its other tuning values.
// stand-in: qv_commandui_prevel
float selectorTwkMinSelectionCircleRadius = 0.01f;
