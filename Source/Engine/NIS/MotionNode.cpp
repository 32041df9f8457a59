#include "Source/Engine/NIS/MotionNode.h"

#include <cmath>
#include <string_view>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/NURBSCurve.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimVis/EffectCreate.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/matrix4.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The player whose cinematic this is: the first human seat in player order. Every peer of a game
// agrees on it, where the local player differs from peer to peer; in a single-player game it is
// the local player. Without any human seat (a game of computer players only), the local player.
Player* cinematicPlayer()
{
    if (universe == nullptr)
        return nullptr;
    if (const GameSettings* settings = GameSettings::Instance()) {
        for (uint32_t i = 0; i < universe->getPlayerCount(); ++i) {
            const GamePlayerInfo* slot = settings->GetGPInfoFromPlayerID(i);
            if (slot != nullptr && slot->slotType == GameSettings::PST_Human)
                return universe->getPlayer(static_cast<int32_t>(i));
        }
    }
    return universe->getCurrentPlayer();
}

bool sameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

matrix3 rotate(int axis, float a)
{
    matrix3 m;
    if (axis == 0) m.MakeRotateX(a);
    if (axis == 1) m.MakeRotateY(a);
    if (axis == 2) m.MakeRotateZ(a);
    return m;
}

Ent* createPoint(const char* name)
{
    auto* point = new QV2_Point(name, vector3::zero, false);
    point->setCoordSys(matrix3::ident);
    point->setNISShip(true);
    return point;
}

}  // namespace

void addWeightedKey(AnimCurve& curve, float time, float value, float inX, float inY, float outX, float outY)
{
    curve.addKey(time, value, time - inX / 3.0f, value - inY / 3.0f, time + outX / 3.0f, value + outY / 3.0f);
}

void NodeCurves::evaluate(float t, vector3& out) const
{
    for (int i = 0; i < 3; ++i) {
        if (m_curves[i]) out[i] = m_curves[i]->evaluate(t);
    }
}

matrix3 motionRotateOrderMatrix(uint32_t order, const vector3& r)
{
    const matrix3 X = rotate(0, -r.x);
    const matrix3 Y = rotate(1, -r.y);
    const matrix3 Z = rotate(2, -r.z);
    switch (order) {
    case MotionNode::kXYZ: {
        matrix3 m;
        m.MakeRotateXYZ(-r.x, -r.y, -r.z);
        return m;
    }
    case MotionNode::kYZX: return Y * Z * X;
    case MotionNode::kZXY: return Z * X * Y;
    case MotionNode::kXZY: return X * Z * Y;
    case MotionNode::kYXZ: return Y * X * Z;
    case MotionNode::kZYX: return Z * Y * X;
    default: return matrix3::ident;
    }
}

// ---- MotionNode ----

void MotionNode::nodeUpdate(float t)
{
    if (m_translationCurves) m_translationCurves->evaluate(t, m_translation);
    if (m_rotationCurves) m_rotationCurves->evaluate(t, m_rotation);
    m_orientation = motionRotateOrderMatrix(m_rotateOrder, m_rotation);
}

void MotionNode::setNodeTranslationCurve(unsigned i, SharedAnimCurve curve)
{
    if (!m_translationCurves) m_translationCurves = std::make_unique<NodeCurves>();
    m_translationCurves->attach(i, std::move(curve));
}

void MotionNode::setNodeRotationCurve(unsigned i, SharedAnimCurve curve)
{
    if (!m_rotationCurves) m_rotationCurves = std::make_unique<NodeCurves>();
    m_rotationCurves->attach(i, std::move(curve));
}

bool MotionNode::setNodeMayaCurve(const std::string& channel, SharedAnimCurve curve)
{
    static const char* const kTranslate[3] = {"translateX", "translateY", "translateZ"};
    static const char* const kRotate[3] = {"rotateX", "rotateY", "rotateZ"};
    for (unsigned i = 0; i < 3; ++i) {
        if (channel == kTranslate[i]) {
            setNodeTranslationCurve(i, std::move(curve));
            return true;
        }
        if (channel == kRotate[i]) {
            setNodeRotationCurve(i, std::move(curve));
            return true;
        }
    }
    return false;
}

Ent* MotionNode::getEnt() const { return m_object.getAliveEntPtr(); }

vector3 MotionNode::getEntPosition() const
{
    const Ent* ent = getEnt();
    return ent ? ent->getPosition() : vector3::zero;
}

