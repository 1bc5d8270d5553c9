#pragma once
// The 2D physics module over Box2D 2.4.1 (zero gravity, no sleeping so no contact goes unseen, discrete
// collision detection).
//
// Each fixed step: transforms that game code wrote are pushed into the bodies, move-position requests are
// turned into one-step velocities, Box2D steps, dynamic and kinematic bodies write their poses back into
// their objects, and a second overlap pass covers the pairs Box2D never pairs (no dynamic body on either
// side: kinematic-kinematic, kinematic-static). DispatchTriggers then delivers the enters and exits that
// changed since the last dispatch. Switching a touching collider off (or destroying it) ends its pairs at
// once, with exits delivered synchronously while the collider's memory is still valid.
//
// Colliders without a Rigidbody2D share a few static bodies, their shapes built in world space: Box2D walks
// every body every step, and an unmoved static collider then costs it nothing. Such triggers (pickups lying
// on the ground by the thousand) sit on disabled bodies, out of Box2D's broad phase, which would otherwise
// offer every enemy walking over them as a pair for the layer filter to refuse; the overlap pass pairs them
// instead. That pass keeps one tree per layer and looks only into the trees of layers the mover collides with.
//
// A crowd layer (SetCrowdLayer) keeps its solid circles on dynamic bodies apart by the engine's own
// separation rather than by Box2D contacts between them: before each step their predicted places (and
// those of the other solid circles they collide with, the character's shoved by its mass, kinematic
// ones unmoved) are pushed apart over a few relaxation passes and the push is added to the velocities
// for that step alone. Box2D's contact solver costs per contact, and a crowd pressed round one point packs ever
// tighter as it grows, so each body gains contacts; the separation costs per overlapping neighbour and
// holds the spacing. Everything else such a body meets (the character, walls, kinematic bodies,
// triggers) is still Box2D's.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/module.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/crowd_pairs.hpp"
#include "engine/physics/rigidbody2d.hpp"

class b2World;
class b2DynamicTree;
class b2Fixture;
class b2Body;
struct b2AABB;

namespace engine {

class GameObject;
class World;

class PhysicsWorld : public EngineModule {
public:
    static constexpr int kLayerCount = 32;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The module of the current World, or null.
    static PhysicsWorld* Find();

    void PhysicsStep(float dt) override;
    void DispatchTriggers() override;

    // The authored collision matrix (symmetric; every pair collides by default).
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;

    // Enabled colliders of active objects (sensors included) that overlap the circle, ordered by when each
    // collider first joined the physics world. `out` is cleared first and reused by the caller.
    size_t OverlapCircle(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider2D*>& out);
    size_t OverlapCircle(Vec2 center, float radius, std::vector<Collider2D*>& out);

    // Pushes transforms written since the last step into the bodies (the step does this itself).
    void SyncTransforms();

    int velocityIterations = 8;
    int positionIterations = 3;

    // The layer whose solid circles on dynamic bodies part by the crowd separation (-1: none), and its
    // relaxation passes a step.
    void SetCrowdLayer(int layer);
    int crowdLayer() const { return crowdLayer_; }
    int crowdIterations = 4;

    b2World& box2d() { return *world_; }
    size_t bodyCount() const { return bodies_.size(); }
    size_t touchingPairCount() const;

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    struct Callbacks;

    static constexpr uint32_t kNoPair = UINT32_MAX;
    struct Pair {
        Collider2D* a = nullptr;  // the one that joined first
        Collider2D* b = nullptr;
        uint32_t generation = 0;
        int boxTouches = 0;       // touching Box2D contacts between their fixtures
        bool treeTouch = false;   // touching in the non-dynamic pass
        bool offlineTouch = false;  // touching in the pass of dynamic colliders and offline triggers
        uint32_t treeSlot = 0, offlineSlot = 0;  // where it stands in treePairs_ / offlinePairs_ while touching
        bool reported = false;    // an enter was delivered and no exit yet
        bool dirty = false;
        bool live = false;
        // Each side's list of pairs (side 0 is a's, 1 is b's), threaded through the records so a
        // collider meets any crowd without room of its own; a free record's next[0] is the next free one.
        uint32_t next[2] = {kNoPair, kNoPair}, prev[2] = {kNoPair, kNoPair};
        bool linked[2] = {false, false};
    };

