// What the sensors library binds beyond the names both editions' scripts use.
#pragma once

// "Sensors_ManagerIsActive": whether the sensors view is open and not on its way in or out.
constexpr bool kSensorsAnswersActive = true;
