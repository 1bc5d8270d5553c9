/*
 * Turns each tween request into a TweenSpec and hands it to the current world's TweenSystem, which
 * keeps the record and steps it. A spec carries two plain function pointers, a getter that reads
 * the present value into floats and a setter that writes floats back, so the system needs no
 * knowledge of transforms, renderers or cameras. The accessors come first, then the helpers that
 * fill specs, then the public calls. No state is kept here; each public call looks the system up
 * again and copes with there being none.
 */
#include "engine/tween/tweens.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
namespace {

// The cast is unchecked, so these accessors suit only specs whose target is the game object, as
// TransformSpec sets it, and not the transform itself.
Transform& TransformOf(const TweenAccess& a) { return static_cast<GameObject*>(a.object)->transform(); }

// One of a transform's vectors (world position, local position, local scale), tweened whole or along
// one axis (param 0 = x, 1 = y).
template <Vec3 (Transform::*Read)() const, void (Transform::*Write)(Vec3)>
struct TransformVector {
    static void Get(const TweenAccess& a, float* o) { TweenValueTraits<Vec3>::Pack((TransformOf(a).*Read)(), o); }
    static void Set(const TweenAccess& a, const float* i) { (TransformOf(a).*Write)(TweenValueTraits<Vec3>::Unpack(i)); }
    static void GetAxis(const TweenAccess& a, float* o) {
        Vec3 p = (TransformOf(a).*Read)();
        // Any param other than 0 means y; z has no axis tween.
        o[0] = a.param == 0 ? p.x : p.y;
    }
    static void SetAxis(const TweenAccess& a, const float* i) {
        Transform& t = TransformOf(a);
        // The whole vector is read again at each step and one component replaced, so a MoveX and a
        // MoveY can run together on one transform and other code may still change the remaining
        // axes.
        Vec3 p = (t.*Read)();
        (a.param == 0 ? p.x : p.y) = i[0];
        (t.*Write)(p);
    }
};
using WorldPosition = TransformVector<&Transform::position, &Transform::SetPosition>;
using LocalPosition = TransformVector<&Transform::localPosition, &Transform::SetLocalPosition>;
using LocalScale = TransformVector<&Transform::localScale, &Transform::SetLocalScale>;

void GetAngle(const TweenAccess& a, float* o) { o[0] = TransformOf(a).localRotation().z; }
void SetAngle(const TweenAccess& a, const float* i) {
    Transform& t = TransformOf(a);
    // Only z is replaced; x and y keep whatever they hold at this step.
    Rotation r = t.localRotation();
    r.z = i[0];
    t.SetLocalRotation(r);
}

// An angle brought into (-180, 180].
float WrapAngle(float degrees) {
    // fmod keeps the sign of its input and stays within one turn, so a single correction is
    // enough: 710 gives 350, then -10. Exactly -180 becomes 180.
    float w = std::fmod(degrees, 360.f);
    if (w > 180.f) w -= 360.f;
    else if (w <= -180.f) w += 360.f;
    return w;
}
// Rotate's start: param 0 wraps the current angle; param 1 takes the turn of it nearest the target,
// which the tween system hands in as out[0].
void GetTurnAngle(const TweenAccess& a, float* o) {
    const float current = TransformOf(a).localRotation().z;
    if (a.param == 1) {
        // The target must be read before out[0] is overwritten with the start. With the angle at
        // 190 and a target of 170, the difference of 20 gives a start of 190 and a turn of 20
        // degrees; the wrapped start would be -170, a turn of 340.
        const float target = o[0];
        o[0] = target + WrapAngle(current - target);
    } else {
        o[0] = WrapAngle(current);
    }
}

// Here the target is the renderer component, unlike the transform accessors, whose target is the
// game object.
SpriteRenderer& RendererOf(const TweenAccess& a) { return *static_cast<SpriteRenderer*>(a.object); }
void GetColor(const TweenAccess& a, float* o) { TweenValueTraits<Color>::Pack(RendererOf(a).color, o); }
void SetColor(const TweenAccess& a, const float* i) { RendererOf(a).color = TweenValueTraits<Color>::Unpack(i); }
void GetAlpha(const TweenAccess& a, float* o) { o[0] = RendererOf(a).color.a; }
// Leaves red, green and blue alone, while SetColor writes all four; if both run on one renderer,
// the later write in a frame decides the alpha.
void SetAlpha(const TweenAccess& a, const float* i) { RendererOf(a).color.a = i[0]; }

// The camera travels as a bare context pointer that nothing here keeps alive, so it must outlive
// the tween.
Camera& CameraOf(const TweenAccess& a) { return *static_cast<Camera*>(a.context); }
void GetCameraSize(const TweenAccess& a, float* o) { o[0] = CameraOf(a).orthographicSize; }
void SetCameraSize(const TweenAccess& a, const float* i) { CameraOf(a).orthographicSize = i[0]; }
void GetCameraPosition(const TweenAccess& a, float* o) { TweenValueTraits<Vec3>::Pack(CameraOf(a).position, o); }
void SetCameraPosition(const TweenAccess& a, const float* i) { CameraOf(a).position = TweenValueTraits<Vec3>::Unpack(i); }

TweenSpec TransformSpec(Transform& t, TweenGetFn get, TweenSetFn set, int dims, int param, float duration) {
    TweenSpec s;
    s.target = s.owner = t.gameObject();
    // Only a hint of where the setter will write; the target stays the game object.
    s.writes = &t;
    s.access.param = param;
    s.get = get;
    s.set = set;
    s.dims = dims;
    s.duration = duration;
    return s;
}

TweenHandle FloatTween(Transform& t, TweenGetFn get, TweenSetFn set, int param, float to, float duration) {
    TweenSpec s = TransformSpec(t, get, set, 1, param, duration);
    s.end[0] = to;
    return Tweens::Create(s);
}

template <class Vector>
TweenHandle Vec3Tween(Transform& t, Vec3 to, float duration) {
    TweenSpec s = TransformSpec(t, Vector::Get, Vector::Set, 3, 0, duration);
    TweenValueTraits<Vec3>::Pack(to, s.end.data());
    return Tweens::Create(s);
}

template <class Vector>
TweenHandle AxisTween(Transform& t, int axis, float to, float duration) {
    return FloatTween(t, Vector::GetAxis, Vector::SetAxis, axis, to, duration);
}

}  // namespace

