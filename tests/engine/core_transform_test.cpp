// World and local transforms with the y-flip mirror, and reparenting.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "harness/harness.hpp"

namespace {
using engine::GameObject;
using engine::Rotation;
using engine::Vec3;

// Compares with a tolerance because rotations go through floating-point trigonometry, where a
// quarter turn need not give an exact 0.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    test::Harness h;
    engine::World& w = h.world();
};

TEST_F(TransformTest, ChildPositionFollowsParentRotationFlipAndScale) {
    struct Case {
        const char* what;
        Rotation parentRotation;
        Vec3 parentScale;
        Vec3 expected;  // world position of a child at local (1, 0, 1) under a parent at (10, 5, 2)
    };
    // The local offset is scaled, then rotated, then mirrored in x, and the parent's position is
    // added. For "mirrored and rotated 90", (1, 0) turns to (0, 1) and the mirror leaves it there,
    // giving y = 6; mirroring first would give (0, -1) and y = 4. Depth simply adds: 2 + 1 = 3.
    const Case cases[] = {
        {"plain", {0, false}, {1, 1, 1}, {11, 5, 3}},
        {"rotated 90", {90, false}, {1, 1, 1}, {10, 6, 3}},
        {"mirrored", {0, true}, {1, 1, 1}, {9, 5, 3}},
        {"mirrored and rotated 90", {90, true}, {1, 1, 1}, {10, 6, 3}},
        {"scaled", {0, false}, {2, 3, 1}, {12, 5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case adds another "P" and "C" to the same world. The duplicate names do no harm
        // because the test works through the pointers.
        GameObject* p = w.CreateObject("P");
        p->transform().SetLocalPosition({10, 5, 2});
        p->transform().SetLocalRotation(c.parentRotation);
        p->transform().SetLocalScale(c.parentScale);
        GameObject* ch = w.CreateObject("C", p);
        ch->transform().SetLocalPosition({1, 0, 1});
        ExpectNear(ch->transform().position(), c.expected);
        // A transform's own world position must map back to its local origin, which checks the
        // inverse against the forward path under every parent above.
        ExpectNear(ch->transform().InverseTransformPoint(ch->transform().position()), {0, 0, 0});
    }
}

TEST_F(TransformTest, WorldRotationComposesWithTheMirror) {
    struct Case {
        Rotation parent, local, world;
    };
    // The flips combine as an exclusive or, and the angles add, with the parent's angle negated
    // when the local rotation is mirrored. In the last row that gives -30 + 10 = -20, mirrored,
    // since only one of the two flips.
    const Case cases[] = {
        {{30, false}, {15, false}, {45, false}},
        {{0, true}, {20, false}, {20, true}},
        {{30, true}, {0, true}, {-30, false}},  // mirroring twice turns back; the parent's angle flips sign
        {{30, false}, {10, true}, {-20, true}},
    };
    for (const Case& c : cases) {
        GameObject* p = w.CreateObject("P");
        p->transform().SetLocalRotation(c.parent);
        GameObject* ch = w.CreateObject("C", p);
        ch->transform().SetLocalRotation(c.local);
        Rotation r = ch->transform().rotation();
        EXPECT_NEAR(r.z, c.world.z, 1e-3f) << c.parent.z << " " << c.local.z;
        EXPECT_EQ(r.flipY, c.world.flipY);
        // Setting the world rotation back gives the same local one.
        ch->transform().SetRotation(c.world);
        // Undoing the composition needs the same sign rule: from a world rotation of -20,
        // mirrored, under a parent at 30 it must find 10, mirrored.
        EXPECT_NEAR(ch->transform().localRotation().z, c.local.z, 1e-3f);
        EXPECT_EQ(ch->transform().localRotation().flipY, c.local.flipY);
    }
    // A half turn about y in either direction becomes the flip, while the z angle passes through
    // unchanged.
    EXPECT_EQ(Rotation::Euler(0, 180, 5), (Rotation{5, true}));
    EXPECT_EQ(Rotation::Euler(0, -180, 0), (Rotation{0, true}));
    EXPECT_EQ(Rotation::Euler(0, 0, 0), (Rotation{0, false}));
}

TEST_F(TransformTest, FacingFollowsTheMirror) {
    GameObject* go = w.CreateObject("Hero");
    EXPECT_NEAR(go->transform().right().x, 1, 1e-6f);
    // The object is a root, so setting its world rotation is enough to turn its right axis to -x.
    go->transform().SetRotation(Rotation::Euler(0, 180, 0));
    EXPECT_NEAR(go->transform().right().x, -1, 1e-6f);
}

TEST_F(TransformTest, SetParentKeepsWorldValuesOrLocalOnes) {
    GameObject* p = w.CreateObject("P");
    p->transform().SetLocalPosition({5, 5, 0});
    p->transform().SetLocalRotation({90, false});
    p->transform().SetLocalScale({2, 2, 1});
    GameObject* a = w.CreateObject("A");
    a->transform().SetLocalPosition({1, 2, 0});
    a->transform().SetLocalRotation({10, false});

    // By default the world pose is kept, so the local values have to be recomputed: under a parent
    // scaled by 2, a world scale of 1 needs a local scale of 0.5.
    a->transform().SetParent(&p->transform());
    ExpectNear(a->transform().position(), {1, 2, 0});
    EXPECT_NEAR(a->transform().rotation().z, 10, 1e-3f);
    ExpectNear(a->transform().lossyScale(), {1, 1, 1});
    EXPECT_EQ(p->transform().childCount(), 1);
    // A has left the scene's root list on being parented, so P is the only root.
    EXPECT_EQ(w.activeScene().rootObjects().size(), 1u);

    GameObject* b = w.CreateObject("B");
    b->transform().SetLocalPosition({1, 0, 0});
    b->transform().SetParent(&p->transform(), /*worldPositionStays=*/false);
    ExpectNear(b->transform().localPosition(), {1, 0, 0});
    // With the local values kept, (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and
    // moved by (5, 5), which gives (5, 7).
    ExpectNear(b->transform().position(), {5, 7, 0});

    // A null parent makes B a root again, and the default once more keeps its world position.
    b->transform().SetParent(nullptr);
    ExpectNear(b->transform().position(), {5, 7, 0});
    EXPECT_EQ(b->transform().parent(), nullptr);
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    engine::log::Capture logs;
    GameObject* a = w.CreateObject("A");
    GameObject* b = w.CreateObject("B", a);
    // The link would close a loop, and a walk up the parents would then never end. The refusal
    // must come before anything changes, so A stays a root and B keeps its parent.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
    EXPECT_TRUE(logs.Has(engine::LogLevel::Error, "own descendant"));
    // Being one's own parent is the shortest such loop and is refused as well.
    a->transform().SetParent(&a->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST_F(TransformTest, ParentingUnderAnInactiveParentSwitchesTheChildOff) {
    GameObject* p = w.CreateObject("P");
    p->SetActive(false);
    GameObject* c = w.CreateObject("C");
    // The child's own flag is left alone and only its effective state follows the parent, so
    // switching the parent on brings the child back without a call on the child.
    c->transform().SetParent(&p->transform());
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    p->SetActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
}

}  // namespace

namespace {

// Caches of world poses (the physics step's resting colliders) trust an unchanged world stamp, so every
// write that can move an object, on it or on any ancestor, must move it on, and reads must not.
TEST_F(TransformTest, EveryWriteOnTheChainMovesTheWorldStampOn) {
    GameObject* root = w.CreateObject("Root");
    GameObject* mid = w.CreateObject("Mid", root);
    GameObject* leaf = w.CreateObject("Leaf", mid);
    GameObject* other = w.CreateObject("Other");
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture and are handed the objects
        // instead.
        void (*write)(GameObject* root, GameObject* mid, GameObject* leaf, GameObject* other);
    };
    // The rows run in order on the same four objects and build on one another: "re-parented back"
    // needs the row before it to have put Mid under Other. Each write must also differ from the
    // value then held, because writing an equal value leaves the stamp alone. Keep both in mind
    // when adding or moving a row.
    const Case cases[] = {
        {"own local position", [](GameObject*, GameObject*, GameObject* l, GameObject*) { l->transform().SetLocalPosition({1, 0, 0}); }},
        {"own local rotation", [](GameObject*, GameObject*, GameObject* l, GameObject*) { l->transform().SetLocalRotation({30, false}); }},
        {"own local scale", [](GameObject*, GameObject*, GameObject* l, GameObject*) { l->transform().SetLocalScale({2, 2, 1}); }},
        {"own world position", [](GameObject*, GameObject*, GameObject* l, GameObject*) { l->transform().SetPosition({3, 4, 0}); }},
        {"own world rotation", [](GameObject*, GameObject*, GameObject* l, GameObject*) { l->transform().SetRotation({0, true}); }},
        {"translate", [](GameObject*, GameObject*, GameObject* l, GameObject*) { l->transform().Translate({0, 1, 0}); }},
        {"grandparent moves", [](GameObject* r, GameObject*, GameObject*, GameObject*) { r->transform().SetLocalPosition({5, 5, 0}); }},
        {"parent turns", [](GameObject*, GameObject* m, GameObject*, GameObject*) { m->transform().SetLocalRotation({90, false}); }},
        {"parent re-parented, locals kept", [](GameObject*, GameObject* m, GameObject*, GameObject* o) { m->transform().SetParent(&o->transform(), false); }},
        {"re-parented back, world kept", [](GameObject* r, GameObject* m, GameObject*, GameObject*) { m->transform().SetParent(&r->transform(), true); }},
        {"made a root", [](GameObject*, GameObject*, GameObject* l, GameObject*) { l->transform().SetParent(nullptr, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = leaf->transform().worldStamp();
        c.write(root, mid, leaf, other);
        // The stamp must grow, not merely differ. Re-parenting with the world pose kept counts
        // too, even though the leaf ends up where it was.
        EXPECT_GT(leaf->transform().worldStamp(), before);
    }
    // Reads, writes of the values already held and writes elsewhere leave it alone.
    const uint64_t settled = leaf->transform().worldStamp();
    leaf->transform().SetLocalPosition(leaf->transform().localPosition());
    leaf->transform().SetLocalRotation(leaf->transform().localRotation());
    leaf->transform().SetLocalScale(leaf->transform().localScale());
    // The leaf is a root since the last row, so its world position is its local one and comes back
    // without rounding. Under a turned or scaled parent the round trip could change the last bits
    // and count as a move.
    leaf->transform().SetPosition(leaf->transform().position());
    (void)leaf->transform().WorldMatrix();
    (void)leaf->transform().position();
    (void)leaf->transform().rotation();
    // Other is no ancestor of the leaf at this point, so moving it must not reach the leaf's
    // stamp.
    other->transform().SetLocalPosition({9, 9, 0});
    EXPECT_EQ(leaf->transform().worldStamp(), settled);
}

}  // namespace