vector3 MotionNode::getEntInterpolPosition() const
{
    Ent* ent = getEnt();
    if (!ent) return vector3::zero;
    if (ent->isNewborn()) return ent->getPosition();
    return ent->getInterpolData().getInterpolPosition();
}

matrix3 MotionNode::getEntInterpolCoordSys() const
{
    Ent* ent = getEnt();
    if (!ent) return matrix3::ident;
    if (ent->isNewborn()) return ent->getCoordSys();
    return ent->getInterpolData().getInterpolCoordSys();
}

// ---- MotionPath ----

bool MotionPath::setMayaCurve(const std::string& name, SharedAnimCurve curve)
{
    if (name != "frontTwist" && name != "uValue") return false;
    if (!curve) return true;
    (name == "frontTwist" ? m_twistCurve : m_positionCurve) = std::move(curve);
    return true;
}

void MotionPath::evaluateArcLength(float u, vector3& pos, vector3& tangent) const
{
    auto* nurbs = dynamic_cast<NURBSCurve*>(m_curve);
    if (!nurbs) {
        if (m_curve) m_curve->evaluate(u, &pos, &tangent);
        return;
    }
    const float s = u * nurbs->totalLength();
    const float p = nurbs->arcLenParam2(s);
    nurbs->evaluate2(p, &pos, &tangent);
    if (tangent.lengthSquared() > 0.0f) {
        tangent.normalize();
    } else {
        tangent = vector3(0.0f, 0.0f, 1.0f);
    }
}

void MotionPath::evaluate(float t, vector3& pos, matrix3& orient)
{
    if (t <= m_start) {
        t = m_start;
    } else if (t >= m_end) {
        t = m_end;
    }
    if (t == m_cacheTime || !m_curve) {
        // Without a curve there is nothing to sample: the last sample stands.
        pos = m_cachePosition;
        orient = m_cacheOrientation;
        return;
    }
    float u = (m_end - m_start) > 0.0f ? (t - m_start) / (m_end - m_start) : 0.0f;
    if (m_positionCurve) u = m_positionCurve->evaluate(t);
    vector3 tangent(0.0f, 0.0f, 1.0f);
    if (m_parametric) {
        m_curve->evaluate(u, &pos, &tangent);
    } else {
        evaluateArcLength(u, pos, tangent);
    }
    const float twist = m_twistCurve ? m_twistCurve->evaluate(t) : 0.0f;
    // An axis outside x, y, z has no twist rotation.
    const matrix3 R = (m_twistAxis >= 0 && m_twistAxis <= 2) ? rotate(m_twistAxis, -twist) : matrix3::ident;
    matrix3 H = matrix3::ident;
    if (m_follow) physCreateCoordSysFromHeading(H, tangent);
    orient = R * H;
    m_cachePosition = pos;
    m_cacheOrientation = orient;
    m_cacheTime = t;
}

// ---- MotionLeader ----

MotionLeader::MotionLeader() : m_point(new QV2_Point("MotionLeader", vector3::zero, false)) {}

MotionLeader::~MotionLeader() { delete m_point; }

void MotionLeader::attachToMotionPath(MotionPath* path)
{
    m_path = path;
    nodeUpdate(0.0f);
}

void MotionLeader::update(float t, const vector3& origin, const matrix3& originOrient)
{
    nodeUpdate(t);
    vector3 pos;
    matrix3 orient = matrix3::ident;
    if (m_path) {
        m_path->evaluate(t, pos, orient);
    } else {
        pos = m_translation;
    }
    if (!(m_path && m_path->getFollow())) orient = m_orientation;
    if (m_point) m_point->setTransform(pos * originOrient + origin, orient * originOrient);
}

void MotionLeader::renderTimeUpdate(float)
{
    if (m_point) m_point->getInterpolData().update(true, 1.0f);
}

// ---- MotionFollowerBase ----

MotionFollowerBase::MotionFollowerBase()
{
    for (auto& effect : m_effects) effect = FXManager::InvalidHandle;
}

void MotionFollowerBase::setType(EntType type, const char* name, unsigned instance)
{
    m_type = type;
    m_entName = name ? name : "";
    m_instance = instance;
}

void MotionFollowerBase::setDynamicFlag(unsigned mask, bool on)
{
    m_dynamicFlags = on ? (m_dynamicFlags | mask) : (m_dynamicFlags & ~mask);
}

