// The effects manager: the one owner of the effect types (loaded once per name) and of the live
// effect objects made from them. Game code holds handles, never objects: it asks the manager to
// create, move, scale, show, hide, stop and destroy the object behind a handle, and a handle whose
// object has gone is harmless (every call on it does nothing and reports failure).
//
// Objects live in fixed 260-byte blocks of the pool "FXObject" (FXMemory below): a handle is the
// block's address plus a word of the in-use tag 0xDE and the block's serial, so a handle kept past
// its object's end never reaches the object that reuses the block. A handle is an address: it is
// never saved.
//
// Threads: the game thread creates, changes and destroys objects; the effect worker thread runs
// Update, Display_Pre and ExposeBeams while the game thread draws the ships, with the busy flag
// set. While busy, transforms go through DeferObjectTransform and no type is loaded ("Unsafe FX
// Load!"). The manager takes no lock: it relies on that hand-over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/FxGL/VarMulti.h"
#include "Source/Render/GL/gfxTypes.h"

class Camera;
class FXMemory;
class Frustum;

class FXManager {
public:
    struct Handle {
        void* block = nullptr;
        // Low 16 bits the in-use tag 0xDE, high 16 bits the block's serial.
        uint32_t word = 0;
        bool isValid() const { return block != nullptr; }
        uint16_t tag() const { return static_cast<uint16_t>(word & 0xFFFFu); }
        uint16_t serial() const { return static_cast<uint16_t>(word >> 16); }
        friend bool operator==(const Handle& a, const Handle& b) { return a.block == b.block && a.word == b.word; }
        friend bool operator!=(const Handle& a, const Handle& b) { return !(a == b); }
    };
    static const Handle InvalidHandle;

    // The style numbers of the effect files; 9 is none.
    enum Style {
        STYLE_Spray = 0,
        STYLE_Ring = 1,
        STYLE_Beam = 2,
        STYLE_Trail = 3,
        STYLE_Combo = 4,
        STYLE_Conditional = 5,
        STYLE_Light = 6,
        STYLE_Hyperspace = 7,
        STYLE_LensFlare = 8,
        STYLE_None = 9,
    };

    static constexpr int kBudgetClasses = 6;

    class Object;

    // Particle dynamics: moves one object on its own (the dynamics' issue brings the kinds).
    class Dynamics {
    public:
        virtual ~Dynamics();
        virtual Dynamics* Clone() const = 0;
        virtual void InitialPosition(const vector3& position) = 0;
        virtual void InitialVelocity(const vector3& velocity) = 0;
        virtual void InitialDrag(float drag) = 0;
        // Advances by dt seconds and sets the object's transform; true asks to stop the object.
        virtual bool MoveObject(Object* object, float dt) = 0;
    };

    // The base of every effect type.
    class Type {
    public:
        // One entry of a property listing: name, description and current value.
        struct Property {
            std::string name;
            std::string description;
            VarMulti value;
        };

        explicit Type(const char* name);
        virtual ~Type();
        // Replaces the name by the given one, lower-cased.
        virtual bool NameChange(const char* name);
        virtual int GetStyle() const = 0;
        // 0 spray, 1 billboard ring, 2 mesh ring, 3 beam, 4 trail, 5 combo; above 5 never limited.
        virtual int GetBudget() const = 0;
        // False: the type's objects are updated but never drawn.
        virtual bool IsVisible() const { return true; }
        // True exempts the type's objects from the screen-size fade.
        virtual bool NeverDistanceCulled() const { return false; }
        virtual float GetMaximumDuration() const = 0;
        // Constructs the style's object in `memory` (see Construct).
        virtual void CreateObject(void* memory, const Handle& self, const Handle& parent, int n) const = 0;
        virtual void Precache() = 0;
        virtual void Flush() = 0;
        // Bracket the drawing of a run of the type's objects.
        virtual void RenderBegin() const = 0;
        virtual void RenderEnd() const = 0;
        virtual void RenderStat() {}
        virtual void LinkedFx(std::list<std::string>& names) const = 0;
        virtual void PropertyList(std::list<Property>& properties) const = 0;
        virtual bool PropertyAt(unsigned long index, Property& property) const = 0;
        virtual bool PropertyGet(const char* name, VarMulti& value) const = 0;
        virtual bool PropertySet(const char* name, const VarMulti& value) = 0;

