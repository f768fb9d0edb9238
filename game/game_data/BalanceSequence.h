#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace GameData {

namespace detail {
// The stored handle's object has exactly the sequence's type, so the cast is a static one.
template <class T, class B>
std::shared_ptr<T> CastTo(std::shared_ptr<T>*, const std::shared_ptr<B>& p) {
  return std::static_pointer_cast<T>(p);
}
template <class T, class B>
dreeve::Ref<T> CastTo(dreeve::Ref<T>*, const dreeve::Ref<B>& p) {
  return dreeve::Ref<T>(static_cast<T*>(p.Get()));
}
}  // namespace detail

/// A lazy sequence of the store's objects of one exact type: the type's set is looked up when
/// enumeration starts, not when the sequence is made. Enumerate it within the current call; the
/// store must outlive it.
template <class Out, class Stored>
class BalanceSequence {
 public:
  using List = std::vector<Stored>;
  explicit BalanceSequence(std::function<const List*()> lookup) : lookup_(std::move(lookup)) {}

  class Iterator {
   public:
    using value_type = Out;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    explicit Iterator(typename List::const_iterator it) : it_(it) {}
    Out operator*() const { return Cast(*it_); }
    Iterator& operator++() {
      ++it_;
      return *this;
    }
    void operator++(int) { ++it_; }
    bool operator==(const Iterator& o) const { return it_ == o.it_; }

   private:
    typename List::const_iterator it_{};
  };

  Iterator begin() const {
    list_ = lookup_();
    return list_ == nullptr ? Iterator(Empty().begin()) : Iterator(list_->begin());
  }
  Iterator end() const { return list_ == nullptr ? Iterator(Empty().end()) : Iterator(list_->end()); }

  std::vector<Out> ToList() const {
    std::vector<Out> out;
    for (auto p : *this) out.push_back(std::move(p));
    return out;
  }

 private:
  static Out Cast(const Stored& p) { return detail::CastTo(static_cast<Out*>(nullptr), p); }
  static const List& Empty() {
    static const List empty;
    return empty;
  }
  std::function<const List*()> lookup_;
  mutable const List* list_ = nullptr;
};

}  // namespace GameData
