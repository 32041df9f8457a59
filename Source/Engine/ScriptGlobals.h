// Typed script globals and the vector library of the script states.
//
// sbgInitialize (configuration step 2) makes the tags of the five scalar script types, whose
// "getglobal"/"setglobal" methods turn a global holding a C variable's userdata into a live view of
// that variable, and the constants true/TRUE (1) and false/FALSE (nil). smvInitialize (step 3)
// makes Vector2, Vector3 and Colour: constructors, field access by letter, + - *, collection, and
// then runs data:scripts\matvec.lua.
//
// The typed argument functions read and push plain Lua values on the current state's stack; they
// work in every state. Game thread only.
#pragma once

#include <cstdint>

enum SctTypeId : int32_t {
    SCT_Udword = 0,
    SCT_Sdword = 1,
    SCT_Real32 = 2,
    SCT_Bool = 3,
    SCT_String = 4,
    SCT_Vector2Var = 5,
    SCT_Vector2 = 6,
    SCT_Vector3Var = 7,
    SCT_Vector3 = 8,
    SCT_ColourVar = 9,
    SCT_Colour = 10,
};

// The C bytes behind the globals true/TRUE and false/FALSE.
extern uint8_t sctTrue;
extern uint8_t sctFalse;

bool sbgInitialize();
bool smvInitialize();

bool sctIsUdword(int index);
bool sctIsSdword(int index);
bool sctIsReal32(int index);
// A number or nil (the constants true and false read as 1 and nil).
bool sctIsBool(int index);
bool sctIsString(int index);
// A userdata or a table, whatever its tag.
bool sctIsVector2(int index);
bool sctIsVector3(int index);
bool sctIsColour(int index);

uint32_t sctGetUdword(int index);
int32_t sctGetSdword(int index);
float sctGetReal32(int index);
bool sctGetBool(int index);
const char* sctGetString(int index);
// From a userdata its floats, from a table indexes 1.. ; otherwise reported and zero.
void sctGetVector2(int index, float out[2]);
void sctGetVector3(int index, float out[3]);
// As sctGetVector3 with four components, each above 1 then divided by 255.
void sctGetColour(int index, float out[4]);

void sctPutUdword(uint32_t value);
void sctPutReal32(float value);
void sctPutBool(bool value);
void sctPutString(const char* value);
// Plain tables with the components at indexes 1...
void sctPutVector2(const float value[2]);
void sctPutVector3(const float value[3]);
void sctPutColour(const float value[4]);
