#pragma once
#include <memory>
#include <string>

namespace hunt {

class Object;

// Shared liveness cell of one object: it outlives the object and reads null once the object is gone.
struct ObjectToken {
    Object* target = nullptr;
};

// Base of everything a Ref can point at: game objects, components and assets.
class Object {
public:
    Object() : token_(std::make_shared<ObjectToken>(ObjectToken{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { token_->target = nullptr; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<ObjectToken>& token() const { return token_; }

protected:
    std::string name_;

private:
    std::shared_ptr<ObjectToken> token_;
};

// Handle to an object or component. Reads as null once its target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : token_(target ? static_cast<const Object*>(target)->token() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : token_(other.token_) {}

    T* get() const { return token_ && token_->target ? static_cast<T*>(token_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() { token_.reset(); }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<ObjectToken> token_;
};

// Type-erased handle, used by reflection and messages.
using ObjectRef = Ref<Object>;

}  // namespace hunt
