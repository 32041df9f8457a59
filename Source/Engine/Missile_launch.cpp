#include "Source/Engine/Missile.h"

// This edition's missiles fly off without a word.
void Missile::announceLaunch() {}
