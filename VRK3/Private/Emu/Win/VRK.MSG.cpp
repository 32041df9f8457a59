#include "VRK3/Private/Emu/Win/VRK.MSG.h"

// The translator itself (keyboard, mouse, focus and quit events to Windows messages) arrives with
// the message queues; until then no handler is registered and events are only drained.
void MSG_Mac::Init() {}
