// Sensor pings: short-lived markers drawn over the world in the main view and the sensors view (a
// pulse that grows and pauses over and over, a foot colour, a label and four description lines,
// with sounds) on a point, an object, a selection's bounds, or one object of a group at a time.
// Their looks are named templates of "data:UI\Pings\Pings.lua". The one manager owns every ping
// and template, expires and moves pings in a non-deterministic task every PingManagerUpdatePeriod
// seconds, and draws them each frame; what each edition's view gives the updates and draws is in
// the seam headers PingViewTypes.h, PingBaseView.h, PingKindView.h and PingManagerView.h. Pings are
// saved with a full save and never with the deterministic state: no simulation query sees them.
// Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/ATITemplate.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Task.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/SoundManager/SoundEntityHandle.h"
#include "Source/SoundManager/PatchID.h"

// Seconds between two runs of the ping task: 1 / "PingManagerUpdateRate" of the pings file (2 until
// a file sets the rate).
extern float PingManagerUpdatePeriod;

// The bits pings hand to their templates.
enum PingVisibilityFlags : uint32_t {
    PVF_Pinging = 0x1,
    PVF_Release = 0x2,
    PVF_SensorsManager = 0x4,
    PVF_MainGameView = 0x8,
    PVF_Label = 0x10,
    PVF_MouseOver = 0x20,
    PVF_MouseOverFoot = 0x40,
    PVF_MovementMode = 0x80,
    PVF_BattleGood = 0x100,
    PVF_BattleBad = 0x200,
    PVF_PingSize = 0x400,
    PVF_RadiusSize = 0x800,
    PVF_Description0 = 0x1000,
    PVF_Description1 = 0x2000,
    PVF_Description2 = 0x4000,
    PVF_Description3 = 0x8000,
};

// One ping look: the template's overlay items and its pulse, colours, priorities and sounds.
class ATITemplatePing : public ATITemplate {
public:
    // From the entry `key` of the current table (the templates table).
    ATITemplatePing(LuaConfig& config, const char* key);

    std::string name;
    float minGrowSize = 0.0f;
    float maxGrowSize = 0.0f;
    float minWorldSize = 0.0f;
    float growTime = 0.0f;
    float pauseTime = 0.0f;
    float lifespan = 0.0f;
    vector4 footColour;
    vector4 mouseOverFootColour;
    float metaSelPriority = 10.0f;
    float metaSelPrioritySM = 0.0f;
    float battleStatusGood = 0.0f;
    float battleStatusBad = 0.0f;
    float minWidth = 0.0f;
    float minHeight = 0.0f;
    float maxWidth = 3.4028235e38f;
    float maxHeight = 3.4028235e38f;
    PatchID pingSfxPatch;
    PatchID battleGoodPatch;
    PatchID battleBadPatch;
    PatchID emitterSfxPatch;
};

// Where a sphere lands on the screen: its rectangle (x0, y0, x1, y1), centre, screen radius and
// depth.
struct PingProjection {
    float rect[4] = {};
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
    float depth = 0.0f;
};

#include "Source/Engine/Network/PingViewTypes.h"

class PingBase : public SaveObject {
public:
    enum Type : int32_t { Point = 0, Owner = 1, SelectionKind = 2, SelectionList = 3 };

    PingBase(const std::wstring& label, const ATITemplatePing* look);
    explicit PingBase(SaveGameData* data);
    ~PingBase() override;

    virtual int32_t getType() const = 0;
#include "Source/Engine/Network/PingBaseView.h"
public:
    // The pulse size at `time`: from minGrowSize / maxGrowSize up to 1 during the growth, 0 in the
    // pause.
    float evaluateSize(float time) const;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // A new emitter for the template's sound at the ping's position.
    void postRestore(PostRestoreArg) override;
    const char* saveToken() const override { return "PingBase"; }
    bool isDeterministic() const override { return false; }

    std::wstring m_name;
    vector3 m_position;
    float m_radius = 0.0f;
    float m_expandRadius = 0.0f;
    float m_creationTime = 0.0f;
    float m_expireTime = 3.4028235e38f;
    float m_parameter = 0.0f;
    std::wstring m_description[4];
    bool m_bLabel = false;
    const ATITemplatePing* m_template = nullptr;
    SoundEntityHandle m_emitter;
    float m_lastSize = 0.0f;
    // The template's name while saving and restoring.
    std::string m_templateName;