void MotionFollowerBase::precache()
{
    switch (m_type) {
    case EntType::Ship:
    case EntType::Volume:
    case EntType::Asteroid:
    case EntType::Salvage:
    case EntType::DustCloud:
    case EntType::Pebble:
    case EntType::Cloud: staticGet(m_type, m_entName, false); break;
    default: break;
    }
}

void MotionFollowerBase::start()
{
    m_dynamicFlags = m_initialDynamicFlags;
    // A follower whose type word was unknown creates nothing.
    if (toIndex(m_type) < 0 || toIndex(m_type) >= NUMBER_EntTypes) {
        m_object = EntID();
        return;
    }
    Ent* ent = createObject(m_type, m_entName);
    m_object = ent ? ent->getEntID() : EntID();
    if (ent && ent->getEntType() == EntType::Ship) {
        if (EntWithMesh* mesh = ent->getEntMeshPtr()) {
            if (EngineTrailSystem* trails = mesh->getEngineTrails()) {
                trails->enableThrustUpdate(false);
                trails->setThrustStrength(1.0f);
            }
        }
    }
}

void MotionFollowerBase::evaluateCurves(float t, vector3& pos, matrix3& orient)
{
    nodeUpdate(t);
    Ent* leader = m_leader ? m_leader->leaderPoint() : nullptr;
    if (leader) {
        const matrix3 L = leader->getCoordSys();
        pos = m_translation * L + leader->getPosition();
        orient = m_orientation * L;
    } else {
        pos = m_translation;
        orient = m_orientation;
    }
}

void MotionFollowerBase::placeObject(Ent* ent, float t, const vector3& pos, const matrix3& orient)
{
    if (t == 0.0f || m_snap) {
        ent->resetTransform(pos, orient);
        m_snap = false;
    } else {
        ent->setTransform(pos, orient);
    }
}

void MotionFollowerBase::update(float t, const vector3& origin, const matrix3& originOrient)
{
    nodeUpdate(t);
    Ent* ent = getEnt();
    if (!ent) return;
    const vector3 old = ent->getPosition();
    vector3 pos;
    matrix3 orient;
    Ent* leader = m_leader ? m_leader->leaderPoint() : nullptr;
    if (leader) {
        const matrix3 L = leader->getCoordSys();
        pos = m_translation * L + leader->getPosition();
        orient = m_orientation * L;
    } else {
        pos = m_translation * originOrient + origin;
        orient = m_orientation * originOrient;
    }
    placeObject(ent, t, pos, orient);
    if (t > 0.0f && ent->getEntType() == EntType::Ship) {
        m_velocity = (pos - old) / UniverseUpdatePeriod;
        if (EntWithMesh* mesh = ent->getEntMeshPtr()) {
            if (EngineTrailSystem* trails = mesh->getEngineTrails()) trails->setVelocity(m_velocity);
        }
    }
}

void MotionFollowerBase::renderTimeUpdate(float)
{
    if (Ent* ent = getEnt()) ent->getInterpolData().update(true, 1.0f);
}

void MotionFollowerBase::stop()
{
    if (Ent* ent = getEnt()) {
        if (ent->getEntType() == EntType::Ship) {
            ent->makeDead(static_cast<Ent::ReasonDied>(5), 0xFFFFFFFFu, nullptr);
        } else {
            delete ent;
        }
    }
    m_object = EntID();
}

Ent* MotionFollowerBase::createObject(EntType type, const std::string& name)
{
    Ent* created = nullptr;
    Player* current = cinematicPlayer();
    switch (type) {
    case EntType::Ship: {
        if (!current) break;
        Squadron* squadron = EntFactory::instance()->createSquadron("NIS_Squad", name.c_str(), current->m_playerIndex, 1);
        Ship* ship = squadron ? squadron->getLeadShip() : nullptr;
        if (!ship) break;
        ship->setNISShip(true);
        squadron->rouse();
        squadron->setTactics(PASSIVE);
        ship->enableControllerSteering(false);
        if (ShipController* controller = ship->getShipController()) controller->m_shipLetsRun = false;
        created = ship;
        break;
    }
    case EntType::Volume: return createPoint(name.c_str());
    case EntType::Asteroid:
    case EntType::Salvage: {
        Resource* resource = type == EntType::Asteroid ? static_cast<Resource*>(new Asteroid(name.c_str(), false))
                                                       : static_cast<Resource*>(new Salvage(name.c_str(), false));
        if (!resource->hasValidID()) {
            delete resource;
            break;
        }
        resource->setResourceValue(QV2_Fixed<10>(100));
        resource->setNISShip(true);
        universe->addAwakeEnt(resource);
        created = resource;
        break;
    }
    case EntType::Missile: {
        if (!universe) break;
        auto* missile = new Missile(name.c_str(), nullptr, 0);
        if (!missile->hasValidID()) {
            delete missile;
            break;
        }
        universe->addAwakeEnt(missile);
        EffectCreate::missileTrailEffect(missile, name.c_str());
        if (EngineTrailSystem* trails = missile->getEngineTrails()) trails->setTrailState(3);
        created = missile;
        break;
    }
    case EntType::Pebble: {
        if (!universe) break;
        auto* pebble = new Pebble(name.c_str());
        if (!pebble->hasValidID()) {
            delete pebble;
            break;
        }
        pebble->setNISShip(true);
        universe->addAwakeEnt(pebble);
        created = pebble;
        break;
    }
    default: break;
    }
    if (created) return created;
    Ent* point = createPoint("badNISFollower");
    if (!point) dbFatalfAux("Could not create a Point Ent for the NIS\n");
    return point;
}

