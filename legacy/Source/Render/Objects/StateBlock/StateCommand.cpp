#include "legacy/Source/Render/Objects/StateBlock/StateCommand.h"

#include <vector>

#include "Source/Render/Objects/Texture.h"
#include "legacy/Source/Render/Objects/StateBlock/StateCommandLayout.h"

const uint32_t stateVarSize[StateVarTypeCount] = {1, 4, 4, 16, 16, 4, 64};

namespace {

// Reference numbers of textures, in order of first use; number n is entry n - 1. Textures are
// few and live for the whole run, so the list is searched linearly and never shrinks.
std::vector<const Texture*>& TextureRefs()
{
    static std::vector<const Texture*> refs;
    return refs;
}

} // namespace

uint32_t stateTextureRef(const Texture* texture)
{
    if (texture == nullptr)
        return 0;
    std::vector<const Texture*>& refs = TextureRefs();
    for (size_t i = 0; i < refs.size(); ++i)
        if (refs[i] == texture)
            return static_cast<uint32_t>(i + 1);
    refs.push_back(texture);
    return static_cast<uint32_t>(refs.size());
}

const Texture* stateTextureFromRef(uint32_t ref)
{
    const std::vector<const Texture*>& refs = TextureRefs();
    return ref == 0 || ref > refs.size() ? nullptr : refs[ref - 1];
}

StateCommand::StateCommand(StateCommandBlock* owner, StateFuncID id, StateFunc func, StateCallThunk thunk,
                           const std::vector<StateParserVariable*>& operands)
    : m_owner(owner), m_id(id), m_func(func), m_thunk(thunk)
{
    const StateOperandLayout& layout = stateOperandLayout(id);
    for (size_t i = 0; i < operands.size() && i < layout.count; ++i) {
        StateParserVariable& operand = *operands[i];
        const StateOperandSlot slot = layout.slots[i];
        unsigned char* at = m_args + slot.offset;
        switch (slot.kind) {
        case StateOperandKind::Int: {
            const uint32_t w = static_cast<uint32_t>(operand.value);
            std::memcpy(at, &w, 4);
            break;
        }
        case StateOperandKind::Float:
            std::memcpy(at, &operand.number, 4);
            break;
        case StateOperandKind::Bool:
            *at = operand.flag ? 1 : 0;
            break;
        case StateOperandKind::Colour:
            std::memcpy(at, operand.colour, 16);
            break;
        case StateOperandKind::Vector:
            // Form 26 keeps its vector right after a bool byte, unaligned: bytes only.
            std::memcpy(at, operand.vector, 16);
            break;
        case StateOperandKind::Texture:
            std::memcpy(at, &operand.texture, 4);
            break;
        case StateOperandKind::Matrix:
            std::memcpy(at, operand.matrix, 64);
            break;
        }
        operand.target = slot.offset;
    }
}

StateCommand::StateCommand(StateFuncID id, StateFunc func, StateCallThunk thunk,
                           const unsigned char (&args)[kArgBytes])
    : m_id(id), m_func(func), m_thunk(thunk)
{
    std::memcpy(m_args, args, kArgBytes);
}

void executeCommand(rndTable*, const StateCommand* command)
{
    if (command == nullptr)
        return;
    switch (static_cast<uint32_t>(command->id())) {
    case 25:
        if (const Texture* texture = stateTextureFromRef(command->word(0)))
            texture->bind();
        return;
    case 28:
        if (const Texture* texture = stateTextureFromRef(command->word(1)))
            texture->bind(static_cast<int>(command->word(0)));
        return;
    default:
        if (command->thunk() != nullptr && command->func() != nullptr)
            command->thunk()(*command);
        return;
    }
}
