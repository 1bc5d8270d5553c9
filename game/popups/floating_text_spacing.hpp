#pragma once
// Floating combat texts share the air over the fight: a new text that would cover one already there moves
// up above it, so a burst of hits on one enemy reads as a column, not a blot. A damage number keeps the
// lowest free place from the hit's own spot; a reaction label always stands above the numbers at its
// place, even one that is born after it in the same frame (the reaction is worked out before the hit's
// damage), so a label never covers its damage number. Texts of earlier frames still showing (for
// kHoldSeconds) are kept clear of too, a label along its whole rise; they never move for a newcomer. A
// number that would climb more than kMaxClimbRows rows over earlier numbers takes its place among those
// (they are fading by then), never over a label.
//
// One spacing per world, kept by its game data (Data().Keep<FloatingTextSpacing>()); the pop-ups take it
// when they are created.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {
class GameObject;
class Label;
}

namespace game {

class ElementInteractionPopUp;

class FloatingTextSpacing {
public:
    // A text's glyphs, world units: centre and half sizes.
    struct Box {
        float x = 0, y = 0, halfWidth = 0, halfHeight = 0;
        bool Overlaps(const Box& o) const;
    };

    // The box a label's text takes at a world point, at `scale` times its drawn size (the pop's peak).
    static Box Estimate(const engine::Label& label, engine::Vec3 centre, float worldUnitsPerCanvasUnit, float scale);

    // How long a text's place is kept from later ones (the shows last 0.6 s; the last of it is faint).
    static constexpr float kHoldSeconds = 0.5f;
    static constexpr int kMaxClimbRows = 2;
    // The most texts of earlier frames whose places are kept (the newest), so a frame's placing stays
    // bounded however many texts a crowd sets off.
    static constexpr size_t kMaxHeldTexts = 160;
    // The most texts spaced within one frame; later ones in it show at their own spot. A burst that
    // sets off more (a chain of reactions through a packed crowd) is a blur either way, and each text
    // spaced walks all the others.
    static constexpr size_t kMaxFrameTexts = 256;

    // Places a damage number (the object `owner` shows it); returns the centre height it takes. Reaction
    // labels of this frame that it would cover are lifted above it. Past kMaxFrameTexts in a frame, the
    // hit's own spot.
    float PlaceNumber(engine::GameObject* owner, Box box);
    // Places a reaction label; returns the centre height it takes.
    float PlaceLabel(ElementInteractionPopUp* label, Box box);

    // Forgets this frame's texts (a new world, a test).
    void Clear();

private:
    struct Entry {
        const void* owner = nullptr;
        engine::Ref<engine::GameObject> object;      // gone or switched off (back in its pool): forgotten
        engine::Ref<ElementInteractionPopUp> label;  // null for a number
        bool isLabel = false;  // the kind, read without resolving the handle (gone texts leave each frame)
        Box box;
        uint64_t frame = 0;
        float bornAt = 0;
        float textHalfHeight = 0;  // the text's own; a label's box grows over its rise
    };
    // Where each entry stands across, how high it reaches and whose it is, kept beside it (same index)
    // a column apiece: a search over hundreds of texts tests four at a time and reads the entries it
    // finds. Only a label's top moves (its rise, a lift).
    class Spans {
    public:
        Spans();
        size_t size() const { return x_.size(); }
        void Add(const Entry& e);
        void Set(size_t k, const Entry& e);
        void RemoveAt(size_t k);
        void Clear();
        // The entry of `owner`, or size() when it has none.
        size_t Find(const void* owner) const;
        // Fills `out` with the entries that reach above `bottom` and meet the box across, in order.
        void InTheWay(const Box& box, float bottom, std::vector<uint32_t>& out) const;

    private:
        std::vector<float> x_, halfWidth_, top_;
        std::vector<const void*> owner_;
    };
    std::vector<Entry>& Entries();
    void Add(const Entry& e);
    void RemoveAt(size_t k);
    void Forget(const void* owner);
    // The lowest height from box.y up at which the box covers none of the entries that `blocks` says
    // it must clear.
    template <class Blocks>
    float Lowest(Box box, Blocks&& blocks);

    std::vector<Entry> entries_ = [] {
        std::vector<Entry> e;
        e.reserve(256);  // the texts of a crowded half second, so a fight never grows it
        return e;
    }();
    Spans spans_;
    std::vector<Box> inTheWay_ = [] {
        std::vector<Box> b;
        b.reserve(256);  // the texts across one place's column; Lowest's scratch, kept between calls
        return b;
    }();
    // The scratch of the searches: entry indices (Lowest's and the label lifts' own, since a lift
    // searches while its caller walks).
    std::vector<uint32_t> found_ = Room(), labelsFound_ = Room();
    static std::vector<uint32_t> Room() {
        std::vector<uint32_t> v;
        v.reserve(512);  // every entry a frame can hold
        return v;
    }
    uint64_t frame_ = ~uint64_t{0};  // the frame the entries were last brought up to
    size_t placedThisFrame_ = 0;
};

}  // namespace game
