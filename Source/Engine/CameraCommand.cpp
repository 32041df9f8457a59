#include "Source/Engine/CameraCommand.h"

CameraCommand* g_pCameraCommand = nullptr;