    struct PairRef {
        uint32_t id;
        uint32_t generation;
    };

    // Components call these.
    void AttachCollider(Collider2D* c);
    void DetachCollider(Collider2D* c, bool notify);
    void RefreshShape(Collider2D* c, bool recreate);
    void EnsureBody(Rigidbody2D* rb);
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void BodyTypeChanged(Rigidbody2D* rb, RigidbodyType2D previous);
    void ApplyMass(Rigidbody2D* rb);
    void RequestMove(Rigidbody2D* rb);
    void TeleportBody(Rigidbody2D* rb, Vec2 p);

    // Shapes and bodies.
    Rigidbody2D* BodyFor(const Collider2D* c, const Rigidbody2D* excluded) const;
    bool BuildParts(Collider2D* c, bool allowInPlace);
    void DestroyParts(Collider2D* c);
    void Rehome(Collider2D* c, Rigidbody2D* rb);
    void RehomeSubtree(GameObject* go, Rigidbody2D* rb);
    bool IsNonDynamic(const Collider2D* c) const;
    void AddTreeProxies(Collider2D* c);
    static b2AABB PartBox(const Collider2D* c, const b2Fixture* f);
    void CountProxy(int layer, bool offline, int delta);
    void RemoveTreeProxies(Collider2D* c);
    void MarkMoved(Collider2D* c);
    void PushBody(Rigidbody2D* rb);
    void PushStatic(Collider2D* c);
    void CheckChildShapes(Rigidbody2D* rb);
    int AcquireHost(bool offline);
    void ReleaseHost(int index);
    void SyncHostedParts(Collider2D* c);
    void CheckShape(Collider2D* c, const Affine& world, const Affine& frameInverse);
    void WriteBack(Rigidbody2D* rb);
    void OnLayerChanged(GameObject& go);

    // Pairs and triggers.
    bool LayersCollide(int a, int b) const { return (matrix_[a & 31] >> (b & 31)) & 1u; }
    bool PairAllowed(const Collider2D* a, const Collider2D* b) const;
    int FindPair(const Collider2D* a, const Collider2D* b) const;
    uint32_t GetOrCreatePair(Collider2D* a, Collider2D* b);
    uint32_t CreatePair(Collider2D* a, Collider2D* b);  // a pair FindPair did not find
    void RemovePair(uint32_t id);
    // A collider's list of pairs: the side it takes in pair `id`, the pair after `id` in its list, and
    // putting a pair in or taking it out of the list of side `side`.
    static int SideOf(const Pair& p, const Collider2D* c) { return p.a == c ? 0 : 1; }
    static bool Joins(const Pair& p, const Collider2D* a, const Collider2D* b) {
        return (p.a == a && p.b == b) || (p.a == b && p.b == a);
    }
    uint32_t NextPair(uint32_t id, const Collider2D* c) const { return pairs_[id].next[SideOf(pairs_[id], c)]; }
    void LinkPair(uint32_t id, int side);
    void UnlinkPair(uint32_t id, int side);
    // The touching lists of the two trigger passes: a pair knows its slot, so leaving is a swap with
    // the last (their order is free: the dispatch sorts what changed).
    struct TouchList {
        bool Pair::*flag;
        uint32_t Pair::*slot;
        std::vector<uint32_t> PhysicsWorld::*ids;
    };
    static const TouchList kTreeTouches, kOfflineTouches;
    void AddTouch(uint32_t id, TouchList list);
    void DropTouch(uint32_t id, TouchList list);
    void MarkDirty(uint32_t id);
    void BoxContact(b2Fixture* fa, b2Fixture* fb, bool begin);
    struct TreeQuery;
    struct TriggerQuery;
    // A trigger search: one collider (the searcher) meets candidates from a tree or Box2D's boxes. When
    // the first candidate overlaps, a searcher with more than kWalkedPairs pairs marks its partners, so
    // each candidate finds its pair at once; one with fewer walks the shorter list for each.
    void BeginSearch(const Collider2D* searcher);
    int SearchedPair(const Collider2D* found);
    void Claim(Collider2D* c, const b2Fixture* f, Collider2D* d, const b2Fixture* g, TouchList list);
    void QueryTrees(Collider2D* c, uint32_t layers, bool dynamicMover);
    // An offline trigger's search of Box2D's boxes costs about this many movers' searches of the triggers'
    // trees (it meets every piece near it, of every layer).
    static constexpr size_t kTriggerSearchCost = 4;
    void MoveTreeProxies();
    void OfflinePass();
    void TreePass();
    bool PartsOverlap(const Collider2D* a, const Collider2D* b) const;
    bool IsCrowdFixture(const b2Fixture* f) const;
    void SeparateCrowd(float dt);
    void ReleaseCrowd();
    void Deliver(Collider2D* self, Collider2D* other, bool enter);
    void DeliverToObject(GameObject* go, Collider2D* other, bool enter);

