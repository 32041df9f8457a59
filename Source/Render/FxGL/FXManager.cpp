/*
 * Runs the life of effect objects, from creation by type name to destruction. An object sits in a
 * memory block behind a header and has an entry in a dense table; the header holds the entry's
 * index, so the two must change together. Calls by handle first compare its serial with the
 * block's, and a stale handle ends them early. Stopping, visibility, far mode and destruction pass
 * from parent to child through the header's child list. Types are shared by lower-cased name and
 * must outlive their objects. Transforms can also wait in a queue until DeferUpdate applies them
 * in order.
 */
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXManagerData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <new>

#include "Source/Platform/CmdLine.h"
#include "Source/Render/FxGL/FXDynamicsNewton.h"
#include "Source/Render/FxGL/FXRecordStyle.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Memory/MemoryLib.h"

namespace {

FXManager* gInstance = nullptr;
float gBudgetFactorForTesting = -1.0f;

// Counts the closing zero, so the longest name that fits is 1023 characters.
constexpr size_t kNameLimit = 1024;
constexpr float kLargestStep = 1.0f;
constexpr float kStep = 0.1f;
constexpr float kBackgroundWait = 1.0f;

struct Deferred {
    FXManager::Handle handle;
    matrix4 transform;
};

// The queue belongs to the process, not to a manager, and is built on first use. That is why both
// the manager's destructor and reset have to empty it.
std::vector<Deferred>& DeferQueue()
{
    static std::vector<Deferred> queue;
    return queue;
}

// Cuts a name that does not fit, whereas TypeName refuses it beforehand. The cast to unsigned char
// is needed because tolower is undefined for negative values, which a plain char above 127 can
// have.
void Lower(const char* name, char (&out)[kNameLimit])
{
    size_t i = 0;
    for (; name[i] != '\0' && i + 1 < kNameLimit; ++i)
        out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    out[i] = '\0';
}

}  // namespace

const FXManager::Handle FXManager::InvalidHandle{};

int FXManager::popCounts[kBudgetClasses] = {};
float FXManager::popAccum[kBudgetClasses] = {};
int FXManager::baseLimits[kBudgetClasses] = {};
int FXManager::topLimits[kBudgetClasses] = {};
float FXManager::mulLimits[kBudgetClasses] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

// ---- Memory --------------------------------------------------------------------------------------

FXMemory::FXMemory() { m_pool = MemPoolCreate("FXObject", 0); }

// Walks the free list only, so a block still in use is not visited: the objects must have been
// destroyed before. The child list was built by placement new and needs its destructor called by
// hand before the memory goes back the way it came.
FXMemory::~FXMemory()
{
    while (m_free != nullptr) {
        Header* next = m_free->nextFree;
        m_free->children.~FXChildList();
        if (m_pool != nullptr)
            MemPoolFree(m_pool, m_free);
        else
            ::operator delete(m_free, std::align_val_t(16));
        m_free = next;
    }
    if (m_pool != nullptr)
        MemPoolDestroy(m_pool);
}

// Takes the most recently freed block first and asks for new memory only when the free list is
// empty. The block limit therefore counts blocks ever taken, not objects alive. The object's room
// is left unconstructed for the caller to fill.
FXManager::Handle FXMemory::Alloc()
{
    Header* block = m_free;
    if (block != nullptr) {
        m_free = block->nextFree;
    } else {
        // The pool is spent: no object, never a block over null.
        if (m_limit != 0 && m_taken >= m_limit)
            return FXManager::InvalidHandle;
        // A second manager (tests) finds the pool's name taken: its blocks come from the heap.
        void* memory = m_pool != nullptr ? MemPoolAlloc(m_pool, kBlockSize)
                                         : ::operator new(kBlockSize, std::align_val_t(16), std::nothrow);
        if (memory == nullptr)
            return FXManager::InvalidHandle;
        block = static_cast<Header*>(memory);
        block->serial = 0;
        // The list is built once for the block's whole life; later uses find it already
        // constructed, and Release just empties it.
        new (&block->children) FXChildList();
        ++m_taken;
    }
    block->tag = kTagInUse;
    // The serial survives release and goes up at each use, which is what makes old handles fail. A
    // new block's first handle has serial 1 and the word 0x000100DE; the next use of the block
    // gives 0x000200DE.
    block->serial = static_cast<uint16_t>(block->serial + 1);
    block->nextFree = nullptr;
    block->index = 0;
    block->sortKey = 0.0f;
    ++m_inUse;
    return FXManager::Handle{block, (static_cast<uint32_t>(block->serial) << 16) | kTagInUse};
}

