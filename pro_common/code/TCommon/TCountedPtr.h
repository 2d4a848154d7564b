// The engine's shared owning pointer and its array form. Every copy shares an owning flag and
// a count on the heap; the last release runs the deleter of the held type, once.
#pragma once

#include <cstddef>
#include <type_traits>

namespace counted_detail {

// COM-style objects (anything with Release) are released, everything else deleted.
template <class T>
concept Releasable = requires(T* p) { p->Release(); };

template <class T>
void DeleteObject(T* object) {
    // Deleting a type only declared here would free its memory without running its
    // destructor: whoever releases the last copy must see the whole class.
    static_assert(requires { sizeof(T); }, "a counted pointer is released where its type is incomplete");
    if constexpr (Releasable<T>) {
        object->Release();
    } else {
        delete object;
    }
}

}  // namespace counted_detail

template <class T>
class TCountedPtr {
public:
    TCountedPtr(T* object = nullptr) : owns_(new bool(object != nullptr)), count_(new int(1)), object_(object) {}

    TCountedPtr(const TCountedPtr& other) : owns_(other.owns_), count_(other.count_), object_(other.object_) { ++*count_; }

    // A pointer to a derived object shares the cells of its source.
    template <class U>
        requires std::is_convertible_v<U*, T*>
    TCountedPtr(const TCountedPtr<U>& other) : owns_(other.owns_), count_(other.count_), object_(other.object_) {
        ++*count_;
    }

    ~TCountedPtr() { Release(); }

    TCountedPtr& operator=(const TCountedPtr& other) {
        Assign(other);
        return *this;
    }

    template <class U>
        requires std::is_convertible_v<U*, T*>
    TCountedPtr& operator=(const TCountedPtr<U>& other) {
        Assign(other);
        return *this;
    }

    // Destroys the object now, whatever the count; the later releases only free the cells.
    void Destroy() {
        if (*owns_ && object_) {
            counted_detail::DeleteObject(object_);
            object_ = nullptr;
            *owns_ = false;
        }
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    int UseCount() const { return *count_; }
    bool Owns() const { return *owns_; }

private:
    template <class U>
    friend class TCountedPtr;

    template <class U>
    void Assign(const TCountedPtr<U>& other) {
        // Equal objects skip the assignment even when the cells differ.
        if (static_cast<const void*>(this) == static_cast<const void*>(&other) || object_ == other.object_) return;
        Release();
        owns_ = other.owns_;
        count_ = other.count_;
        object_ = other.object_;
        ++*count_;
    }

    void Release() {
        if (!count_) return;
        if (--*count_ != 0) return;
        if (*owns_ && object_) {
            counted_detail::DeleteObject(object_);
            object_ = nullptr;
        }
        delete count_;
        delete owns_;
        count_ = nullptr;
        owns_ = nullptr;
    }

    bool* owns_;
    int* count_;
    T* object_;
};

template <class E>
class TCountedArray {
public:
    explicit TCountedArray(std::size_t n = 0)
        : owns_(new bool(n != 0)), count_(new int(1)), array_(n ? new E[n]() : nullptr) {}

    TCountedArray(const TCountedArray& other) : owns_(other.owns_), count_(other.count_), array_(other.array_) {
        ++*count_;
    }

    ~TCountedArray() { Release(); }

    TCountedArray& operator=(const TCountedArray& other) {
        if (this == &other || array_ == other.array_) return *this;
        Release();
        owns_ = other.owns_;
        count_ = other.count_;
        array_ = other.array_;
        ++*count_;
        return *this;
    }

    void Destroy() {
        if (*owns_ && array_) {
            delete[] array_;
            array_ = nullptr;
            *owns_ = false;
        }
    }

    E& operator[](std::size_t i) const { return array_[i]; }
    E* Get() const { return array_; }
    int UseCount() const { return *count_; }
    bool Owns() const { return *owns_; }

private:
    void Release() {
        static_assert(requires { sizeof(E); }, "a counted array is released where its type is incomplete");
        if (!count_) return;
        if (--*count_ != 0) return;
        if (*owns_ && array_) {
            delete[] array_;
            array_ = nullptr;
        }
        delete count_;
        delete owns_;
        count_ = nullptr;
        owns_ = nullptr;
    }

    bool* owns_;
    int* count_;
    E* array_;
};