    std::unique_ptr<Callbacks> callbacks_;
    std::unique_ptr<b2World> world_;
    // Shared static bodies for colliders without a Rigidbody2D, each holding at most kHostCapacity colliders
    // (Box2D unlinks a fixture by walking its body's list, so one body for all would make that slow).
    static constexpr int kHostCapacity = 64;
    struct StaticHost {
        b2Body* body = nullptr;
        int colliders = 0;
        bool open = false;     // listed in openHosts_
        bool offline = false;  // a disabled body: its triggers are paired by the overlap pass alone
    };
    std::vector<StaticHost> hosts_;
    std::vector<int> openHosts_[2];  // solid, offline
    b2Body* newPairsBody_ = nullptr;
    // Fixtures of kinematic and static bodies, one tree per layer; the offline triggers have trees of their
    // own, the only ones a dynamic mover looks into.
    std::unique_ptr<b2DynamicTree> trees_[kLayerCount];
    std::unique_ptr<b2DynamicTree> offlineTrees_[kLayerCount];
    b2DynamicTree& TreeOf(const Collider2D* c, int layer) { return c->rt_.offline ? *offlineTrees_[layer] : *trees_[layer]; }
    int treeProxies_[kLayerCount] = {};
    int offlineProxies_[kLayerCount] = {};
    uint32_t treeLayers_ = 0, offlineLayers_ = 0;  // layers with proxies, with offline ones
    Subscription<GameObject&> layerHook_;
    uint32_t matrix_[kLayerCount];
    float lastDt_ = 0.02f;

    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> statics_;
    std::vector<Rigidbody2D*> moves_;
    std::vector<Collider2D*> moved_;
    std::vector<Pair> pairs_;
    uint32_t freePair_ = kNoPair;  // the first free record in pairs_
    std::vector<uint32_t> treePairs_, offlinePairs_;
    std::vector<PairRef> dirty_, dispatching_, scratchPairs_;
    std::vector<ColliderShape> shapes_;
    std::vector<Collider2D*> queryHits_;
    // The crowd separation's working lists, kept between steps so a step allocates nothing.
    struct CrowdMember {
        Rigidbody2D* rb;
        Vec2 start, at;  // predicted centre before and after the separation
        Vec2 push;       // velocity added for this step
        float radius, inverseMass;
        bool member;  // moved by the separation: a dynamic body's circle (a kinematic one stands)
        bool crowd;   // on the crowd layer; the others are what the crowd collides with
    };
    int crowdLayer_ = -1;
    std::vector<CrowdMember> crowd_;
    CrowdPairs crowdSearch_;
    std::vector<CrowdPairs::Pair> crowdPairs_;
    uint32_t nextSerial_ = 0;
    uint32_t queryStamp_ = 0;
    static constexpr uint32_t kWalkedPairs = 8;
    enum class SearchLookup : uint8_t { Undecided, Walk, Marks };
    const Collider2D* searcher_ = nullptr;  // of the search in progress
    uint32_t search_ = 0;                   // its number
    SearchLookup searchLookup_ = SearchLookup::Undecided;
};

}  // namespace engine