// Touches only the header, so the object in the block must have been destructed first. The block
// goes to the head of the free list and keeps its serial for the next Alloc.
void FXMemory::Release(const FXManager::Handle& handle)
{
    if (!HandleInUse(handle)) {
        dbFatalfAux("FX -- Memory corruption in freeing");
        return;
    }
    Header* block = HeaderOf(handle);
    block->tag = kTagFree;
    block->children.clear();
    block->nextFree = m_free;
    m_free = block;
    --m_inUse;
}

// Reading the header through an old handle works because released blocks stay on the free list and
// are not given back until the FXMemory itself ends. The block's own tag catches a block that is
// free, the serial one that has been reused.
bool FXMemory::HandleInUse(const FXManager::Handle& handle) const
{
    if (handle.block == nullptr && handle.word == 0)
        return false;
    if (handle.tag() != kTagInUse) {
        dbFatalfAux("FX -- Memory corruption in handle");
        return false;
    }
    if (handle.block == nullptr)
        return false;
    const Header* block = static_cast<const Header*>(handle.block);
    return block->tag == kTagInUse && block->serial == handle.serial();
}

FXMemory::Header* FXMemory::HeaderOf(const FXManager::Handle& handle) { return static_cast<Header*>(handle.block); }

void* FXMemory::ObjectRoom(const FXManager::Handle& handle) { return static_cast<char*>(handle.block) + kHeaderSize; }

// ---- Types and objects ---------------------------------------------------------------------------

FXManager::Dynamics::~Dynamics() = default;

FXManager::Type::Type(const char* name) { NameChange(name); }

FXManager::Type::~Type() = default;

