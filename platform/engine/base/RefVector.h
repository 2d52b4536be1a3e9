// A retaining list of engine objects: one reference per entry, so an object listed twice is held
// twice and released once per removal. forEach() walks a retained snapshot, so entries may be
// added or removed (and objects destroyed elsewhere) by the callback without harm.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

template <typename T> class RefVector {
public:
    RefVector() = default;
    RefVector(const RefVector& other) : items_(other.items_) { retainAll(); }
    RefVector& operator=(const RefVector& other) {
        if (this != &other) {
            RefVector copy(other);
            std::swap(items_, copy.items_);
        }
        return *this;
    }
    RefVector(RefVector&& other) noexcept : items_(std::move(other.items_)) {
        other.items_.clear();
    }
    ~RefVector() { clear(); }

    void pushBack(T* object) {
        object->retain();
        items_.push_back(object);
    }
    void insert(size_t index, T* object) {
        object->retain();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), object);
    }
    // Removes the first entry holding the object; returns whether one was found.
    bool eraseObject(T* object) {
        auto it = std::find(items_.begin(), items_.end(), object);
        if (it == items_.end()) {
            return false;
        }
        items_.erase(it);
        object->release();
        return true;
    }
    void erase(size_t index) {
        T* object = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        object->release();
    }
    // Reorders the entries in place (no copy, no allocation); references are unchanged. less
    // must order every pair of distinct entries, as std::sort does not keep ties in place.
    template <typename Less> void sort(Less less) { std::sort(items_.begin(), items_.end(), less); }
    void clear() {
        std::vector<T*> old;
        old.swap(items_);
        for (T* object : old) {
            object->release();
        }
    }

    // Calls fn for every entry present when the walk began, each held alive for its call.
    void forEach(const std::function<void(T*)>& fn) const {
        RefVector snapshot(*this);
        for (T* object : snapshot.items_) {
            fn(object);
        }
    }

    T* at(size_t index) const { return items_.at(index); }
    T* front() const { return items_.front(); }
    T* back() const { return items_.back(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    bool contains(const T* object) const {
        return std::find(items_.begin(), items_.end(), object) != items_.end();
    }
    size_t count(const T* object) const {
        return static_cast<size_t>(std::count(items_.begin(), items_.end(), object));
    }
    // Plain iteration; do not change the list inside such a loop (use forEach for that).
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    void retainAll() {
        for (T* object : items_) {
            object->retain();
        }
    }

    std::vector<T*> items_;
};

} // namespace engine
