#pragma once
#include <utility>

// Sets a process-wide switch or value for the rest of a test and puts the old value back when
// the test ends, whether it passes, fails or throws.
template <class T>
class ScopedOverride {
public:
    ScopedOverride(T& target, T value) : _target(target), _saved(target) { _target = std::move(value); }
    ~ScopedOverride() { _target = std::move(_saved); }
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

private:
    T& _target;
    T _saved;
};