// The manager files types under this name and looks them up in lower case. Renaming a type already
// in the table does not move its entry. Null counts as an empty name.
bool FXManager::Type::NameChange(const char* name)
{
    m_name = name != nullptr ? name : "";
    for (char& c : m_name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return true;
}

const char* FXManager::Type::Folder() { return "DATA:ART/FX/"; }

FXManager::Object::Object(const Type* type_, const Handle& self_, const Handle& parent_, int)
    : type(type_), self(self_), parent(parent_)
{
}

FXManager::Object::~Object() = default;

void FXManager::Object::SetTransform(const matrix4& m) { transform = m; }
void FXManager::Object::SetVelocity(const vector3& v) { velocity = v; }
void FXManager::Object::SetScale(float s) { scale = s < 0.0f ? 0.0f : s; }
void FXManager::Object::SetLength(float l) { length = l < 0.0f ? 0.0f : l; }

void FXManager::Object::SetVisible(bool visible)
{
    if (visible)
        flags = static_cast<uint8_t>(flags | kVisible);
    else
        flags = static_cast<uint8_t>(flags & ~kVisible);
}

vector3 FXManager::Object::GetCullingCenter() const { return vector3(transform.m[12], transform.m[13], transform.m[14]); }

void FXManager::Object::SetStop() { flags = static_cast<uint8_t>(flags | kStopRequested); }

void FXManager::Object::SetRate(float r) { rate = r; }

bool FXManager::Object::AdvanceTime(float t) { return Update(t); }

// ---- The manager ---------------------------------------------------------------------------------

bool FXManager::Initialize()
{
    if (gInstance == nullptr) {
        gInstance = new FXManager();
        FXDynamicsRegistry::Register(*gInstance);
    }
    return true;
}

// The pointer is cleared after the delete, so that code run by the destructors and calling
// Instance still gets this manager. Were it null by then, Instance would build another one.
bool FXManager::Shutdown()
{
    delete gInstance;
    gInstance = nullptr;
    return true;
}

FXManager* FXManager::Instance()
{
    // Tools and suites that run without the application's start-up list get the manager on first
    // use, so that no caller ever finds none.
    if (gInstance == nullptr)
        Initialize();
    return gInstance;
}

void FXManager::SetBudgetFactorForTesting(float factor) { gBudgetFactorForTesting = factor; }

// Scales both budget tables by one factor held to 0..3. With 0.5, class 0 gets a base of 75 and a
// top of 175 in place of 150 and 350. The limits are statics, so a new manager resets them for
// all.
FXManager::FXManager() : m(new Data())
{
    static const int kBase[kBudgetClasses] = {150, 2500, 150, 250, 200, 250};
    static const int kTop[kBudgetClasses] = {350, 6000, 300, 400, 350, 400};
    float factor = 1.0f;
    if (gBudgetFactorForTesting >= 0.0f)
        factor = gBudgetFactorForTesting;
    else
        CmdLine::Get("fxBudget", factor);
    // Written as a negated test so that a NaN also becomes 0.
    if (!(factor > 0.0f))
        factor = 0.0f;
    if (factor > 3.0f)
        factor = 3.0f;
    for (int i = 0; i < kBudgetClasses; ++i) {
        baseLimits[i] = static_cast<int>(static_cast<float>(kBase[i]) * factor);
        topLimits[i] = static_cast<int>(static_cast<float>(kTop[i]) * factor);
        popCounts[i] = 0;
        popAccum[i] = 0.0f;
    }
    m->table.reserve(1024);
}

FXManager::~FXManager()
{
    // Deferred transforms name objects of this manager's pool: none may reach the next one.
    DeferQueue().clear();
    // Must come before the data is released, since destroying objects uses the table, the memory
    // and the render list.
    TypeDestroyAll();
    m.reset();
}

// The pointer is good only until the table changes: a creation may move the whole table, and a
// destruction may put another object's entry in this slot. Look it up again after either.
FXManager::FXCache* FXManager::Entry(const Handle& handle)
{
    if (!m->memory.HandleInUse(handle))
        return nullptr;
    const uint32_t index = FXMemory::HeaderOf(handle)->index;
    return index < m->table.size() ? &m->table[index] : nullptr;
}

const FXManager::FXCache* FXManager::Entry(const Handle& handle) const
{
    return const_cast<FXManager*>(this)->Entry(handle);
}

// The cast goes straight from the room's address to Object, so a style object must have its Object
// base at its very start.
FXManager::Object* FXManager::Live(const Handle& handle) const
{
    if (!m->memory.HandleInUse(handle))
        return nullptr;
    return static_cast<Object*>(FXMemory::ObjectRoom(handle));
}

// Types ---------------------------------------------------------------------------------------------

bool FXManager::TypeName(const char* name, std::string& lower)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    if (std::strlen(name) >= kNameLimit) {
        dbWarningfAux(0, "FX type name of %zu characters refused", std::strlen(name));
        return false;
    }
    char text[kNameLimit];
    Lower(name, text);
    lower = text;
    return true;
}

// Testing against end alone is enough only while the table's lower_bound gives end for a missing
// name. An ordered map would give the next name instead.
FXManager::Type* FXManager::TypeFound(const std::string& lower) const
{
    const auto found = m->types.lower_bound(lower);
    return found != m->types.end() ? found->second.get() : nullptr;
}

// Takes ownership in either case. When the name is already present the new type is deleted and the
// old one stays, so a caller must not go on using its pointer without looking the type up again.
void FXManager::TypeAdd(Type* type)
{
    if (type == nullptr)
        return;
    if (m->types.lower_bound(type->GetName()) != m->types.end()) {
        dbTracefAux("FXManager::TypeAdd: FX-Type already in list!!");
        delete type;
        return;
    }
    m->types.insert(std::make_pair(type->GetName(), std::shared_ptr<Type>(type)));
}

void FXManager::TypePrecache(const char* name)
{
    FXManager* manager = Instance();
    if (manager == nullptr)
        return;
    if (Type* type = manager->TypeGet(name, true))
        type->Precache();
}

