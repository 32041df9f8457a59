// A legacy gun joint shows no recoil until the legacy weapons keep the fire timer it follows.
#include "Source/Engine/RenderAnim/AnimatorGun.h"

// stand-in: qv_weapons_prevel
float AnimJointGun::recoilPhase() const { return -1.0f; }
