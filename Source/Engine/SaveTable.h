// A class's member table written by code made for that table: `SaveTable::save<rows>` writes what
// `SaveGameData::saveChunks` writes for the same table, byte for byte, but where the stream takes
// the values alone (a checksum in binary, which sync checking makes every time it compares) the
// table is walked when the program is compiled, not each time an object is saved. Its plain
// members become copies of a known size (members lying together become one), its pointers,
// entity ids, strings, float vectors, containers of references and custom members direct code
// or calls, and the rows a save skips (not deterministic, after an end row, key-only) cost
// nothing. Any other stream takes the table's walk, which writes the
// names and the layout.
//
// The table must be a constant with static storage (a `static constexpr SaveData rows[]`).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/SaveGameData.h"

namespace SaveTable {

namespace Detail {

enum StepKind : uint32_t {
    Step_Bytes,    // plain bytes, as they lie, from the object (or an absolute address)
    Step_Row,      // one row of another kind
};

struct Step {
    StepKind kind = Step_Bytes;
    bool absolute = false;
    size_t row = 0;
    uintptr_t offset = 0;
    uint32_t size = 0;
};

template <size_t N>
struct Plan {
    std::array<Step, N> steps{};
    size_t count = 0;
};

// The rows a save of the kind keeps, in order, plain rows lying one after another joined into one
// block: the walk of saveChunks with its tests made here once.
template <const auto& Rows, bool Deterministic>
constexpr auto MakePlan()
{
    constexpr size_t kRows = std::size(Rows);
    Plan<kRows> plan;
    for (size_t i = 0; i < kRows; ++i) {
        const SaveData& row = Rows[i];
        if (Deterministic && (row.flags & SDF_Determ) == 0)
            continue;
        if (row.type == SDT_End)
            break;
        // Key only: the values stream has nothing of it.
        if (row.type == SDT_Nothing)
            continue;
        const bool absolute = (row.flags & SDF_Absolute) != 0;
        if (row.type == SDT_Plain) {
            const uint32_t size = row.count * row.size;
            if (size == 0)
                continue;
            if (plan.count > 0) {
                Step& last = plan.steps[plan.count - 1];
                if (last.kind == Step_Bytes && last.absolute == absolute && last.offset + last.size == row.offset) {
                    last.size += size;
                    continue;
                }
            }
            plan.steps[plan.count++] = Step{Step_Bytes, absolute, i, row.offset, size};
            continue;
        }
        plan.steps[plan.count++] = Step{Step_Row, absolute, i, row.offset, 0};
    }
    return plan;
}

template <const auto& Rows, bool Deterministic>
struct PlanOf {
    static constexpr auto value = MakePlan<Rows, Deterministic>();
};

template <const auto& Rows, const auto& P, size_t I>
inline bool RunStep(SaveGameData* data, SaveStream* s, uint8_t* object, SaveType type)
{
    constexpr Step step = P.steps[I];
    uint8_t* const at = step.absolute ? reinterpret_cast<uint8_t*>(step.offset) : object + step.offset;
    if constexpr (step.kind == Step_Bytes) {
        s->writeBinaryEntry(at, step.size);
        return true;
    } else {
        constexpr const SaveData& row = Rows[step.row];
        if constexpr (row.type == SDT_Custom) {
            return row.saveFunc(at, data, type);
        } else if constexpr (row.type == SDT_ObjPtr) {
            constexpr auto get = row.ops->getPtr;
            for (uint32_t i = 0; i < row.count; ++i) {
                if (!data->writeSaveObjPtr(row.name, get(at + i * row.size)))
                    return false;
            }
            return true;
        } else if constexpr (row.type == SDT_EntID) {
            const uint32_t id = reinterpret_cast<const EntID*>(at)->getID();
            s->writeBinaryEntry(&id, 4);
            return true;
        } else if constexpr (row.type == SDT_VectorPtrs || row.type == SDT_ListPtrs || row.type == SDT_DequePtrs) {
            // The count and the ids by the container's own walk (the line end is nothing here).
            // Whether a function is given is asked at run time, folded away when optimised: a
            // build that keeps null checks (the sanitisers') cannot compare a function's address
            // with null in a constant expression.
            constexpr auto writeIds = row.ops->writeIds;
            if (writeIds == nullptr)
                return data->saveRow(row, at, type);
            writeIds(at, data, row.name);
            return true;
        } else if constexpr (row.type == SDT_SelectionList) {
            constexpr auto writeSelection = row.ops->writeSelection;
            if (writeSelection == nullptr)
                return data->saveRow(row, at, type);
            writeSelection(at, data, row.name);
            return true;
        } else if constexpr (row.type == SDT_String) {
            for (uint32_t i = 0; i < row.count; ++i)
                s->Write(reinterpret_cast<const std::string*>(at)[i].c_str());
            return true;
        } else if constexpr (row.type == SDT_VectorFloat && std::endian::native == std::endian::little) {
            // The count, then the floats as they lie (the line end is nothing here).
            const auto& values = *reinterpret_cast<const std::vector<float>*>(at);
            s->Write(static_cast<uint32_t>(values.size()));
            if (!values.empty())
                s->writeBinaryEntry(values.data(), static_cast<uint32_t>(4 * values.size()));
            return true;
        } else if constexpr (row.type == SDT_Saveable || (row.type == SDT_SaveableLater && row.name[0] != '\0')) {
            constexpr auto saveable = row.ops->saveable;
            for (uint32_t i = 0; i < row.count; ++i) {
                if (!saveable(at + i * row.size)->save(data, type))
                    return false;
            }
            return true;
        } else {
            // The other kinds (and a kind no save knows, which is reported there) as the table's
            // walk writes that row.
            return data->saveRow(row, at, type);
        }
    }
}

template <const auto& Rows, const auto& P, size_t... I>
inline bool RunPlan([[maybe_unused]] SaveGameData* data, [[maybe_unused]] SaveStream* s, [[maybe_unused]] uint8_t* object,
                    [[maybe_unused]] SaveType type, std::index_sequence<I...>)
{
    return (RunStep<Rows, P, I>(data, s, object, type) && ...);
}

template <const auto& Rows, bool Deterministic>
inline bool Values(SaveGameData* data, SaveStream* s, void* object, SaveType type)
{
    constexpr const auto& plan = PlanOf<Rows, Deterministic>::value;
    return RunPlan<Rows, plan>(data, s, static_cast<uint8_t*>(object), type, std::make_index_sequence<plan.count>{});
}

}  // namespace Detail

// What data->saveChunks(chunkName, object, Rows, type) writes.
template <const auto& Rows>
bool save(SaveGameData* data, const char* chunkName, void* object, SaveType type)
{
    SaveStream* s = data->getStream();
    if (s->writesTokens() || s->writeMode() != SSWM_Binary)
        return data->saveChunks(chunkName, object, Rows, type);
    if (type == SaveType_Deterministic)
        return Detail::Values<Rows, true>(data, s, object, type);
    return Detail::Values<Rows, false>(data, s, object, type);
}

// What data->saveChunksOf(owner, chunkName, object, Rows, type) writes.
template <const auto& Rows>
bool saveOf(SaveGameData* data, const Saveable& owner, const char* chunkName, void* object, SaveType type)
{
    if (type == SaveType_Deterministic && !owner.isDeterministic())
        return true;
    return save<Rows>(data, chunkName, object, type);
}

}  // namespace SaveTable
