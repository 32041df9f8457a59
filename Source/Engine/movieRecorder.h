// The movie recorder: frames of the running game written as pictures. Stand-in of the functions the
// application's Lua library binds; the game-world rendering issue completes it.
#pragma once

#include <cstdint>

void movieRecorderStart(const char* name, float framesPerSecond);
void movieRecorderStop();
void movieFileType(uint32_t type);
void movieOverExpose(bool overExpose);
void movieOutputDirectory(const char* folder);
