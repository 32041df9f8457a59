// What the legacy subsystems' marks ask of the overlay, installed by the overlay's start-up and
// taken away by its end (null meanwhile: no mark is drawn and highlights stay white): a
// subsystem's overlay drawn with the template of its ship owner's relation to the current player
// (0 friendly, 1 allied, 2 enemy), the value it shows (null: the order feedback's first) and the
// flags, `selecting` adding the picking frame; and the full-health colour of the squadron template
// of a relation (false without one). Display only. Game thread.
#pragma once

#include <cstdint>

class SubSystem;
class vector4;
struct OrderFeedbackValue;

namespace SubSystemOverlayHooks {

extern void (*displayTemplate)(SubSystem* subsystem, int32_t relation, const OrderFeedbackValue* value, uint32_t flags,
                               bool selecting);
extern bool (*healthColour)(int32_t relation, vector4& out);

}  // namespace SubSystemOverlayHooks
