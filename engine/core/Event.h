#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A typed multicast event. Subscribe returns a Connection that unsubscribes when it dies, so a
// destroyed listener never fires. Handlers may subscribe or unsubscribe while the event fires:
// a handler added during Invoke first fires on the next Invoke; one removed does not fire again.
template <typename... Args>
class Event {
    struct Slot {
        uint64_t id;
        std::function<void(Args...)> fn;
        bool alive;
    };
    // Shared with connections (weakly) so either side may die first.
    struct State {
        std::vector<Slot> slots;
        uint64_t nextId = 1;
        int invoking = 0;
        void Remove(uint64_t id) {
            for (auto& s : slots) {
                if (s.id == id) s.alive = false;
            }
            if (invoking == 0) Compact();
        }
        void Compact() {
            std::erase_if(slots, [](const Slot& s) { return !s.alive; });
        }
    };

public:
    class Connection {
    public:
        Connection() = default;
        Connection(std::weak_ptr<State> state, uint64_t id) : _state(std::move(state)), _id(id) {}
        Connection(Connection&& other) noexcept : _state(std::move(other._state)), _id(other._id) { other._id = 0; }
        Connection& operator=(Connection&& other) noexcept {
            if (this != &other) {
                Disconnect();
                _state = std::move(other._state);
                _id = other._id;
                other._id = 0;
            }
            return *this;
        }
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        ~Connection() { Disconnect(); }

        void Disconnect() {
            if (auto s = _state.lock(); s && _id != 0) s->Remove(_id);
            _state.reset();
            _id = 0;
        }
        bool IsConnected() const { return _id != 0 && !_state.expired(); }

    private:
        std::weak_ptr<State> _state;
        uint64_t _id = 0;
    };

    Event() : _state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Connection Subscribe(std::function<void(Args...)> fn) {
        uint64_t id = _state->nextId++;
        _state->slots.push_back(Slot{id, std::move(fn), true});
        return Connection(_state, id);
    }

    // Fire-and-forget subscription that lives as long as the event (use for owned children).
    void SubscribeForever(std::function<void(Args...)> fn) {
        _state->slots.push_back(Slot{_state->nextId++, std::move(fn), true});
    }

    // A handler that throws ends this Invoke; the exception reaches the caller and the event
    // stays usable (the invoking count is restored on the way out).
    void Invoke(Args... args) const {
        auto state = _state;  // keeps the slots alive if the owner dies inside a handler
        struct InvokingScope {
            State& state;
            explicit InvokingScope(State& s) : state(s) { state.invoking++; }
            ~InvokingScope() {
                if (--state.invoking == 0) state.Compact();
            }
        } scope(*state);
        const size_t count = state->slots.size();
        for (size_t i = 0; i < count; ++i) {
            if (!state->slots[i].alive) continue;
            auto fn = state->slots[i].fn;  // copy: the vector may grow during the call
            fn(args...);
        }
    }

    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& s : _state->slots) n += s.alive ? 1 : 0;
        return n;
    }

    void Clear() {
        for (auto& s : _state->slots) s.alive = false;
        if (_state->invoking == 0) _state->Compact();
    }

private:
    std::shared_ptr<State> _state;
};

}  // namespace engine
