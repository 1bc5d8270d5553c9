/*
 * Gives weak handles their slot table and redirects handles copied with a template. Constructing
 * an Object claims a slot, marking it dead hides it from handles while its memory remains, and its
 * destructor frees the slot. Copied handles register with the thread's innermost CloneContext for
 * Fixup.
 */
#include "engine/core/object.hpp"

namespace engine {

constinit Registry Registry::instance_;

ObjectId Registry::Add(Object* o) {
    uint32_t index;
    if (slots_.empty()) slots_.push_back({});  // slot 0
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.object = o;
    s.dead = false;
    ++live_;
    // If slot 5 is freed at generation 1, its next occupant gets {5, 2}, so an old {5, 1} no
    // longer resolves.
    return {index, s.generation};
}

void Registry::MarkDead(ObjectId id) {
    if (id.index == 0 || id.index >= slots_.size()) return;
    Slot& s = slots_[id.index];
    if (s.generation != id.generation || s.dead) return;
    s.dead = true;
    if (deathListener_) deathListener_(id);
}

void Registry::Remove(ObjectId id) {
    if (id.index == 0 || id.index >= slots_.size()) return;
    Slot& s = slots_[id.index];
    if (s.generation != id.generation) return;
    const bool told = s.dead;  // marked destroyed earlier
    s.object = nullptr;
    s.dead = true;
    ++s.generation;  // every handle to the old occupant now reads as none
    free_.push_back(id.index);
    --live_;
    if (!told && deathListener_) deathListener_(id);
}

Object::Object() : id_(Registry::Get().Add(this)) {}
Object::Object(const Object&) : id_(Registry::Get().Add(this)) {}
Object::~Object() { Registry::Get().Remove(id_); }

namespace {
thread_local CloneContext* g_clone = nullptr;
}

CloneContext* CloneContext::Active() { return g_clone; }
CloneContext::CloneContext() : previous_(g_clone) { g_clone = this; }
// Contexts nest, so they must end in reverse order of creation.
CloneContext::~CloneContext() { g_clone = previous_; }

void CloneContext::Fixup() {
    // Only handles that still point at a live object of the copied tree are redirected.
    g_clone = previous_;
    for (RefBase* r : refs_) {
        Object* target = r->RawObject();
        if (!target) continue;
        auto it = map_.find(target);
        // A target outside the copied tree is not in the map, so its handle keeps pointing at the
        // original.
        if (it != map_.end()) r->Retarget(it->second);
    }
    refs_.clear();
    g_clone = this;
}

}  // namespace engine
