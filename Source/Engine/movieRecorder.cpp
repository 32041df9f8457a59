#include "Source/Engine/movieRecorder.h"

#include "Source/Engine/StandIn.h"

void movieRecorderStart(const char*, float) { StandIn::record("movieRecorderStart"); }
void movieRecorderStop() { StandIn::record("movieRecorderStop"); }
void movieFileType(uint32_t type) { StandIn::record("movieFileType", type); }
void movieOverExpose(bool overExpose) { StandIn::record("movieOverExpose", overExpose ? 1u : 0u); }
void movieOutputDirectory(const char*) { StandIn::record("movieOutputDirectory"); }
