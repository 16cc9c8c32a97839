#pragma once
// Part of the header-only base of the runtime (with Errors.h and Log.h) that the physics layer uses;
// it includes nothing else of the runtime.
#include <memory>
#include <type_traits>
#include <utility>

#include "runtime/Recyclable.h"

namespace runtime {

// A comparable callable: (object, member function), a plain function, or an owned closure.
// Two delegates are equal when they call the same member on the same object, the same
// function, or share the same closure (copies of one closure delegate compare equal).
// A member delegate does not own its object: the caller keeps it alive while registered.
// Bound to a Recyclable object, it belongs to the object's current life: once that life ends it
// is expired, calling it does nothing (returns R()), and it no longer equals a delegate bound in
// a later life.
template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
 public:
  using Signature = R(A...);

  Delegate() = default;

  // bind<&T::method>(obj): calls obj->method(args...).
  template <auto Method, class T>
  static Delegate bind(T* obj) {
    Delegate d;
    d.obj_ = const_cast<void*>(static_cast<const void*>(obj));
    d.stub_ = &memberStub<T, Method>;
    if constexpr (std::is_base_of_v<Recyclable, std::remove_cv_t<T>>) {
      if (obj) {
        d.life_ = static_cast<const Recyclable*>(obj);
        d.generation_ = d.life_->generation();
      }
    }
    return d;
  }

  // A plain function pointer.
  static Delegate function(R (*fn)(A...)) {
    Delegate d;
    d.fn_ = fn;
    d.stub_ = fn ? &functionStub : nullptr;
    return d;
  }

  // Any callable, owned; equal only to copies of this delegate.
  template <class F>
  static Delegate closure(F&& f) {
    using Fn = std::decay_t<F>;
    Delegate d;
    auto owned = std::make_shared<Fn>(std::forward<F>(f));
    d.obj_ = owned.get();
    d.owned_ = std::move(owned);
    d.stub_ = &closureStub<Fn>;
    return d;
  }

  R operator()(A... a) const {
    if (expired()) {
      if constexpr (std::is_void_v<R>) {
        return;
      } else {
        return R();
      }
    }
    return stub_(fn_ ? reinterpret_cast<void*>(fn_) : obj_, std::forward<A>(a)...);
  }

  explicit operator bool() const { return stub_ != nullptr; }
  bool operator==(const Delegate& o) const {
    return obj_ == o.obj_ && stub_ == o.stub_ && fn_ == o.fn_ && generation_ == o.generation_;
  }
  bool operator!=(const Delegate& o) const { return !(*this == o); }

  // The bound object (member delegates), or null.
  void* object() const { return owned_ ? nullptr : obj_; }
  // Bound to a recyclable object whose life has ended since.
  bool expired() const noexcept { return life_ && life_->generation() != generation_; }

 private:
  template <class T, auto Method>
  static R memberStub(void* o, A... a) {
    return (static_cast<T*>(o)->*Method)(std::forward<A>(a)...);
  }
  static R functionStub(void* f, A... a) {
    return reinterpret_cast<R (*)(A...)>(f)(std::forward<A>(a)...);
  }
  template <class Fn>
  static R closureStub(void* o, A... a) {
    return (*static_cast<Fn*>(o))(std::forward<A>(a)...);
  }

  void* obj_ = nullptr;
  R (*stub_)(void*, A...) = nullptr;
  R (*fn_)(A...) = nullptr;
  std::shared_ptr<void> owned_;
  const Recyclable* life_ = nullptr;
  std::uint32_t generation_ = 0;
};

namespace detail {
template <class M>
struct MemberTraits;
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...)> {
  using Class = C;
  using Sig = R(A...);
};
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...) const> {
  using Class = const C;
  using Sig = R(A...);
};
}  // namespace detail

// delegate<&T::method>(obj): a Delegate whose signature is the member's.
template <auto Method>
auto delegate(typename detail::MemberTraits<decltype(Method)>::Class* obj) {
  using Sig = typename detail::MemberTraits<decltype(Method)>::Sig;
  return Delegate<Sig>::template bind<Method>(obj);
}

}  // namespace runtime
