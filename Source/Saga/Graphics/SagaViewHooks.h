// The view's side of the mission-script host's hooks (SagaHooks.h): the region tree's key
// callback, the main interface's fade, its selection and hot-key groups, the key-binding list's
// key names, the battle scars, the engine glow and the ships' render distances.
#pragma once

namespace SagaViewHooks {
void install();
void uninstall();
}  // namespace SagaViewHooks