void FXManager::TypeFlushAll()
{
    for (auto& entry : m->types)
        entry.second->Flush();
}

// Objects go first because each holds a bare pointer to its type.
void FXManager::TypeDestroyAll()
{
    ObjectDestroyAll();
    m->types.clear();
}

size_t FXManager::TypeCount() const { return m->types.size(); }

// Objects -------------------------------------------------------------------------------------------

FXManager::Handle FXManager::ObjectCreate(const char* name, const Dynamics* dynamics, int n)
{
    const Type* type = TypeGet(name, true);
    if (type == nullptr) {
        FXRecordStyle::Note("refuse", name != nullptr ? name : "");
        return InvalidHandle;
    }
    return ObjectCreateInternal(type, dynamics, InvalidHandle, 0.0f, false, n);
}

FXManager::Handle FXManager::ObjectCreateFarMode(const char* name, const Dynamics* dynamics, int n)
{
    const Type* type = TypeGet(name, true);
    if (type == nullptr) {
        FXRecordStyle::Note("refuse", name != nullptr ? name : "");
        return InvalidHandle;
    }
    return ObjectCreateInternal(type, dynamics, InvalidHandle, 0.0f, true, n);
}

FXManager::Handle FXManager::ObjectCreateLink(const char* name, const Dynamics* dynamics, const Handle& parent,
                                              float age)
{
    // Checked before the type is looked up, so that a dead parent does not cause a type to be
    // fetched for nothing.
    if (Entry(parent) == nullptr)
        return InvalidHandle;
    return ObjectCreateLink(TypeGet(name, true), dynamics, parent, age);
}

FXManager::Handle FXManager::ObjectCreateLink(const Type* type, const Dynamics* dynamics, const Handle& parent,
                                              float age)
{
    const FXCache* parentEntry = Entry(parent);
    if (parentEntry == nullptr || type == nullptr)
        return InvalidHandle;
    // A child starts in its parent's far mode; later changes reach it through ObjectSetFarMode.
    const bool farMode = (parentEntry->flags & FXCache::kFarMode) != 0;
    return ObjectCreateInternal(type, dynamics, parent, age, farMode, 0);
}

FXManager::Handle FXManager::ObjectCreateInternal(const Type* type, const Dynamics* dynamics, const Handle& parent,
                                                  float age, bool farMode, int n)
{
    if (type == nullptr)
        return InvalidHandle;
    // A negative light priority turns lights off altogether. The refusal comes before a block is
    // taken, so nothing has to be undone.
    if (m->maxLightPriority < 0 && type->GetStyle() == STYLE_Light)
        return InvalidHandle;
    const Handle handle = m->memory.Alloc();
    if (!handle.isValid())
        return InvalidHandle;
    FXCache entry;
    entry.handle = handle;
    // The entry keeps its own clone, and the caller's dynamics stay with the caller.
    if (dynamics != nullptr)
        entry.dynamics.reset(dynamics->Clone());
    // The starting age is only stored as accumulated time; the object is not advanced here. A
    // negative age counts as zero.
    entry.accumulated = age > 0.0f ? age : 0.0f;
    entry.flags = FXCache::kForceUpdate | FXCache::kVisible | FXCache::kInView;
    // The screen-size fade is set only for types that are drawn and not exempt from it.
    if (type->IsVisible() && !type->NeverDistanceCulled())
        entry.flags |= FXCache::kScreenFade;
    if (!type->IsVisible())
        entry.flags |= FXCache::kNeverDrawn;
    if (farMode)
        entry.flags |= FXCache::kFarMode;
    m->table.push_back(std::move(entry));
    m->live = static_cast<unsigned>(m->table.size());
    m->highestLive = std::max(m->highestLive, m->live);
    FXMemory::Header* header = FXMemory::HeaderOf(handle);
    // The entry, index and empty child list must be in place before CreateObject. If a style's
    // constructor creates linked objects, they look this one up as their parent and add themselves
    // to its list; clearing the list afterwards would lose them, and m->live would no longer point
    // at this entry.
    header->index = m->live - 1;
    header->sortKey = 0.0f;
    header->children.clear();
    type->CreateObject(FXMemory::ObjectRoom(handle), handle, parent, n);
    // The parent is checked again because the constructor has run since the caller's check.
    if (parent != InvalidHandle && m->memory.HandleInUse(parent))
        FXMemory::HeaderOf(parent)->children.push_back(handle);
    // Set after construction, so if the constructor made further objects, the outermost one is the
    // last created.
    m_lastCreated = handle;
    ++m->created[type->GetName()];
    FXRecordStyle::NoteCreated(type, farMode);
    return handle;
}