void Tweens::SetCapacity(size_t tweens, size_t sequences) {
    if (TweenSystem* s = TweenSystem::Get()) s->SetCapacity(tweens, sequences);
}

TweenHandle Tweens::Create(const TweenSpec& spec) {
    TweenSystem* s = TweenSystem::Get();
    if (!s) {
        log::Error("Tween not created: there is no world to run it.");
        return {};
    }
    return s->Create(spec);
}

TweenHandle Tweens::Refuse() {
    log::Warning("Tween not created: its target is missing.");
    return {};
}

// A null target comes back as null, since dynamic_cast accepts it; To relies on this, calling here
// before its own null check.
Object* Tweens::OwnerOf(Object* target) {
    if (auto* c = dynamic_cast<Component*>(target)) return c->gameObject();
    return target;
}

TweenHandle Tweens::Move(Transform& t, Vec3 to, float d) { return Vec3Tween<WorldPosition>(t, to, d); }
TweenHandle Tweens::MoveX(Transform& t, float x, float d) { return AxisTween<WorldPosition>(t, 0, x, d); }
TweenHandle Tweens::MoveY(Transform& t, float y, float d) { return AxisTween<WorldPosition>(t, 1, y, d); }
TweenHandle Tweens::LocalMove(Transform& t, Vec3 to, float d) { return Vec3Tween<LocalPosition>(t, to, d); }
TweenHandle Tweens::LocalMoveX(Transform& t, float x, float d) { return AxisTween<LocalPosition>(t, 0, x, d); }
TweenHandle Tweens::LocalMoveY(Transform& t, float y, float d) { return AxisTween<LocalPosition>(t, 1, y, d); }
TweenHandle Tweens::Scale(Transform& t, Vec3 to, float d) { return Vec3Tween<LocalScale>(t, to, d); }
TweenHandle Tweens::Scale(Transform& t, float u, float d) { return Vec3Tween<LocalScale>(t, {u, u, u}, d); }
TweenHandle Tweens::Rotate(Transform& t, float z, float d, RotateMode mode) {
    // The end angle is stored as given, never wrapped. From 0 to 350, Wrapped turns 350 degrees
    // forward, while Shortest starts at 360 and turns 10 back.
    return FloatTween(t, GetTurnAngle, SetAngle, mode == RotateMode::Shortest ? 1 : 0, z, d);
}
TweenHandle Tweens::RotateBy(Transform& t, float delta, float d) {
    // Uses the unwrapped getter, and end holds a delta instead of a final angle, so 360 is a full
    // turn and not a return to the same value.
    TweenSpec s = TransformSpec(t, GetAngle, SetAngle, 1, 0, d);
    s.end[0] = delta;
    s.relative = true;
    return Create(s);
}

TweenHandle Tweens::Color(SpriteRenderer& r, engine::Color to, float d) {
    TweenSpec s;
    // Destroying the renderer alone ends the tween, while the owner lets a kill by game object
    // find it too.
    s.target = &r;
    s.owner = r.gameObject();
    s.get = GetColor;
    s.set = SetColor;
    s.dims = 4;
    TweenValueTraits<engine::Color>::Pack(to, s.end.data());
    s.duration = d;
    return Create(s);
}

TweenHandle Tweens::Fade(SpriteRenderer& r, float alpha, float d) {
    TweenSpec s;
    s.target = &r;
    s.owner = r.gameObject();
    s.get = GetAlpha;
    s.set = SetAlpha;
    s.end[0] = alpha;
    s.duration = d;
    return Create(s);
}

TweenHandle Tweens::CameraSize(Camera& c, float size, float d, Object* link) {
    TweenSpec s;
    // With a null link the tween has no target, so no object's destruction ends it and a kill by
    // target has nothing to match.
    s.target = s.owner = link;
    s.access.context = &c;
    s.get = GetCameraSize;
    s.set = SetCameraSize;
    s.end[0] = size;
    s.duration = d;
    return Create(s);
}

TweenHandle Tweens::CameraMove(Camera& c, Vec3 to, float d, Object* link) {
    TweenSpec s;
    s.target = s.owner = link;
    s.access.context = &c;
    s.get = GetCameraPosition;
    s.set = SetCameraPosition;
    s.dims = 3;
    // All three components are tweened, so to.z must hold the camera's wanted depth even for a
    // move in the plane.
    TweenValueTraits<Vec3>::Pack(to, s.end.data());
    s.duration = d;
    return Create(s);
}

SequenceHandle Tweens::NewSequence() {
    TweenSystem* s = TweenSystem::Get();
    if (!s) {
        log::Error("Sequence not created: there is no world to run it.");
        return {};
    }
    return s->CreateSequence();
}

int Tweens::Kill(const Object* target, bool complete) {
    TweenSystem* s = TweenSystem::Get();
    return s ? s->Kill(target, complete) : 0;
}

void Tweens::KillAll(bool complete) {
    if (TweenSystem* s = TweenSystem::Get()) s->KillAll(complete);
}

}  // namespace engine
