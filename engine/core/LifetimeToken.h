#pragma once
#include <memory>
#include <utility>

namespace engine {

// "Is the owner of this callback still there?" answered one way. An owner keeps a token; a
// callback wrapped by Guard (or a Watch taken from it) does nothing once the token is destroyed
// or renewed, so a late tween, routine or service callback never reaches a reset owner. Main
// thread only.
class LifetimeToken {
public:
    // A read-only view of one lifetime of the token.
    class Watch {
    public:
        Watch() = default;
        bool IsAlive() const { return !_alive.expired(); }

    private:
        friend class LifetimeToken;
        explicit Watch(std::weak_ptr<const char> alive) : _alive(std::move(alive)) {}
        std::weak_ptr<const char> _alive;
    };

    LifetimeToken() : _alive(std::make_shared<const char>('\0')) {}
    LifetimeToken(const LifetimeToken&) = delete;
    LifetimeToken& operator=(const LifetimeToken&) = delete;

    Watch GetWatch() const { return Watch(_alive); }
    // Ends the current lifetime: every earlier watch and guarded callback goes quiet.
    void Renew() { _alive = std::make_shared<const char>('\0'); }

    // fn wrapped so it runs only while this lifetime lasts; its result is dropped.
    template <class Fn>
    auto Guard(Fn fn) const {
        return [watch = GetWatch(), fn = std::move(fn)](auto&&... args) mutable {
            if (watch.IsAlive()) fn(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<const char> _alive;
};

}  // namespace engine