// Destroys the whole subtree, children before parents, then removes the object from its parent,
// the render list, the memory and the table. A dead handle does nothing.
void FXManager::ObjectDestroy(const Handle& handle)
{
    if (!m->memory.HandleInUse(handle))
        return;
    FXMemory::Header* header = FXMemory::HeaderOf(handle);
    // A child's destruction takes it out of this list, which is what moves the loop on. Handles of
    // children already gone are popped here instead.
    while (!header->children.empty()) {
        const Handle child = header->children.front();
        if (m->memory.HandleInUse(child))
            ObjectDestroy(child);
        else
            header->children.pop_front();
    }
    Object* object = Live(handle);
    if (object->parent != InvalidHandle && m->memory.HandleInUse(object->parent)) {
        FXChildList& siblings = FXMemory::HeaderOf(object->parent)->children;
        const auto found = std::find(siblings.begin(), siblings.end(), handle);
        if (found != siblings.end())
            siblings.erase(found);
    }
    const uint32_t index = header->index;
    m->table[index].dynamics.reset();
    const Type* type = object->type;
    if (object->IsVisible()) {
        // The list is not shortened; the object's records just lose their type, so that they no
        // longer stand for an object whose block may soon be reused.
        for (FXRender& record : m->renderList)
            if (record.handle.block == handle.block && record.type == type)
                record.type = nullptr;
    }
    // The destructor runs while the block still counts as in use; after Release the block could be
    // handed out again. The index was read earlier, so the table must keep its order during this
    // call.
    object->~Object();
    m->memory.Release(handle);
    // The last entry fills the gap, which keeps the table dense without shifting the rest. With
    // five entries, destroying number 1 moves entry 4 into slot 1, sets that object's index to 1
    // and leaves four. The table's order is therefore not the order of creation.
    if (index + 1 != m->table.size()) {
        m->table[index] = std::move(m->table.back());
        FXMemory::HeaderOf(m->table[index].handle)->index = index;
    }
    m->table.pop_back();
    m->live = static_cast<unsigned>(m->table.size());
}

void FXManager::ObjectDestroyAll()
{
    // Asks for the last entry afresh each time, since one call can remove a whole subtree.
    while (!m->table.empty())
        ObjectDestroy(m->table.back().handle);
}

// Only asks for the stop; the object stays alive until it is destroyed elsewhere. The forced
// update is set along with the request.
void FXManager::ObjectStop(const Handle& handle)
{
    FXCache* entry = Entry(handle);
    if (entry == nullptr)
        return;
    Live(handle)->SetStop();
    entry->flags |= FXCache::kForceUpdate;
    // Walks a copy, so that the loop does not depend on the list staying unchanged while the
    // children are handled.
    const FXChildList children = FXMemory::HeaderOf(handle)->children;
    for (const Handle& child : children)
        ObjectStop(child);
}

bool FXManager::ObjectIsDead(const Handle& handle) const { return !m->memory.HandleInUse(handle); }

void FXManager::ObjectSetVelocity(const Handle& handle, const vector3& velocity)
{
    if (Object* object = Live(handle))
        object->SetVelocity(velocity);
}

void FXManager::ObjectSetScale(const Handle& handle, float scale)
{
    if (Object* object = Live(handle))
        object->SetScale(scale);
}

void FXManager::ObjectSetLength(const Handle& handle, float length)
{
    if (Object* object = Live(handle))
        object->SetLength(length);
}

void FXManager::ObjectSetHeight(const Handle& handle, float height)
{
    if (Object* object = Live(handle))
        object->SetHeight(height);
}