bool MotionFollowerBase::maybeTransfer()
{
    Ent* ent = getEnt();
    Ship* ship = ent ? ent->getShipPtr() : nullptr;
    Player* current = cinematicPlayer();
    if (!ship || !current) return false;
    const auto* shipStatic = dynamic_cast<const ShipStatic*>(ship->getStatic());
    if (!shipStatic || uint32_t(shipStatic->raceHash) == Race::GetRaceHash(int(current->m_raceID))) return false;
    Squadron* squadron = ship->getSquadron();
    Player* owner = squadron ? squadron->getPlayerOwner() : nullptr;
    Player* target = universe->getPlayer(1);
    if (!squadron || !owner || !target) return false;
    owner->transferOneOfOurSquadronsTo(squadron, target);
    return true;
}

void MotionFollowerBase::addEffect(const FXManager::Handle& handle)
{
    FXManager* fx = FXManager::Instance();
    for (auto& effect : m_effects) {
        if (fx && effect.isValid() && fx->ObjectIsDead(effect)) effect = FXManager::InvalidHandle;
    }
    for (auto& effect : m_effects) {
        if (!effect.isValid()) {
            effect = handle;
            return;
        }
    }
}

void MotionFollowerBase::stopEffects()
{
    FXManager* fx = FXManager::Instance();
    if (!fx) return;
    for (auto& effect : m_effects) {
        if (effect.isValid()) fx->ObjectStop(effect);
    }
}

void MotionFollowerBase::destroyEffects()
{
    FXManager* fx = FXManager::Instance();
    if (!fx) return;
    for (auto& effect : m_effects) {
        if (effect.isValid()) fx->ObjectDestroy(effect);
    }
}

// ---- MotionFollower ----

int MotionFollower::isCentreShip(const char* name, int)
{
    if (m_centreShip) return 2;
    if (name && sameNoCase(name, m_name)) return 1;
    return 0;
}

void MotionFollower::draw3d(int mode, const vector3&, const matrix3&)
{
    if (m_leader && m_leader->getMotionPath() && m_leader->getMotionPath()->getCurve3D()) {
        m_leader->getMotionPath()->getCurve3D()->draw(float(mode));
    }
}

// ---- Cameras ----

void MotionCameraBase::setFocalLength(float focal, float aperture, float third)
{
    m_focalLength = focal;
    m_aperture = aperture;
    m_thirdLens = third;
}

float MotionCameraBase::getVerticalFOV() const
{
    return fmATan((2.0f * m_aperture) / (2.0f * m_focalLength)) * 57.2957763671875f * 1.2375f;
}

void MotionCameraBase::setCameraDOFFade(float amount, float focusDistance, float duration)
{
    m_targetAmount = amount;
    m_targetFocus = focusDistance;
    m_focusObject = nullptr;
    m_focusJoint = nullptr;
    m_dofDuration = duration;
    m_dofElapsed = 0.0f;
    m_startAmount = m_amount;
    m_startFocus = m_focusDistance;
}