        const std::string& GetName() const { return m_name; }
        int GetSortOrder() const { return m_sortOrder; }
        void SetSortOrder(int order) { m_sortOrder = order; }

        // "DATA:ART/FX/".
        static const char* Folder();
        // A new type of the named effect file's style; null when the file cannot be had.
        static Type* LoadFromFile(const char* name);

    protected:
        // The sort order as a field, for the styles that bind it to a property.
        int* SortOrderField() { return &m_sortOrder; }
        // Constructs a style object in a block's room; a style object too large for the block is
        // refused when the program is built.
        template<class T, class... Args>
        static T* Construct(void* memory, Args&&... args);

    private:
        int m_sortOrder = 0;
        std::string m_name;
        float m_unused = 1.0f;
    };

    // The base of every live effect.
    class Object {
    public:
        enum : uint8_t { kVisible = 0x1, kStopRequested = 0x2 };

        Object(const Type* type, const Handle& self, const Handle& parent, int n);
        virtual ~Object();
        virtual void SetTransform(const matrix4& transform);
        virtual void SetVelocity(const vector3& velocity);
        virtual void SetScale(float scale);
        virtual void SetLength(float length);
        virtual void SetVisible(bool visible);
        virtual vector3 GetCullingCenter() const;
        virtual void SetStop();
        virtual float GetGravfieldStrength() const { return 0.0f; }
        virtual bool GetOffset(vector3&) const { return false; }
        virtual bool GetColour(vector4&) const { return false; }
        virtual float GetHeight() const { return 0.0f; }
        virtual void SetHeight(float) {}
        virtual void SetOffset(const vector3&) {}
        virtual void SetRate(float rate);
        virtual bool AdvanceTime(float t);
        virtual float GetBeamScale() const { return 0.0f; }
        virtual void SetShaderParamsCRC(unsigned int, unsigned int, dataType, const void*, int) {}
        virtual bool SetFadeT(float) { return false; }
        // Advances by t seconds; true when the object has finished.
        virtual bool Update(float t) = 0;
        // Draws the object with a fade of 0..1.
        virtual void Display(float fade) = 0;
        // Writes a beam's light record (four vector4); false when the object has none.
        virtual bool ExposeBeam(vector4*) const { return false; }

        void SetCullingRadius(float radius) { cullingRadius = radius < 0.0f ? 0.0f : radius; }
        float GetCullingRadius() const { return cullingRadius; }
        const Type* GetType() const { return type; }
        const Handle& GetHandle() const { return self; }
        const Handle& GetParent() const { return parent; }
        bool IsVisible() const { return (flags & kVisible) != 0; }
        bool IsStopRequested() const { return (flags & kStopRequested) != 0; }

        const Type* type;
        Handle self;
        Handle parent;
        matrix4 transform = matrix4::ident;
        vector3 velocity = vector3(0.0f, 0.0f, 0.0f);
        float scale = 1.0f;
        float length = 1.0f;
        float rate = 1.0f;
        float cullingRadius = 0.1f;
        uint8_t flags = kVisible;
#include "Source/Render/FxGL/FXObjectCollision.h"
    };

    // The table entry of one live object.
    struct FXCache {
        enum : uint32_t {
            kFinished = 1u << 0,
            kForceUpdate = 1u << 1,
            kVisible = 1u << 2,
            kInView = 1u << 3,
            kScreenFade = 1u << 4,
            kNeverDrawn = 1u << 5,
            kFarMode = 1u << 6,
            kSubviewShift = 7,
            kSubviewBits = 0x7FFFFF80u,
        };
        Handle handle;
        std::unique_ptr<Dynamics> dynamics;
        float accumulated = 0.0f;
        vector3 cullingCentre = vector3(0.0f, 0.0f, 0.0f);
        float cullingRadius = 0.0f;
        uint32_t flags = 0;
    };

    struct FXRender {
        Handle handle;
        const Type* type = nullptr;
        float sortKey = 0.0f;
        float fade = 0.0f;
    };

