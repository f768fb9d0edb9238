#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace dreeve {

namespace detail {
struct EventCore {
  virtual ~EventCore() = default;
  virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

/// A subscription token. Unsubscribes when reset or destroyed; outliving its event is safe.
/// Keep it as a member of the subscriber so the subscription ends with it.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::EventCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}
  Subscription(Subscription&& o) noexcept : core_(std::move(o.core_)), id_(std::exchange(o.id_, 0)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      core_ = std::move(o.core_);
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (id_ != 0) {
      if (auto c = core_.lock()) c->Remove(id_);
    }
    core_.reset();
    id_ = 0;
  }
  bool Active() const { return id_ != 0 && !core_.expired(); }

 private:
  std::weak_ptr<detail::EventCore> core_;
  std::uint64_t id_ = 0;
};

/// A multicast event. Handlers run in subscription order. Subscribing during a raise does not
/// call the new handler in that raise; unsubscribing during a raise skips the handler if it has
/// not run yet. Raising with no subscriber does nothing.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : core_(std::make_shared<Core>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    const std::uint64_t id = ++core_->nextId;
    core_->entries.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return Subscription(core_, id);
  }

  bool HasSubscribers() const {
    for (const auto& e : core_->entries)
      if (e.handler) return true;
    return false;
  }

  void Raise(Args... args) {
    if (core_->entries.empty()) return;
    auto keep = core_;  // the owner may die inside a handler
    ++keep->raising;
    const std::size_t count = keep->entries.size();
    for (std::size_t i = 0; i < count && i < keep->entries.size(); ++i) {
      auto h = keep->entries[i].handler;  // copy: the handler may unsubscribe itself
      if (h) (*h)(args...);
    }
    if (--keep->raising == 0) keep->Compact();
  }

  void Clear() {
    for (auto& e : core_->entries) e.handler.reset();
    if (core_->raising == 0) core_->Compact();
  }

 private:
  struct Entry {
    std::uint64_t id;
    std::shared_ptr<Handler> handler;
  };
  struct Core : detail::EventCore {
    std::vector<Entry> entries;
    std::uint64_t nextId = 0;
    int raising = 0;
    void Remove(std::uint64_t id) override {
      for (auto& e : entries)
        if (e.id == id) e.handler.reset();
      if (raising == 0) Compact();
    }
    void Compact() {
      std::erase_if(entries, [](const Entry& e) { return !e.handler; });
    }
  };
  std::shared_ptr<Core> core_;
};

}  // namespace dreeve
