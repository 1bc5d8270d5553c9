#include "game/popups/floating_text_spacing.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/text_layout.hpp"
#include "game/popups/element_interaction_pop_up.hpp"

namespace game {
namespace {
// Glyph boxes relative to the font size: Latin letters and digits about 0.6 of it wide, CJK a whole one;
// the inked height a little under the size. A small gap keeps stacked texts' outlines apart.
constexpr float kLatinAdvance = 0.6f;
constexpr float kCjkAdvance = 1.f;
constexpr float kInkHeight = 0.9f;
constexpr float kGap = 0.04f;
// A text moved above another clears it by this much more, so rounding never leaves the two touching.
constexpr float kClear = 1e-3f;
}  // namespace

bool FloatingTextSpacing::Box::Overlaps(const Box& o) const {
    return std::fabs(x - o.x) < halfWidth + o.halfWidth && std::fabs(y - o.y) < halfHeight + o.halfHeight;
}

FloatingTextSpacing::Box FloatingTextSpacing::Estimate(const engine::Label& label, engine::Vec3 centre,
                                                       float worldUnitsPerCanvasUnit, float scale) {
    const float em = label.fontSize() * worldUnitsPerCanvasUnit * scale;
    float width = 0;
    const std::string& s = label.text();
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        width += em * (engine::IsCjkCodePoint(cp) ? kCjkAdvance : kLatinAdvance);
        i += n;
    }
    const float ring = label.outlineWidth * worldUnitsPerCanvasUnit * scale;
    return {centre.x, centre.y, width * 0.5f + ring + kGap, em * kInkHeight * 0.5f + ring + kGap};
}

FloatingTextSpacing::Spans::Spans() {
    // Room for every entry a frame can hold (kMaxHeldTexts of earlier frames, kMaxFrameTexts of this
    // one), so a fight never grows a column.
    for (auto* column : {&x_, &halfWidth_, &top_}) column->reserve(kMaxHeldTexts + kMaxFrameTexts + 1);
    owner_.reserve(kMaxHeldTexts + kMaxFrameTexts + 1);
}

void FloatingTextSpacing::Spans::Add(const Entry& e) {
    x_.push_back(e.box.x);
    halfWidth_.push_back(e.box.halfWidth);
    top_.push_back(e.box.y + e.box.halfHeight);
    owner_.push_back(e.owner);
}

void FloatingTextSpacing::Spans::Set(size_t k, const Entry& e) {
    x_[k] = e.box.x;
    halfWidth_[k] = e.box.halfWidth;
    top_[k] = e.box.y + e.box.halfHeight;
    owner_[k] = e.owner;
}

void FloatingTextSpacing::Spans::RemoveAt(size_t k) {
    const auto at = static_cast<std::ptrdiff_t>(k);
    for (auto* column : {&x_, &halfWidth_, &top_}) column->erase(column->begin() + at);
    owner_.erase(owner_.begin() + at);
}

void FloatingTextSpacing::Spans::Clear() {
    for (auto* column : {&x_, &halfWidth_, &top_}) column->clear();
    owner_.clear();
}

size_t FloatingTextSpacing::Spans::Find(const void* owner) const {
    return static_cast<size_t>(std::find(owner_.begin(), owner_.end(), owner) - owner_.begin());
}

void FloatingTextSpacing::Spans::InTheWay(const Box& box, float bottom, std::vector<uint32_t>& out) const {
    out.clear();
    const size_t n = size();
    // Four at a time in the target's vector registers (the compiler's generic vectors: SSE, NEON, or
    // plain code where there are none); then the few left one by one.
    using Lanes = float __attribute__((vector_size(16)));
    using Mask = int32_t __attribute__((vector_size(16)));
    const Lanes bx = {box.x, box.x, box.x, box.x}, bw = {box.halfWidth, box.halfWidth, box.halfWidth, box.halfWidth};
    const Lanes low = {bottom, bottom, bottom, bottom};
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        Lanes x, w, top;
        std::memcpy(&x, x_.data() + k, sizeof x);
        std::memcpy(&w, halfWidth_.data() + k, sizeof w);
        std::memcpy(&top, top_.data() + k, sizeof top);
        const Lanes d = bx - x, reach = bw + w;
        const Mask hit = (top > low) & (d < reach) & (d > -reach);
        if (hit[0] | hit[1] | hit[2] | hit[3])
            for (int j = 0; j < 4; ++j)
                if (hit[j]) out.push_back(static_cast<uint32_t>(k) + static_cast<uint32_t>(j));
    }
    for (; k < n; ++k)
        if (top_[k] > bottom && std::fabs(box.x - x_[k]) < box.halfWidth + halfWidth_[k])
            out.push_back(static_cast<uint32_t>(k));
}

