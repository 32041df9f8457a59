/*
 * Defines both hooks once, starting at null, so callers must test before calling.
 */
#include "Source/Engine/SubSystemOverlayHooks.h"

namespace SubSystemOverlayHooks {

void (*displayTemplate)(SubSystem*, int32_t, const OrderFeedbackValue*, uint32_t, bool) = nullptr;
bool (*healthColour)(int32_t, vector4&) = nullptr;

}  // namespace SubSystemOverlayHooks
