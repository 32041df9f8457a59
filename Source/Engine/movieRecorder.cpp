#include "Source/Engine/movieRecorder.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_gamerender
void movieRecorderStart(const char*, float) { StandIn::record("movieRecorderStart"); }
// stand-in: qv_gamerender
void movieRecorderStop() { StandIn::record("movieRecorderStop"); }
// stand-in: qv_gamerender
void movieFileType(uint32_t type) { StandIn::record("movieFileType", type); }
// stand-in: qv_gamerender
void movieOverExpose(bool overExpose) { StandIn::record("movieOverExpose", overExpose ? 1u : 0u); }
// stand-in: qv_gamerender
void movieOutputDirectory(const char*) { StandIn::record("movieOutputDirectory"); }