    // Whether `test` answers true for the ping's object: the owner, the list's current object, any
    // of a selection (a point ping has none).
    template <class Test>
    bool anyObject(Test test) const;

protected:
    void moveEmitter();
    // The start of a draw at `time`: the pulse size (0 in the pause) with PVF_Pinging added while it
    // grows, whether the pulse sound plays (a new growth in the sensors view), and the radius
    // rectangle widened to the template's least width and height.
    float startDraw(float time, uint32_t& flags, bool& sound, PingProjection& radius);
    // The template's parameter slots: the pulse scale, the label, the foot's height, its colour and
    // the description lines; the flags with the label, description and battle bits added.
    uint32_t fillParameters(ATIParameter (&params)[8], const vector3& scale, const vector3& height, uint32_t flags) const;
    // The sound of a pulse under those flags.
    const PatchID& pulsePatch(uint32_t flags) const;
    // The kind's chunk, then the base's.
    bool saveKind(SaveGameData* data, SaveType type, const char* chunk, std::span<const SaveData> rows);
    bool restoreKind(SaveGameData* data, const char* chunk, std::span<const SaveData> rows);
};

class PingPoint : public PingBase {
public:
    PingPoint(const std::wstring& label, const ATITemplatePing* look, const vector3& position, const matrix3* orientation);
    explicit PingPoint(SaveGameData* data) : PingBase(data) {}
    int32_t getType() const override { return Point; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "PingPoint"; }

    bool m_bUseOrientation = false;
    matrix3 m_orientation = matrix3::ident;
};

class PingOwner : public PingBase {
public:
    PingOwner(const std::wstring& label, const ATITemplatePing* look, Ent* object);
    explicit PingOwner(SaveGameData* data) : PingBase(data) {}
    int32_t getType() const override { return Owner; }
#include "Source/Engine/Network/PingKindView.h"
public:
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "PingOwner"; }

    bool m_bUseOrientation = false;
    EntID m_entID;
};

class PingSelection : public PingBase {
public:
    PingSelection(const std::wstring& label, const ATITemplatePing* look, const Selection& selection);
    explicit PingSelection(SaveGameData* data) : PingBase(data) {}
    int32_t getType() const override { return SelectionKind; }
#include "Source/Engine/Network/PingKindView.h"
public:
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "PingSelection"; }
    // The centre and radius from the selection's extents (the radius at least minWorldSize).
    void computeBounds();

    Selection m_selection;
};

class PingSelectionList : public PingBase {
public:
    PingSelectionList(const std::wstring& label, const ATITemplatePing* look, const Selection& selection);
    explicit PingSelectionList(SaveGameData* data) : PingBase(data) {}
    int32_t getType() const override { return SelectionList; }
#include "Source/Engine/Network/PingKindView.h"
public:
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "PingSelectionList"; }
    // The current object, or the first remaining one once it is gone; false when none is left.
    bool refresh();

    EntID m_entID;
    Selection m_selection;
};

class PingManager : public Task {
public:
    enum PingParameter : int32_t { PP_BattleStatus = 0 };

    static PingManager* Instance();
    // The game start-up row "Ping": makes the manager (reading the templates) when there is none.
    static bool Startup();
    static bool Shutdown();
    // The row "PingSaveRestore": nothing in a deterministic save; restoring makes the manager first.
    static bool SaveModule(SaveGameData* data, SaveType type);
    static bool RestoreModule(SaveGameData* data);

    PingManager();
    ~PingManager() override;

    // The first template of that name, case ignored; null (reported) when there is none.
    const ATITemplatePing* findTemplate(const char* name) const;

    // Each makes a ping and answers its id (from 1 up); 0, and no id used, without a template or
    // (owner) without an object or (selection list) with an empty selection.
    uint32_t addPointPing(const std::wstring& label, const ATITemplatePing* look, const vector3& position,
                          const matrix3* orientation);
    uint32_t addPointPing(const std::wstring& label, const char* look, const vector3& position, const matrix3* orientation);
    uint32_t addOwnerPing(const std::wstring& label, const ATITemplatePing* look, Ent* object, bool);
    uint32_t addOwnerPing(const std::wstring& label, const char* look, Ent* object, bool unused);
    uint32_t addSelectionPing(const std::wstring& label, const ATITemplatePing* look, const Selection& selection);
    uint32_t addSelectionPing(const std::wstring& label, const char* look, const Selection& selection);
    uint32_t addSelectionPingList(const std::wstring& label, const ATITemplatePing* look, const Selection& selection);
    uint32_t addSelectionPingList(const std::wstring& label, const char* look, const Selection& selection);

