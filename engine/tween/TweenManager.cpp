/*
 * Keeps tween states in numbered slots and steps them from a system hooked into the frame loop.
 * Add assigns a slot and lists the tween as top-level and, if it has a target key, under that key.
 * Step moves the listed tweens, then Compact drops adopted and killed ones from the list and frees
 * the killed. Freeing raises the slot's generation, which is how old handles stop matching.
 * Callbacks may add or kill tweens mid-step, so nothing leaves the top-level list while the busy
 * count is above zero.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <unordered_map>

#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/SequenceCore.h"

namespace engine {
namespace {

// The generation counts the slot's successive tweens and outlives each of them. It starts at 1 and
// skips 0, the value a default handle carries.
struct SlotEntry {
    std::unique_ptr<TweenCore> core;
    uint32_t generation = 1;
};

struct State {
    std::vector<SlotEntry> slots = std::vector<SlotEntry>(1);  // slot 0 is never used
    std::vector<uint32_t> freeSlots;
    std::vector<TweenCore*> topLevel;
    // targetKey -> its tweens by serial, so finding one target's tweens never walks them all
    // (a board that fades hundreds of tiles asks once per tile).
    std::unordered_map<const Object*, std::vector<TweenCore*>> byTarget;
    uint64_t nextSerial = 1;
    uint64_t stepsBegun = 0;
    // A count and not a flag, since scopes nest: Step holds one while GotoTime opens another.
    int busy = 0;
    int holding = 0;  // HoldNewTweens alive
    Event<>::Connection frameHook;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

TweenManager::BusyScope::BusyScope() { ++S().busy; }
TweenManager::BusyScope::~BusyScope() { --S().busy; }
TweenManager::HoldNewTweens::HoldNewTweens() { ++S().holding; }
TweenManager::HoldNewTweens::~HoldNewTweens() { --S().holding; }

void TweenManager::EnsureRegistered() {
    State& s = S();
    if (s.frameHook.IsConnected()) return;
    s.frameHook = FrameLoop::AddSystem(FramePhase::Tweens, [] { Step(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
}

Tween TweenManager::Add(std::unique_ptr<TweenCore> core) {
    EnsureRegistered();
    State& s = S();
    uint32_t slot;
    if (!s.freeSlots.empty()) {
        slot = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(s.slots.size());
        s.slots.emplace_back();
    }
    SlotEntry& entry = s.slots[slot];
    core->slot = slot;
    core->generation = entry.generation;
    core->serial = s.nextSerial++;
    // With 7 steps begun, heldStep is 8: step 8 passes the tween over and step 9 moves it. Tweens
    // added without a hold keep 0, which matches no step because the count is raised before it is
    // compared.
    if (s.holding > 0) core->heldStep = s.stepsBegun + 1;
    s.topLevel.push_back(core.get());
    Index(*core);
    entry.core = std::move(core);
    return Tween(slot, entry.generation);
}

Sequence TweenManager::AddSequence() {
    Tween t = Add(std::make_unique<SequenceCore>());
    return Sequence(t._slot, t._generation);
}

TweenCore* TweenManager::Find(uint32_t slot, uint32_t generation) {
    State& s = S();
    if (slot == 0 || slot >= s.slots.size()) return nullptr;
    SlotEntry& entry = s.slots[slot];
    if (entry.generation != generation) return nullptr;
    return entry.core.get();
}

void TweenManager::Index(TweenCore& core) {
    if (core.targetKey == nullptr) return;
    std::vector<TweenCore*>& list = S().byTarget[core.targetKey];
    // A fresh tween has the highest serial and lands at the end, but Retarget can bring in an
    // older one: serial 5 joining 3 and 9 goes between them.
    auto at = std::upper_bound(list.begin(), list.end(), core.serial,
                               [](uint64_t serial, const TweenCore* other) { return serial < other->serial; });
    list.insert(at, &core);
}

void TweenManager::Unindex(TweenCore& core) {
    if (core.targetKey == nullptr) return;
    State& s = S();
    auto it = s.byTarget.find(core.targetKey);
    if (it == s.byTarget.end()) return;
    std::erase(it->second, &core);
    if (it->second.empty()) s.byTarget.erase(it);
}

void TweenManager::Retarget(TweenCore& core, const Object* target) {
    if (core.targetKey == target) return;
    // Unindex finds the list by the old key, so it must run before the key changes.
    Unindex(core);
    core.targetKey = target;
    Index(core);
}

// The result refers to the live list, so a caller that runs callbacks must copy what it needs
// first.
const std::vector<TweenCore*>& TweenManager::Of(const Object* target) {
    static const std::vector<TweenCore*> none;
    State& s = S();
    auto it = s.byTarget.find(target);
    return it == s.byTarget.end() ? none : it->second;
}

// Only the parent is set here; Compact takes the child off the top-level list later, and Step
// skips it until then.
void TweenManager::Adopt(TweenCore& child, TweenCore& sequence) { child.parent = &sequence; }

void TweenManager::Step(float scaledDelta, float unscaledDelta) {
    State& s = S();
    ++s.stepsBegun;
    {
        BusyScope busy;
        // Tweens made during the step wait for the next one.
        size_t count = s.topLevel.size();
        // Goes by index, as a callback that adds a tween can reallocate the vector.
        for (size_t i = 0; i < count; ++i) {
            TweenCore* core = s.topLevel[i];
            if (!core->active || core->IsNested()) continue;
            // Tested ahead of playing, so that a paused tween also ends with its target.
            if (core->AnyTargetDead()) {
                // Its callbacks would reach into what was destroyed: end it without them.
                core->MarkKilled(true);
                continue;
            }
            if (!core->playing || core->heldStep == s.stepsBegun) continue;
            float dt = core->ignoreTimeScale ? unscaledDelta : scaledDelta;
            core->GotoTime(core->time + static_cast<double>(dt));
        }
    }
    Compact();
}

void TweenManager::Compact() {
    State& s = S();
    if (s.busy > 0) return;
    std::vector<TweenCore*> dead;
    std::erase_if(s.topLevel, [&](TweenCore* core) {
        // Nested tweens leave the list without being freed; Free reaches them through their
        // sequence's entries.
        if (core->IsNested()) return true;
        if (!core->active) {
            dead.push_back(core);
            return true;
        }
        return false;
    });
    for (TweenCore* core : dead) Free(*core);
}

void TweenManager::Free(TweenCore& core) {
    if (auto* seq = dynamic_cast<SequenceCore*>(&core)) {
        for (auto& e : seq->entries) {
            if (e.tween != nullptr) Free(*e.tween);
        }
    }
    Unindex(core);
    State& s = S();
    uint32_t slot = core.slot;
    SlotEntry& entry = s.slots[slot];
    ++entry.generation;
    if (entry.generation == 0) entry.generation = 1;
    s.freeSlots.push_back(slot);
    entry.core.reset();  // last: `core` dies here
}

void TweenManager::Clear() {
    State& s = S();
    for (TweenCore* core : s.topLevel) core->MarkKilled(true);
    if (s.busy > 0) return;  // freed by the step that is running
    // Walks the slots and not the top-level list, since nested tweens may have left that list
    // already.
    for (size_t i = 1; i < s.slots.size(); ++i) {
        SlotEntry& entry = s.slots[i];
        if (entry.core) {
            entry.core.reset();
            ++entry.generation;
            if (entry.generation == 0) entry.generation = 1;
            s.freeSlots.push_back(static_cast<uint32_t>(i));
        }
    }
    s.topLevel.clear();
    s.byTarget.clear();
}

int TweenManager::ActiveCount() {
    int n = 0;
    for (TweenCore* core : S().topLevel) {
        if (core->active && !core->IsNested() && !core->AnyTargetDead()) ++n;
    }
    return n;
}

uint64_t TweenManager::StepsBegun() { return S().stepsBegun; }

const std::vector<TweenCore*>& TweenManager::TopLevel() { return S().topLevel; }

}  // namespace engine
