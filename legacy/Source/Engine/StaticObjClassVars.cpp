// The legacy object-definition vocabulary, registered in each of the script states 1 to 3 when it
// is made. The legacy classes, keys and definition functions are not registered yet: a definition
// file runs in a state with the Lua libraries of its configuration and nothing more, so a key it
// assigns or a function it calls is Lua's own error.
#include "Source/Engine/StaticObjLoader.h"

// stand-in: qv_gamedata_prevel
void solInit() {}
