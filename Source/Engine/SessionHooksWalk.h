// How both editions' session hooks go in and out: a member takes its hook when installed; when
// removed it goes back to none only while it still holds that hook, so that a member changed
// since by someone else is left alone. Game thread only.
#pragma once

namespace SessionHooksWalk {

template <class F>
void Install(F& member, F hook)
{
    member = hook;
}

template <class F>
void Uninstall(F& member, F hook)
{
    if (member == hook)
        member = nullptr;
}

}  // namespace SessionHooksWalk
