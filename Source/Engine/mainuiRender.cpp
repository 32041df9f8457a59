#include "Source/Engine/mainuiRender.h"

float muiHurtHealthValue = 0.5f;
float muiDyingHealthValue = 0.25f;
