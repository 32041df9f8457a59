// This edition's lighting detail has no levels: its lights are drawn by its own programs, whatever
// the option says.
#include "Source/Engine/Graphics/AutoLODOption.h"

void LightOption::SetLOD(int) {}