void FXManager::ObjectSetOffset(const Handle& handle, const vector3& offset)
{
    if (Object* object = Live(handle))
        object->SetOffset(offset);
}

void FXManager::ObjectSetFadeT(const Handle& handle, float fadeT)
{
    if (Object* object = Live(handle))
        object->SetFadeT(fadeT);
}

void FXManager::ObjectSetRate(const Handle& handle, float rate)
{
    if (Object* object = Live(handle))
        object->SetRate(rate);
}

void FXManager::ObjectSetShaderParamsCRC(const Handle& handle, unsigned int a, unsigned int b, dataType type,
                                         const void* data, int size)
{
    if (Object* object = Live(handle))
        object->SetShaderParamsCRC(a, b, type, data, size);
}

// Also refreshes the culling centre kept in the table entry, which would otherwise stay at the old
// place. Linked children are not moved.
void FXManager::ObjectSetTransform(const Handle& handle, const matrix4& transform)
{
    FXCache* entry = Entry(handle);
    if (entry == nullptr)
        return;
    Object* object = Live(handle);
    object->SetTransform(transform);
    entry->cullingCentre = object->GetCullingCenter();
}

void FXManager::ObjectSetVisible(const Handle& handle, bool visible)
{
    FXCache* entry = Entry(handle);
    if (entry == nullptr)
        return;
    // An unchanged state ends the call here, so the children are not visited either. A child that
    // was set differently on its own keeps its state.
    if (((entry->flags & FXCache::kVisible) != 0) == visible)
        return;
    Live(handle)->SetVisible(visible);
    if (visible)
        entry->flags |= FXCache::kVisible;
    else
        entry->flags &= ~FXCache::kVisible;
    const FXChildList children = FXMemory::HeaderOf(handle)->children;
    for (const Handle& child : children)
        ObjectSetVisible(child, visible);
}

// Unlike visibility, this goes down to the children even when the object already has the wanted
// mode.
void FXManager::ObjectSetFarMode(const Handle& handle, bool farMode)
{
    FXCache* entry = Entry(handle);
    if (entry == nullptr)
        return;
    if (farMode)
        entry->flags |= FXCache::kFarMode;
    else
        entry->flags &= ~FXCache::kFarMode;
    const FXChildList children = FXMemory::HeaderOf(handle)->children;
    for (const Handle& child : children)
        ObjectSetFarMode(child, farMode);
}

void FXManager::ObjectForceUpdate(const Handle& handle)
{
    FXCache* entry = Entry(handle);
    if (entry == nullptr)
        return;
    entry->flags |= FXCache::kForceUpdate;
    const FXChildList children = FXMemory::HeaderOf(handle)->children;
    for (const Handle& child : children)
        ObjectForceUpdate(child);
}

void FXManager::ObjectForceDynamicsUpdate(const Handle& handle)
{
    FXCache* entry = Entry(handle);
    if (entry == nullptr)
        return;
    // A step of zero seconds lets the dynamics place the object without moving time on. Their
    // request to stop, the return value, is not acted on here.
    if (entry->dynamics)
        entry->dynamics->MoveObject(Live(handle), 0.0f);
    const FXChildList children = FXMemory::HeaderOf(handle)->children;
    for (const Handle& child : children)
        ObjectForceDynamicsUpdate(child);
}

// Splits the time into steps of at most 0.1 s: 0.25 s becomes 0.1, 0.1 and about 0.05. Zero or
// negative time does nothing. The finished result of a step is not used, so the full time is
// always run through.
void FXManager::ObjectAdvanceTime(const Handle& handle, float t)
{
    Object* object = Live(handle);
    if (object == nullptr)
        return;
    while (t > 0.0f) {
        const float step = std::min(kStep, t);
        object->AdvanceTime(step);
        t -= step;
    }
}

bool FXManager::ObjectGetTransform(const Handle& handle, matrix4& out) const
{
    const Object* object = Live(handle);
    if (object == nullptr)
        return false;
    out = object->transform;
    return true;
}

float FXManager::ObjectGetGravfieldStrength(const Handle& handle) const
{
    const Object* object = Live(handle);
    return object != nullptr ? object->GetGravfieldStrength() : 0.0f;
}