    // Budget statics, per class 0-5.
    static int popCounts[kBudgetClasses];
    static float popAccum[kBudgetClasses];
    static int baseLimits[kBudgetClasses];
    static int topLimits[kBudgetClasses];
    static float mulLimits[kBudgetClasses];

    // Start and end (application start-up list).
    static bool Initialize();
    static bool Shutdown();
    // The manager, or null before Initialize and after Shutdown.
    static FXManager* Instance();

    FXManager();
    ~FXManager();
    FXManager(const FXManager&) = delete;
    FXManager& operator=(const FXManager&) = delete;

    // Types.
    Type* TypeGet(const char* name, bool precache);
    void TypeAdd(Type* type);
    static void TypePrecache(const char* name);
    void TypeFlushAll();
    void TypeDestroyAll();
    size_t TypeCount() const;

    // Objects.
    Handle ObjectCreate(const char* name, const Dynamics* dynamics, int n);
    Handle ObjectCreateFarMode(const char* name, const Dynamics* dynamics, int n);
    Handle ObjectCreateLink(const char* name, const Dynamics* dynamics, const Handle& parent, float age);
    Handle ObjectCreateLink(const Type* type, const Dynamics* dynamics, const Handle& parent, float age);
    // Limits the object pool to this many blocks (tests: a spent pool refuses creation).
    void SetObjectLimitForTesting(size_t blocks);
    void ObjectDestroy(const Handle& handle);
    void ObjectDestroyAll();
    void ObjectStop(const Handle& handle);
    bool ObjectIsDead(const Handle& handle) const;
    void ObjectSetVelocity(const Handle& handle, const vector3& velocity);
    void ObjectSetScale(const Handle& handle, float scale);
    void ObjectSetLength(const Handle& handle, float length);
    void ObjectSetHeight(const Handle& handle, float height);
    void ObjectSetOffset(const Handle& handle, const vector3& offset);
    void ObjectSetFadeT(const Handle& handle, float fadeT);
    void ObjectSetRate(const Handle& handle, float rate);
    void ObjectSetShaderParamsCRC(const Handle& handle, unsigned int a, unsigned int b, dataType type, const void* data,
                                  int size);
    void ObjectSetTransform(const Handle& handle, const matrix4& transform);
    void ObjectSetVisible(const Handle& handle, bool visible);
    void ObjectSetFarMode(const Handle& handle, bool farMode);
    void ObjectForceUpdate(const Handle& handle);
    void ObjectForceDynamicsUpdate(const Handle& handle);
    void ObjectAdvanceTime(const Handle& handle, float t);
    bool ObjectGetTransform(const Handle& handle, matrix4& out) const;
    float ObjectGetGravfieldStrength(const Handle& handle) const;
    bool ObjectGetOffset(const Handle& handle, vector3& offset) const;
    bool ObjectGetColour(const Handle& handle, vector4& colour) const;
    // The live object behind a handle, or null (inspection; the game keeps handles).
    const Object* ObjectGet(const Handle& handle) const;
    // Whether the object is shown in far mode (false for a dead handle).
    bool ObjectGetFarMode(const Handle& handle) const;
    // The live children of an object, first child first.
    std::vector<Handle> ObjectChildren(const Handle& handle) const;
    unsigned LiveCount() const;
    // How many objects of the named type (lower case) were made since the manager was, children
    // of combos and spawns included (inspection).
    unsigned CreatedCount(const char* name) const;
    const std::vector<FXCache>& Table() const;

    // Budgets and dynamics.
    int BudgetForType(const Type* type, int n);
    void UpdateBudgets();
    void DynamicsSet(Dynamics* dynamics, int index);
    Dynamics* DynamicsGet(int index) const;

    // Settings.
    void SetBusy(bool busy);
    bool IsBusy() const;
    void SetFarMode(bool farMode);
    bool GetFarMode() const;
    void SetMaxLightPriority(int priority);
    int GetMaxLightPriority() const;
    void SetMaxPointDistance(float distance);
    float GetMaxPointDistance() const;
    void SetFadePointDistance(float distance);
    void SetAlternateFOV(float fov);
    float GetAlternateFOV() const;

