// The legacy mission scripts' subtitle library "luasubtitle": the 14 actor numbers, speech
// subtitles, location cards and messages (actor 15) through the subtitle system, and the mission
// time counter. The view's: what it shows is local presentation. Game thread only.
#pragma once

#include "Source/Saga/Graphics/LuaSubTitleLib.h"

namespace luasubtitle {

void Subtitle_Add(int actor, const char* text, float seconds);
void LocationCard(const char* text, float seconds);
bool Subtitle_IsDone(int actor);
bool LocationCard_IsDone();
void Subtitle_TimeCounter(int timer, int textId);
void Subtitle_TimeCounterEnd();
void Subtitle_Message(const char* text, float seconds);
bool Subtitle_IsMessageDone();

}  // namespace luasubtitle