// The object's offset is multiplied by its length: (0, 0, 2) with a length of 3 gives (0, 0, 6).
bool FXManager::ObjectGetOffset(const Handle& handle, vector3& offset) const
{
    const Object* object = Live(handle);
    if (object == nullptr || !object->GetOffset(offset))
        return false;
    offset = offset * object->length;
    return true;
}

bool FXManager::ObjectGetColour(const Handle& handle, vector4& colour) const
{
    const Object* object = Live(handle);
    return object != nullptr && object->GetColour(colour);
}

const FXManager::Object* FXManager::ObjectGet(const Handle& handle) const { return Live(handle); }

bool FXManager::ObjectGetFarMode(const Handle& handle) const
{
    const FXCache* entry = Entry(handle);
    return entry != nullptr && (entry->flags & FXCache::kFarMode) != 0;
}

// Returns a copy, so the caller may destroy children while going through it.
std::vector<FXManager::Handle> FXManager::ObjectChildren(const Handle& handle) const
{
    if (!m->memory.HandleInUse(handle))
        return {};
    const FXChildList& children = FXMemory::HeaderOf(handle)->children;
    return std::vector<Handle>(children.begin(), children.end());
}

unsigned FXManager::LiveCount() const { return m->live; }

void FXManager::SetObjectLimitForTesting(size_t blocks) { m->memory.SetBlockLimit(blocks); }

unsigned FXManager::CreatedCount(const char* name) const
{
    std::string key = name != nullptr ? name : "";
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto found = m->created.find(key);
    return found != m->created.end() ? found->second : 0u;
}

const std::vector<FXManager::FXCache>& FXManager::Table() const { return m->table; }

// Budgets -------------------------------------------------------------------------------------------

int FXManager::BudgetForType(const Type* type, int n)
{
    if (type == nullptr || n < 0)
        return 0;
    const int budget = type->GetBudget();
    // Classes outside 0..5 are not limited and get the full number.
    if (budget > 5 || budget < 0)
        return n;
    // The population is only read here, not raised by what is granted. Up to the base limit
    // everything is allowed, from the top limit on nothing, and in between a falling share.
    const int p = popCounts[budget];
    if (p <= baseLimits[budget])
        return n;
    if (p >= topLimits[budget])
        return 0;
    // With limits 150 and 350 the multiplier is 1/200. At a population of 250 the share is 1 -
    // 100/200 = 0.5, so a request for 5 gives 2.5: 2 are allowed and 0.5 is carried over. The same
    // request next time makes 3.0 and allows 3.
    const float share = std::min(1.0f, 1.0f - static_cast<float>(p - baseLimits[budget]) * mulLimits[budget]);
    const float x = static_cast<float>(n) * share + popAccum[budget];
    const int allowed = static_cast<int>(x);
    // The carried fraction is shared by the whole class, not kept per type. Without it, repeated
    // requests for a single particle would be rounded down to nothing at any share below one.
    popAccum[budget] = x - static_cast<float>(allowed);
    return allowed;
}

void FXManager::UpdateBudgets()
{
    if (!m_budgetsDue)
        return;
    for (int i = 0; i < kBudgetClasses; ++i) {
        const int span = topLimits[i] - baseLimits[i];
        // A budget factor of 0 makes both limits 0 and the span 0; the test keeps that from being
        // a division by zero.
        mulLimits[i] = span > 1 ? 1.0f / static_cast<float>(span) : 1.0f;
    }
    m_budgetsDue = false;
}

// Takes ownership and replaces whatever stood under the index. Objects get clones, so they do not
// depend on this one staying.
void FXManager::DynamicsSet(Dynamics* dynamics, int index) { m->dynamics[index].reset(dynamics); }

FXManager::Dynamics* FXManager::DynamicsGet(int index) const
{
    const auto found = m->dynamics.find(index);
    return found != m->dynamics.end() ? found->second.get() : nullptr;
}

// Settings ------------------------------------------------------------------------------------------

