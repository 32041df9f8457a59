// The mission scripts' presentation library "luasubtitle": speech subtitles, location cards,
// on-screen messages and the countdown through the subtitle system, formatted localised text and
// extra string tables. The view's: what it shows is local presentation. One library object for the
// program, added by `EnsureRegistered` (the view's hooks call it). Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Saga/Graphics/LuaSubTitleLib.h"
#include "Source/UserInterface/FormatLocalised.h"

namespace luasubtitle {

float Subtitle_Add(int actor, const char* text, float duration);
float Subtitle_AddSkippable(int actor, const char* text, float duration);
void LocationCard(const char* text, float duration);
bool Subtitle_IsDone(int actor);
bool Subtitle_Skipped(int actor);
bool LocationCard_IsDone();
void Subtitle_TimeCounter(int timer, int textId);
void Subtitle_TimeCounterEnd();
void Subtitle_Message(const char* text, float duration);
void Subtitle_Messagew(const wchar_t* text, float duration);
bool Subtitle_IsMessageDone();
const wchar_t* Message_FormatFs(const char* format, const char* a);
const wchar_t* Message_FormatFw(const char* format, const wchar_t* a);
const wchar_t* Message_FormatFf(const char* format, float a);
const wchar_t* Message_FormatFss(const char* format, const char* a, const char* b);
const wchar_t* Message_FormatFsf(const char* format, const char* a, float b);
const wchar_t* Message_FormatFff(const char* format, float a, float b);
const wchar_t* Message_FormatFffs(const char* format, float a, float b, const char* c);
const wchar_t* Message_FormatFffw(const char* format, float a, float b, const wchar_t* c);
bool Locale_AddDictionary(const char* file);

}  // namespace luasubtitle