std::vector<FloatingTextSpacing::Entry>& FloatingTextSpacing::Entries() {
    // Each world has its own spacing, so only the frame is asked.
    std::vector<Entry>& entries = entries_;
    const uint64_t now = engine::Time::frameCount();
    if (frame_ != now) {
        // A new frame: the texts gone back to their pools or past their hold leave; the labels of earlier
        // frames take the air from where they are now to where their rise ends.
        const float time = engine::Time::time();
        std::erase_if(entries, [time](const Entry& e) {
            const engine::GameObject* go = e.object.Get();
            return !go || !go->activeInHierarchy() || time - e.bornAt > kHoldSeconds || time < e.bornAt;
        });
        // A crowd that sets off more texts than the air can keep apart keeps the newest ones' places: the
        // oldest are the faintest, and every text placed walks the kept ones.
        if (entries.size() > kMaxHeldTexts) {
            // Entries join in the order they are born, so this is sorted already but for a clock set back.
            const auto byBirth = [](const Entry& a, const Entry& b) { return a.bornAt < b.bornAt; };
            if (!std::is_sorted(entries.begin(), entries.end(), byBirth))
                std::sort(entries.begin(), entries.end(), byBirth);  // in place: no allocation
            entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(kMaxHeldTexts));
        }
        for (Entry& e : entries)
            if (const ElementInteractionPopUp* label = e.label.Get()) {
                const float y = label->transform().position().y;
                const float top = std::max(y, label->RiseEnd());
                e.box.y = (y + top) * 0.5f;
                e.box.halfHeight = e.textHalfHeight + (top - y) * 0.5f;
            }
        spans_.Clear();
        for (const Entry& e : entries) spans_.Add(e);
        frame_ = now;
        placedThisFrame_ = 0;
    }
    return entries;
}

void FloatingTextSpacing::Add(const Entry& e) {
    entries_.push_back(e);
    spans_.Add(e);
}

void FloatingTextSpacing::RemoveAt(size_t k) {
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(k));
    spans_.RemoveAt(k);
}

void FloatingTextSpacing::Clear() {
    Entries().clear();
    spans_.Clear();
}

void FloatingTextSpacing::Forget(const void* owner) {
    Entries();
    if (const size_t k = spans_.Find(owner); k < spans_.size()) RemoveAt(k);
}

template <class Blocks>
float FloatingTextSpacing::Lowest(Box box, Blocks&& blocks) {
    // The box only moves up, so only the texts it meets across and that reach above its bottom are in
    // its way: one pass picks them out (half a second of a crowded fight holds hundreds of texts, a
    // column a handful). Taken from the lowest bottom edge up, each one the box meets lifts it above
    // that one's top; the first that starts above the box ends the climb, as do all after it.
    inTheWay_.clear();
    const std::vector<Entry>& entries = Entries();
    spans_.InTheWay(box, box.y - box.halfHeight, found_);
    for (const uint32_t k : found_)
        if (blocks(entries[k])) inTheWay_.push_back(entries[k].box);
    std::sort(inTheWay_.begin(), inTheWay_.end(),
              [](const Box& a, const Box& b) { return a.y - a.halfHeight < b.y - b.halfHeight; });
    for (const Box& b : inTheWay_) {
        if (b.y - b.halfHeight >= box.y + box.halfHeight) break;
        if (b.y + b.halfHeight > box.y - box.halfHeight) box.y = b.y + b.halfHeight + box.halfHeight + kClear;
    }
    return box.y;
}

float FloatingTextSpacing::PlaceNumber(engine::GameObject* owner, Box box) {
    std::vector<Entry>& entries = Entries();  // first: a new frame starts the count afresh
    if (++placedThisFrame_ > kMaxFrameTexts) {
        Forget(owner);
        return box.y;
    }
    const uint64_t frame = engine::Time::frameCount();
    // Numbers clear the numbers and the labels of earlier frames; this frame's labels make way. Over
    // a pile of earlier numbers it climbs kMaxClimbRows rows at most. A text set twice takes one place:
    // its earlier entry blocks nothing and leaves in the last pass below, which walks every entry anyway.
    const float spot = box.y;
    box.y = Lowest(box, [frame, owner](const Entry& e) { return e.owner != owner && (e.frame != frame || !e.isLabel); });
    if (box.y - spot > kMaxClimbRows * 2.f * box.halfHeight + kClear) {
        box.y = spot;
        box.y = Lowest(box, [frame, owner](const Entry& e) {
            return e.owner != owner && (e.frame == frame ? !e.isLabel : e.isLabel);
        });
    }
    // This frame's labels that the number covers each go up once, from just above it to the lowest place
    // where they cover nothing; a lifted label is above the number, so the list is walked once.
    const size_t earlier = spans_.Find(owner);
    spans_.InTheWay(box, box.y - box.halfHeight, labelsFound_);
    for (const uint32_t k : labelsFound_) {
        Entry& e = entries[k];
        if (e.owner == owner || e.frame != frame || !e.isLabel || !e.box.Overlaps(box)) continue;
        Box lifted = e.box;
        lifted.y = box.y + box.halfHeight + lifted.halfHeight + kClear;
        // The number is not in the list yet: it is the lift's floor.
        lifted.y = Lowest(lifted, [&e, owner](const Entry& other) { return &other != &e && other.owner != owner; });
        if (ElementInteractionPopUp* label = e.label.Get()) label->Lift(lifted.y - e.box.y);
        e.box = lifted;
        spans_.Set(k, e);
    }
    if (earlier < entries.size()) RemoveAt(earlier);
    Add({owner, owner, nullptr, false, box, frame, engine::Time::time(), box.halfHeight});
    return box.y;
}

float FloatingTextSpacing::PlaceLabel(ElementInteractionPopUp* label, Box box) {
    Forget(label);
    if (++placedThisFrame_ > kMaxFrameTexts) return box.y;
    box.y = Lowest(box, [](const Entry&) { return true; });
    Add({label, label->gameObject(), label, true, box, engine::Time::frameCount(), engine::Time::time(), box.halfHeight});
    return box.y;
}

}  // namespace game