    // The frame: Update advances the effects in steps of at most 0.1 s, those out of sight less
    // often; the edition's frame operations follow.
    void Update(int, float dt);
#include "Source/Render/FxGL/FXManagerFrame.h"
    const std::vector<FXRender>& RenderList() const;
    static void DeferConfig();
    void DeferObjectTransform(const Handle& handle, const matrix4& transform);
    static void DeferUpdate();
    static size_t DeferredCount();

    // Inspection and test aids over the recording style (FXRecordStyle.h): DefineType enters a
    // recording type of that name and longest life; find gives its live object; advance ages every
    // live object as the frame would with everything in view; log lists what the recording
    // objects were told ("create NAME", "create-far NAME", "stop NAME", "end NAME",
    // "destroy NAME") and each precache of a recording type ("precache NAME"), plus "refuse NAME"
    // for a name without a type; reset destroys every object and type and empties the log.
    void DefineType(const char* name, float maximumDuration);
    const class FXRecordObject* find(const Handle& handle) const;
    void advance(float seconds);
    size_t liveCount() const { return LiveCount(); }
    Handle lastCreated() const { return m_lastCreated; }
    const std::vector<std::string>& log() const;
    void clearLog();
    void reset();

    // Budgets are scaled by the option "fxBudget" when the manager is made; tests set the factor
    // the next manager reads (negative: read the option).
    static void SetBudgetFactorForTesting(float factor);

    struct Data;

private:
    // The lower-cased name of a type, false for none or one too long (reported); the type of that
    // name when it is loaded.
    static bool TypeName(const char* name, std::string& lower);
    Type* TypeFound(const std::string& lower) const;
    Handle ObjectCreateInternal(const Type* type, const Dynamics* dynamics, const Handle& parent, float age,
                                bool farMode, int n);
    FXCache* Entry(const Handle& handle);
    const FXCache* Entry(const Handle& handle) const;
    Object* Live(const Handle& handle) const;
    void UpdateStep(float dt);
    void RunUpdateList();

    bool m_budgetsDue = true;
    std::unique_ptr<Data> m;
    Handle m_lastCreated;
};

// Fixed 260-byte blocks for the live objects (and what the edition adds to an object): a header
// (tag, serial, link or table index, sort key, children) and the object's room.
class FXMemory {
public:
    static constexpr size_t kBlockSize = 260 + FXManager::Object::kEditionBytes;
    static constexpr uint16_t kTagInUse = 0xDE;
    static constexpr uint16_t kTagFree = 0xDC;

    struct Header;
    static constexpr size_t kHeaderSize = 48;
    // The room a style object has (the block less its header).
    static constexpr size_t kObjectRoom = kBlockSize - kHeaderSize;

    FXMemory();
    ~FXMemory();
    FXMemory(const FXMemory&) = delete;
    FXMemory& operator=(const FXMemory&) = delete;

    FXManager::Handle Alloc();
    void Release(const FXManager::Handle& handle);
    // False for the all-zero handle and for a block no longer holding that serial; a handle whose
    // tag is not 0xDE is reported as memory corruption and treated as not in use.
    bool HandleInUse(const FXManager::Handle& handle) const;

    static Header* HeaderOf(const FXManager::Handle& handle);
    static void* ObjectRoom(const FXManager::Handle& handle);
    size_t BlocksTaken() const { return m_taken; }
    // At most this many blocks are ever taken (0: as many as memory gives); tests spend the pool.
    void SetBlockLimit(size_t blocks) { m_limit = blocks; }
    size_t BlocksInUse() const { return m_inUse; }

private:
    struct _HMEMPOOL* m_pool = nullptr;
    Header* m_free = nullptr;
    size_t m_taken = 0;
    size_t m_inUse = 0;
    size_t m_limit = 0;
};

template<class T, class... Args>
T* FXManager::Type::Construct(void* memory, Args&&... args)
{
    static_assert(sizeof(T) <= FXMemory::kObjectRoom, "an effect object must fit the room of its block");
    static_assert(alignof(T) <= 16, "an effect object's alignment must not exceed its block's");
    return new (memory) T(std::forward<Args>(args)...);
}