void FXManager::SetBusy(bool busy) { m->busy = busy; }
bool FXManager::IsBusy() const { return m->busy; }
void FXManager::SetFarMode(bool farMode) { m->farMode = farMode; }
bool FXManager::GetFarMode() const { return m->farMode; }
void FXManager::SetMaxLightPriority(int priority) { m->maxLightPriority = priority; }
int FXManager::GetMaxLightPriority() const { return m->maxLightPriority; }
void FXManager::SetMaxPointDistance(float distance) { m->maxPointDistance = distance; }
float FXManager::GetMaxPointDistance() const { return m->maxPointDistance; }
void FXManager::SetFadePointDistance(float distance) { m->fadePointDistance = distance; }
void FXManager::SetAlternateFOV(float fov) { m->alternateFOV = fov; }
float FXManager::GetAlternateFOV() const { return m->alternateFOV; }

const std::vector<FXManager::FXRender>& FXManager::RenderList() const { return m->renderList; }

// Deferred transforms --------------------------------------------------------------------------------

void FXManager::DeferConfig() { DeferQueue().reserve(8192); }

void FXManager::DeferObjectTransform(const Handle& handle, const matrix4& transform)
{
    DeferQueue().push_back(Deferred{handle, transform});
}

// Records are applied in the order they were queued, so the last transform for a handle wins.
// Objects that died since then are passed over by ObjectSetTransform, and the queue is emptied in
// any case.
void FXManager::DeferUpdate()
{
    std::vector<Deferred>& queue = DeferQueue();
    if (FXManager* manager = Instance())
        for (const Deferred& record : queue)
            manager->ObjectSetTransform(record.handle, record.transform);
    queue.clear();
}

size_t FXManager::DeferredCount() { return DeferQueue().size(); }

// Test aids over the recording style -----------------------------------------------------------------

void FXManager::DefineType(const char* name, float maximumDuration)
{
    if (name == nullptr || name[0] == '\0')
        return;
    char lower[kNameLimit];
    Lower(name, lower);
    const auto found = m->types.lower_bound(lower);
    if (found != m->types.end()) {
        // A recording type already present gets the new duration; a type of another kind under
        // that name is left as it is.
        if (FXRecordType* record = dynamic_cast<FXRecordType*>(found->second.get()))
            record->SetMaximumDuration(maximumDuration);
        return;
    }
    TypeAdd(new FXRecordType(lower, maximumDuration));
}

// Gives null both for a dead handle and for a live object that is not a recording one.
const FXRecordObject* FXManager::find(const Handle& handle) const
{
    return dynamic_cast<const FXRecordObject*>(ObjectGet(handle));
}

// Ages the objects in one pass and removes the finished ones in a second. The handles are copied
// first because ObjectDestroy reorders the table, and walking it directly would skip entries.
void FXManager::advance(float seconds)
{
    std::vector<Handle> handles;
    for (const FXCache& entry : m->table)
        handles.push_back(entry.handle);
    for (const Handle& handle : handles) {
        FXCache* entry = Entry(handle);
        if (entry == nullptr || (entry->flags & FXCache::kFinished) != 0)
            continue;
        if (Live(handle)->Update(seconds))
            entry->flags |= FXCache::kFinished;
    }
    for (const Handle& handle : handles) {
        const FXCache* entry = Entry(handle);
        // A finished object waits until its children are gone. If a parent comes before its last
        // child in the list, only the child is destroyed in this call and the parent goes in the
        // next one.
        if (entry != nullptr && (entry->flags & FXCache::kFinished) != 0 && FXMemory::HeaderOf(handle)->children.empty())
            ObjectDestroy(handle);
    }
}

const std::vector<std::string>& FXManager::log() const { return FXRecordStyle::Log(); }

void FXManager::clearLog() { FXRecordStyle::ClearLog(); }

// The log is emptied after the types and objects are destroyed, so that what their destruction
// records does not remain. The creation counts per name are kept.
void FXManager::reset()
{
    TypeDestroyAll();
    DeferQueue().clear();
    m->renderList.clear();
    m->busy = false;
    m->farMode = false;
    FXRecordStyle::ClearLog();
    m_lastCreated = InvalidHandle;
}
