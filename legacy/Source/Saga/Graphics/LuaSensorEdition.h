// What the sensors library binds beyond the names both editions' scripts use: nothing here.
#pragma once

constexpr bool kSensorsAnswersActive = false;
