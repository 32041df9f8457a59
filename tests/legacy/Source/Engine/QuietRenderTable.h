// A renderer table whose every entry does nothing and answers zero: the game's drawing passes run
// through it without a device, so that a run can draw every tick and show that nothing of the game
// follows the drawing.
#pragma once

#include <type_traits>

#include "Source/Render/GL/rglTable.h"

namespace QuietRender {

template <typename Slot>
struct QuietSlot;
template <typename R, typename... A>
struct QuietSlot<R (*)(A...)> {
    static R call(A...)
    {
        if constexpr (std::is_reference_v<R>) {
            static std::remove_reference_t<R> value{};
            return value;
        } else if constexpr (!std::is_void_v<R>) {
            return R{};
        }
    }
};

inline void QuietTable(rndTable& table)
{
#define QUIET_SLOT(result, slot, operation, parameters) table.slot = &QuietSlot<decltype(rndTable::slot)>::call;
#define QUIET_NOTHING(member)
    RGL_SLOT_LIST(QUIET_SLOT, QUIET_NOTHING)
#undef QUIET_SLOT
#undef QUIET_NOTHING
}

}  // namespace QuietRender