void MotionCameraBase::setCameraDOFFade(float amount, Ent* object, const char* jointName, float duration)
{
    m_targetAmount = amount;
    m_targetFocus = 0.0f;
    m_focusObject = object;
    m_dofDuration = duration;
    m_dofElapsed = 0.0f;
    m_focusJoint = nullptr;
    EntWithMesh* mesh = object ? object->getEntMeshPtr() : nullptr;
    if (mesh && jointName) {
        // The type's tree first; joints added beside it only when the tree has no such joint.
        HierarchyDynamic* hierarchy = mesh->getHierarchy();
        const HierarchyStatic* tree = hierarchy ? hierarchy->getSource() : nullptr;
        const HierarchyJoint* joint = tree ? tree->getJoint(jointName) : nullptr;
        if (joint) m_focusJoint = hierarchy->findStackByStatic(joint);
        if (!m_focusJoint) m_focusJoint = mesh->findExtraJointStack(jointName);
    }
    m_startAmount = m_amount;
    m_startFocus = m_focusDistance;
}

float MotionCameraBase::distanceToDOFTarget() const
{
    if (!m_focusObject) return 0.0f;
    const float cameraDistance = m_focusObject->getDistanceToCamera();
    const EntWithMesh* mesh = m_focusJoint ? m_focusObject->getEntMeshPtr() : nullptr;
    vector3 p;
    if (!mesh || !mesh->getInterpolatedJointPosition(m_focusJoint, p, false) || !g_pCameraCommand) {
        return cameraDistance;
    }
    matrix4 root;
    mesh->getRootTxfm(root);
    const Camera& camera = g_pCameraCommand->getCamera();
    const vector4 c = ((vector4(p.x, p.y, p.z, 1.0f) * root) * camera.getViewMatrix()) * camera.getProjectionMatrix();
    // Behind the eye the depth is no distance: the whole clip vector's length stands in for it.
    return c.z > 0.0f ? c.z : c.length();
}

void MotionCameraBase::DOFParametersUpdate(float dt)
{
    const float D = m_dofDuration;
    if (D > 0.0f) {
        const float e = std::min(m_dofElapsed + dt, D);
        m_dofElapsed = e;
        if (m_targetAmount < 1.0f) {
            m_amount = ((D - e) / D) * m_startAmount + (e / D) * m_targetAmount;
            m_focusDistance = (1.0f - e / D) * m_startFocus + (e / D) * m_targetFocus;
        }
        if (m_focusObject) m_focusDistance = (1.0f - e / D) * m_startFocus + (e / D) * distanceToDOFTarget();
        if (e >= D) m_dofDuration = 0.0f;
    } else if (m_focusObject) {
        m_focusDistance = distanceToDOFTarget();
    }
}

void MotionCamera::setEye(MotionFollowerBase* eye)
{
    if (!eye) return;
    m_eye = eye;
    eye->setType(EntType::Volume, "MotionCamera::eye", 0);
}

void MotionCamera::setTarget(MotionFollowerBase* target)
{
    if (!target) return;
    m_target = target;
    target->setType(EntType::Volume, "MotionCamera::target", 0);
}

void MotionCamera::renderTimeUpdate(float t, float dt, const vector3&, const matrix3&)
{
    if (m_focalCurve) m_focalLength = m_focalCurve->evaluate(t);
    DOFParametersUpdate(dt);
}

void MotionCamera::getEyeInterpolPosition(vector3& out)
{
    if (m_eye) out = m_eye->getEntInterpolPosition();
}

void MotionCamera::getEyePosition(vector3& out)
{
    if (m_eye) out = m_eye->getEntPosition();
}

namespace {
matrix3 lookFrame(const vector3& eye, const vector3& target)
{
    vector3 d = target - eye;
    if (d.lengthSquared() > 0.0f) {
        d.normalize();
    } else {
        d = vector3(0.0f, 0.0f, 1.0f);
    }
    matrix3 m;
    physCreateCoordSysFromHeading(m, d);
    return m;
}
}  // namespace

void MotionCamera::getEyeInterpolCoordSys(matrix3& out)
{
    if (!m_eye) return;
    if (!m_target) {
        out = m_eye->getEntInterpolCoordSys();
        return;
    }
    out = lookFrame(m_eye->getEntInterpolPosition(), m_target->getEntInterpolPosition());
}

void MotionCamera::getEyeCoordSys(matrix3& out)
{
    if (!m_eye) return;
    if (!m_target) {
        Ent* ent = m_eye->getEnt();
        if (ent) out = ent->getCoordSys();
        return;
    }
    out = lookFrame(m_eye->getEntPosition(), m_target->getEntPosition());
}

bool MotionCamera::getTargetInterpolPosition(vector3& out)
{
    if (!m_target) return false;
    out = m_target->getEntInterpolPosition();
    return true;
}
