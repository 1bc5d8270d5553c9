/*
 * Builds matrices from local poses and derives world values by walking up the parent chain on each
 * call, without caching. Setters of world values convert the request into the parent's space and
 * hand it to the local setters, which stamp the change. A position's depth is only added along the
 * chain, never scaled or rotated.
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

Rotation Rotation::Euler(float, float y, float z) {
    // Turns are reduced to one circle and the sign is dropped, so 180, -180 and 540 all mirror,
    // while 0, 360 and exactly 90 do not.
    float yy = std::fmod(std::fabs(y), 360.f);
    return {z, std::fabs(yy - 180.f) < 90.f};
}

Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.tz = tz + o.tz;
    return r;
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    Affine r;
    // A scale of 0 on x or y leaves nothing to divide by; the result then undoes the translation
    // alone.
    if (std::fabs(det) < 1e-12f) {
        r.tx = -tx; r.ty = -ty; r.tz = -tz;
        return r;
    }
    float inv = 1.f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Needs the inverted a to d set above. With scale 2 and tx 6, r.a is 0.5 and r.tx is -3, so 10
    // maps back to 2.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.tz = -tz;
    return r;
}

Affine Transform::LocalMatrix() const {
    // Most objects never turn; their matrix needs no trigonometry (cos 0 and sin 0 are exact anyway).
    float cs = 1.f, sn = 0.f;
    if (localRotation_.z != 0.f) {
        float rad = localRotation_.z * mathf::kDeg2Rad;
        cs = std::cos(rad), sn = std::sin(rad);
    }
    // The mirror negates x alone, so fx enters a and c but not b and d.
    float fx = localRotation_.flipY ? -1.f : 1.f;
    Affine m;
    // Ry(flip) * Rz * S
    m.a = fx * cs * localScale_.x;
    m.b = sn * localScale_.x;
    m.c = fx * -sn * localScale_.y;
    m.d = cs * localScale_.y;
    m.tx = localPosition_.x;
    m.ty = localPosition_.y;
    m.tz = localPosition_.z;
    return m;
}

Affine Transform::WorldMatrix() const {
    Affine m = LocalMatrix();
    // Each ancestor multiplies from the left, so the child's own matrix applies to a point first.
    for (GameObject* p = parent_; p; p = p->transform().parent_) m = p->transform().LocalMatrix() * m;
    return m;
}

uint64_t Transform::worldStamp() const {
    uint64_t stamp = stamp_;
    for (GameObject* p = parent_; p; p = p->transform().parent_) stamp = std::max(stamp, p->transform().stamp_);
    return stamp;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->transform().WorldMatrix().Apply(localPosition_);
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->transform().WorldMatrix().Inverse().Apply(p) : p);
}

namespace {
Rotation RotationOf(const Affine& m) {
    // A mirror makes the determinant negative; so does a negative scale on just one axis, which
    // therefore also reads as a flip.
    bool flip = (m.a * m.d - m.b * m.c) < 0;
    // Undo the mirror (negate the x column's x part) and read the angle of the x axis.
    float ax = flip ? -m.a : m.a;
    float angle = std::atan2(m.b, ax) * mathf::kRad2Deg;
    return {angle, flip};
}
}  // namespace

Rotation Transform::rotation() const { return RotationOf(WorldMatrix()); }

void Transform::SetRotation(Rotation r) {
    if (!parent_) {
        SetLocalRotation(r);
        return;
    }
    // Mirrored rotations compose as (f1, a1) * (f2, a2) = (f1 ^ f2, (f2 ? -a1 : a1) + a2).
    Rotation p = parent_->transform().rotation();
    // Solves that formula for the local pair. With a mirrored parent at 30 and a wanted unmirrored
    // 10, flip is true and the local angle is 10 + 30 = 40.
    bool flip = p.flipY != r.flipY;
    SetLocalRotation({r.z - (flip ? -p.z : p.z), flip});
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Scales multiply axis by axis with rotations left out.
    for (GameObject* p = parent_; p; p = p->transform().parent_) {
        Vec3 ps = p->transform().localScale_;
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

Vec2 Transform::right() const {
    Affine m = WorldMatrix();
    return Vec2{m.a, m.b}.Normalized();
}

Transform* Transform::parent() const { return parent_ ? &parent_->transform() : nullptr; }

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return &children_[static_cast<size_t>(i)]->transform();
}

Transform* Transform::Find(const std::string& childName) const {
    for (GameObject* c : children_)
        if (c->name() == childName) return &c->transform();
    return nullptr;
}

// Searches the parent's list in order; an object without a parent reports 0.
int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->transform().children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i] == owner_) return static_cast<int>(i);
    return 0;
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& sib = parent_->transform().children_;
    // Erasing before appending keeps the owner listed exactly once.
    std::erase(sib, owner_);
    sib.push_back(owner_);
    owner_->world_.MarkHierarchyChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_->SetParentObject(parent ? parent->gameObject() : nullptr, worldPositionStays);
}

}  // namespace engine
