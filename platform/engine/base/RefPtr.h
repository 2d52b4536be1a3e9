// A smart pointer that holds one reference to an engine object.
#pragma once

#include <utility>

namespace engine {

template <typename T> class RefPtr {
public:
    RefPtr() = default;
    // Adds a reference and takes none over: a new object, whose count starts at 1, stands at 2
    // afterwards, so its creator still has to release or autorelease its own.
    RefPtr(T* object) : object_(object) { retainObject(); }
    RefPtr(const RefPtr& other) : object_(other.object_) { retainObject(); }
    // The reference moves along with the pointer, so the count does not change and other is left
    // null.
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { releaseObject(); }

    RefPtr& operator=(const RefPtr& other) {
        if (this != &other) {
            reset(other.object_);
        }
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            releaseObject();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }

    void reset(T* object = nullptr) {
        if (object == object_) {
            return;
        }
        // The new object is stored and retained before the old one is released, since that release
        // may run a destructor that drops another reference to the new object or looks at this
        // pointer.
        T* old = object_;
        object_ = object;
        retainObject();
        if (old) {
            old->release();
        }
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const T* object) const { return object_ == object; }

private:
    void retainObject() {
        if (object_) {
            object_->retain();
        }
    }
    void releaseObject() {
        if (object_) {
            object_->release();
        }
    }

    T* object_ = nullptr;
};

} // namespace engine
