#pragma once
// The tween API that game code calls:
//   Tweens::Move(transform, {2, 0, 0}, 0.1f).SetEase(Ease::OutQuad).OnComplete([=] { ... });
//   Tweens::RotateBy(transform, 360.f, 2.f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
//   auto seq = Tweens::NewSequence().Append(Tweens::Scale(t, 1.5f, 0.1f)).Append(Tweens::Scale(t, 1.f, 0.1f));
// Every tween takes its start value at its first update (after any delay), runs on scaled time unless
// SetUpdate(true) asks for unscaled time, eases with kDefaultEase unless told otherwise, and ends
// silently (no callback) when its target object is destroyed.
//
// Any float, Vec2, Vec3 or Color field of an object can be tweened through To with two captureless
// accessors; modules add their own helpers that way (a label's alpha, a UI element's anchored position):
//   Tweens::To(image, [](Image& i) { return i.color.a; }, [](Image& i, float a) { i.color.a = a; }, 0.f, 0.3f);
#include <type_traits>

#include "engine/core/math.hpp"
#include "engine/tween/tween_handle.hpp"
#include "engine/tween/tween_system.hpp"

namespace engine {

class Transform;
class SpriteRenderer;
class Camera;

// How each tweenable value type packs into the record's four floats.
template <class T>
struct TweenValueTraits;
template <>
struct TweenValueTraits<float> {
    static constexpr int dims = 1;
    static void Pack(float v, float* o) { o[0] = v; }
    static float Unpack(const float* i) { return i[0]; }
};
template <>
struct TweenValueTraits<Vec2> {
    static constexpr int dims = 2;
    static void Pack(Vec2 v, float* o) { o[0] = v.x; o[1] = v.y; }
    static Vec2 Unpack(const float* i) { return {i[0], i[1]}; }
};
template <>
struct TweenValueTraits<Vec3> {
    static constexpr int dims = 3;
    static void Pack(Vec3 v, float* o) { o[0] = v.x; o[1] = v.y; o[2] = v.z; }
    static Vec3 Unpack(const float* i) { return {i[0], i[1], i[2]}; }
};
template <>
struct TweenValueTraits<Color> {
    static constexpr int dims = 4;
    static void Pack(Color v, float* o) { o[0] = v.r; o[1] = v.g; o[2] = v.b; o[3] = v.a; }
    static Color Unpack(const float* i) { return {i[0], i[1], i[2], i[3]}; }
};

enum class RotateMode { Wrapped, Shortest };

class Tweens {
public:
    // Room for this many simultaneous tweens and sequences before the pools grow.
    static void SetCapacity(size_t tweens, size_t sequences);

    // Transform tweens; their target is the transform's game object.
    static TweenHandle Move(Transform& t, Vec3 to, float duration);  // world position
    static TweenHandle MoveX(Transform& t, float x, float duration);
    static TweenHandle MoveY(Transform& t, float y, float duration);
    static TweenHandle LocalMove(Transform& t, Vec3 to, float duration);
    static TweenHandle LocalMoveX(Transform& t, float x, float duration);
    static TweenHandle LocalMoveY(Transform& t, float y, float duration);
    static TweenHandle Scale(Transform& t, Vec3 to, float duration);  // local scale
    static TweenHandle Scale(Transform& t, float uniform, float duration);
    // To a local z angle, starting from the current angle wrapped into (-180, 180] (a transform that has
    // turned 710 degrees starts at -10, not 710). Shortest starts from the current angle's turn nearest
    // the target instead, so the turn is never more than half a circle either way.
    static TweenHandle Rotate(Transform& t, float zDegrees, float duration, RotateMode mode = RotateMode::Wrapped);
    static TweenHandle RotateBy(Transform& t, float deltaDegrees, float duration);  // relative to the start

    // Sprite colour and alpha; the target is the renderer.
    static TweenHandle Color(SpriteRenderer& r, engine::Color to, float duration);
    static TweenHandle Fade(SpriteRenderer& r, float alpha, float duration);

    // The camera belongs to the render system, not to an object: pass the object whose life the tween
    // should share (its destruction ends the tween), or null to let it run out.
    static TweenHandle CameraSize(Camera& c, float orthographicSize, float duration, Object* link = nullptr);
    static TweenHandle CameraMove(Camera& c, Vec3 to, float duration, Object* link = nullptr);

    // Any value of an object through a captureless getter and setter.
    template <class Obj, class Get, class Set, class T>
        requires std::is_convertible_v<Get, T (*)(Obj&)> && std::is_convertible_v<Set, void (*)(Obj&, T)>
    static TweenHandle To(Obj* target, Get get, Set set, T to, float duration) {
        using G = T (*)(Obj&);
        using S = void (*)(Obj&, T);
        using Tr = TweenValueTraits<T>;
        TweenSpec spec;
        spec.target = target;
        spec.owner = OwnerOf(target);
        spec.access.userGet = reinterpret_cast<void (*)()>(static_cast<G>(get));
        spec.access.userSet = reinterpret_cast<void (*)()>(static_cast<S>(set));
        spec.get = [](const TweenAccess& a, float* out) {
            Tr::Pack(reinterpret_cast<G>(a.userGet)(*static_cast<Obj*>(a.object)), out);
        };
        spec.set = [](const TweenAccess& a, const float* in) {
            reinterpret_cast<S>(a.userSet)(*static_cast<Obj*>(a.object), Tr::Unpack(in));
        };
        spec.dims = Tr::dims;
        Tr::Pack(to, spec.end.data());
        spec.duration = duration;
        if (!target) return Refuse();
        return Create(spec);
    }

    static SequenceHandle NewSequence();

    // Kills every tween and sequence whose target is the object or one of its components.
    static int Kill(const Object* target, bool complete = false);
    static void KillAll(bool complete = false);

    static TweenHandle Create(const TweenSpec& spec);

private:
    static Object* OwnerOf(Object* target);
    static TweenHandle Refuse();
};

}  // namespace engine
