#pragma once
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace engine {

class GameObject;

// The ordered children of an object (or the scene's roots): a vector that keeps free room at its
// front, so taking out an object near the front moves the few before it rather than the hundreds
// after it. A pool hands out its idle children from the front and takes them back at the end.
// Iterators are plain pointers, valid until the next change. Main thread only.
class ChildList {
public:
    using value_type = GameObject*;
    using iterator = GameObject**;
    using const_iterator = GameObject* const*;

    ChildList() = default;
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    // Reads cost what a vector's do: the first listed is kept as a pointer.
    iterator begin() { return _first; }
    iterator end() { return _items.data() + _items.size(); }
    const_iterator begin() const { return _first; }
    const_iterator end() const { return _items.data() + _items.size(); }
    size_t size() const { return static_cast<size_t>(end() - begin()); }
    bool empty() const { return begin() == end(); }
    GameObject* operator[](size_t index) const { return _first[index]; }
    GameObject* at(size_t index) const {
        if (index >= size()) throw std::out_of_range("ChildList::at");
        return _first[index];
    }
    GameObject* back() const { return _items.back(); }
    std::vector<GameObject*> ToVector() const { return {begin(), end()}; }

    void push_back(GameObject* object) {
        // The front room is given back once it is as large as what is listed, before the vector
        // would have to grow anyway.
        if (_front > 0 && _items.size() == _items.capacity() && _front >= size()) Compact();
        _items.push_back(object);
        Settle();
    }
    // Takes out one; the shorter side of the list moves.
    void erase(iterator at) {
        const size_t index = static_cast<size_t>(at - begin());
        if (index < size() / 2) {
            std::move_backward(begin(), at, at + 1);
            *_first = nullptr;
            ++_front;
            ++_first;
        } else {
            std::move(at + 1, end(), at);
            _items.pop_back();
        }
        if (empty()) clear();
    }
    void erase(iterator first, iterator last) {
        const std::ptrdiff_t at = first - _items.data();
        _items.erase(_items.begin() + at, _items.begin() + (last - _items.data()));
        if (empty()) clear();
        Settle();
    }
    void insert(iterator at, GameObject* object) {
        if (at == begin() && _front > 0) {
            --_front;
            *--_first = object;
            return;
        }
        _items.insert(_items.begin() + (at - _items.data()), object);
        Settle();
    }
    void clear() {
        _items.clear();
        _front = 0;
        Settle();
    }

private:
    void Compact() {
        _items.erase(_items.begin(), _items.begin() + static_cast<std::ptrdiff_t>(_front));
        _front = 0;
        Settle();
    }
    void Settle() { _first = _items.data() + _front; }

    std::vector<GameObject*> _items;  // [0, _front) is free room
    size_t _front = 0;
    GameObject** _first = nullptr;  // _items.data() + _front
};

}  // namespace engine