    bool removePing(uint32_t id);
    bool setPingLabel(uint32_t id, bool on);
    bool setPingParameter(uint32_t id, PingParameter parameter, float value);
    bool setPingDescription(uint32_t id, uint32_t index, const std::wstring& text);

#include "Source/Engine/Network/PingManagerView.h"
public:
    // The ping the last render hovered (0: none).
    uint32_t hoveredPing() const { return m_hovered; }
    int taskFunction(float) override;

    PingBase* getPing(uint32_t id) const;
    size_t pingCount() const { return m_pings.size(); }
    uint32_t lastPingID() const { return m_pingID; }
    size_t templateCount() const { return m_templates.size(); }

    // The current time of pings: the interpolated render time.
    static float now();

private:
    friend struct PingManagerSaveRows;
    uint32_t file(PingBase* ping);
    // The view's own projection and hooks where none was set (each edition's view file).
    static void installViewDefaults();
    // Deletes every ping `alive` refuses, in id order.
    template <class Alive>
    void keepLive(Alive alive);
    // The hovered ping of a draw: the last, by id, whose object `underMouse` answers true for, else
    // (unless the camera moves) the nearest whose pulse sphere, as `project` puts it on the screen,
    // holds the cursor; 0 for none.
    template <class Project, class UnderMouse>
    uint32_t pickHovered(Project project, UnderMouse underMouse, float cursorX, float cursorY, bool moving) const;
    // Each selection ping that `project` puts on the screen and whose template gives the view a
    // priority above 0, offered to `offer` with its sphere and priority.
    template <class Project, class Offer>
    void offerSelectionTargets(Project project, Offer offer, bool inSensorsManager) const;

    std::map<uint32_t, PingBase*> m_pings;
    uint32_t m_pingID = 0;
    uint32_t m_hovered = 0;
    std::vector<ATITemplatePing*> m_templates;
};

template <class Test>
bool PingBase::anyObject(Test test) const
{
    switch (getType()) {
    case Owner:
        return test(static_cast<const PingOwner&>(*this).m_entID.getEntPtr());
    case SelectionList:
        return test(static_cast<const PingSelectionList&>(*this).m_entID.getEntPtr());
    case SelectionKind:
        for (Ent* object : static_cast<const PingSelection&>(*this).m_selection)
            if (test(object))
                return true;
        return false;
    default:
        return false;
    }
}

template <class Alive>
void PingManager::keepLive(Alive alive)
{
    for (auto it = m_pings.begin(); it != m_pings.end();) {
        if (alive(*it->second)) {
            ++it;
            continue;
        }
        delete it->second;
        it = m_pings.erase(it);
    }
}

template <class Project, class UnderMouse>
uint32_t PingManager::pickHovered(Project project, UnderMouse underMouse, float cursorX, float cursorY, bool moving) const
{
    uint32_t nearest = 0, byObject = 0;
    float nearestDepth = 3.4028235e38f;
    for (const auto& entry : m_pings) {
        const PingBase& ping = *entry.second;
        PingProjection sphere;
        if (!moving && project(ping.m_position, ping.m_expandRadius, sphere) && sphere.radius > 0.0f) {
            const float dx = cursorX - sphere.x, dy = cursorY - sphere.y;
            if (dx * dx + dy * dy <= sphere.radius * sphere.radius && sphere.depth < nearestDepth) {
                nearestDepth = sphere.depth;
                nearest = entry.first;
            }
        }
        if (ping.anyObject(underMouse))
            byObject = entry.first;
    }
    return byObject != 0 ? byObject : nearest;
}

template <class Project, class Offer>
void PingManager::offerSelectionTargets(Project project, Offer offer, bool inSensorsManager) const
{
    for (const auto& entry : m_pings) {
        if (entry.second->getType() != PingBase::SelectionKind || entry.second->m_template == nullptr)
            continue;
        const auto& ping = static_cast<const PingSelection&>(*entry.second);
        PingProjection sphere;
        if (!project(ping.m_position, ping.m_expandRadius < ping.m_radius ? ping.m_radius : ping.m_expandRadius, sphere))
            continue;
        const float priority = inSensorsManager ? ping.m_template->metaSelPrioritySM : ping.m_template->metaSelPriority;
        if (priority > 0.0f)
            offer(ping.m_selection, sphere, static_cast<uint32_t>(priority));
    }
}
