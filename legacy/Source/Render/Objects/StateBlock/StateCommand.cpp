#include "legacy/Source/Render/Objects/StateBlock/StateCommand.h"

#include <unordered_map>
#include <vector>

#include "Source/Render/Objects/Texture.h"
#include "legacy/Source/Render/Objects/StateBlock/StateCommandLayout.h"

const uint32_t stateVarSize[StateVarTypeCount] = {1, 4, 4, 16, 16, 4, 64};

namespace {

// Reference numbers of the textures alive, both ways. A texture's entry goes with the texture, so
// the table holds only textures that exist (levels load and free theirs again and again) and a
// new texture at a freed one's address gets a number of its own. Numbers are not handed out again
// while the old number may still stand in a command's argument area: a stale number finds nothing.
struct TextureRefTable {
    std::unordered_map<const Texture*, uint32_t> byTexture;
    std::unordered_map<uint32_t, const Texture*> byRef;
    uint32_t next = 1;
};

void ForgetTexture(const Texture* texture);

// Made on first use and never freed: textures may go during the exit handlers, after the statics.
TextureRefTable& TextureRefs()
{
    static TextureRefTable* const refs = [] {
        Texture::setDestroyObserver(ForgetTexture);
        return new TextureRefTable;
    }();
    return *refs;
}

void ForgetTexture(const Texture* texture)
{
    TextureRefTable& refs = TextureRefs();
    const auto found = refs.byTexture.find(texture);
    if (found == refs.byTexture.end())
        return;
    refs.byRef.erase(found->second);
    refs.byTexture.erase(found);
}

} // namespace

uint32_t stateTextureRef(const Texture* texture)
{
    if (texture == nullptr)
        return 0;
    TextureRefTable& refs = TextureRefs();
    const auto found = refs.byTexture.find(texture);
    if (found != refs.byTexture.end())
        return found->second;
    // After 2^32 - 1 numbers the count wraps: 0 stays "no texture" and a number in use stays its
    // texture's.
    while (refs.next == 0 || refs.byRef.count(refs.next) != 0)
        ++refs.next;
    const uint32_t ref = refs.next++;
    refs.byTexture.emplace(texture, ref);
    refs.byRef.emplace(ref, texture);
    return ref;
}

const Texture* stateTextureFromRef(uint32_t ref)
{
    const TextureRefTable& refs = TextureRefs();
    const auto found = refs.byRef.find(ref);
    return found == refs.byRef.end() ? nullptr : found->second;
}

size_t stateTextureRefCount() { return TextureRefs().byTexture.size(); }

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
