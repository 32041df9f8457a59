// DirectInput emulation.
#pragma once

void DInputMac_Init();
