// Lifetimes of plain owners (services, states): tokens, handles through interfaces, and routines
// bound to them. Owners live on the heap so that a routine touching a dead one is a reported
// use-after-free, not a silent read of a stack slot.

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tasks/CompletionSource.h"
#include "engine/tasks/Scheduler.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

using ::testing::ElementsAre;

/// A service as the container makes them: a plain class whose routines use `this` after a wait.
class Service {
 public:
  enum class Wait { NextFrame, Delay, Until, EndOfFrame, Source, UnboundChild };

  explicit Service(std::vector<std::string>& log) : log(log) {}

  Task<int> Work(Wait wait, CompletionSource<>& source) {
    co_await BindTo(lifetime);
    log.push_back("started");
    switch (wait) {
      case Wait::NextFrame:
        co_await NextFrame();
        break;
      case Wait::Delay:
        co_await Delay(0.5);
        break;
      case Wait::Until:
        // The predicate reads the owner too: it must not be asked once the owner is gone.
        co_await WaitUntil([this] { return ready; });
        break;
      case Wait::EndOfFrame:
        co_await EndOfFrame();
        break;
      case Wait::Source:
        co_await source;
        break;
      case Wait::UnboundChild:
        co_await Child();
        break;
    }
    log.push_back("went on");
    co_return ++count;
  }

  std::vector<std::string>& log;
  bool ready = false;
  int count = 0;
  Lifetime lifetime;

 private:
  static Task<> Child() { co_await Delay(0.25); }
};

class LifetimeTest : public EngineTest {
 protected:
  std::vector<std::string> log;
  LogCapture capture;
};

TEST_F(LifetimeTest, TokensReadDeadOnceTheirOwnerWentAndNeverMatchAReusedSlot) {
  EXPECT_FALSE(LifetimeToken{}.IsAlive());
  auto owner = std::make_unique<Service>(log);
  const LifetimeToken token = owner->lifetime.Token();
  const LifetimeToken copy = token;
  EXPECT_TRUE(token.IsAlive());
  EXPECT_TRUE(copy.IsAlive());
  owner.reset();
  EXPECT_FALSE(token.IsAlive());
  EXPECT_FALSE(copy.IsAlive());

  // The freed slot goes to the next owner, engine object or not; the old token stays dead.
  auto next = std::make_unique<Service>(log);
  EXPECT_EQ(next->lifetime.Token().index, token.index);
  EXPECT_NE(next->lifetime.Token(), token);
  EXPECT_FALSE(token.IsAlive());
  next.reset();
  GameObject* object = GameObject::Create("Reuses the slot");
  EXPECT_FALSE(token.IsAlive());
  EXPECT_EQ(Object::Find(token), nullptr);
  EXPECT_EQ(Object::Find(object->Id()), object);
  // A plain lifetime's token is alive but names no engine object.
  Service plain(log);
  EXPECT_TRUE(Object::IsAlive(plain.lifetime.Token()));
  EXPECT_EQ(Object::Find(plain.lifetime.Token()), nullptr);
}

TEST_F(LifetimeTest, ACopiedOrMovedOwnerHasALifetimeOfItsOwn) {
  auto original = std::make_unique<Service>(log);
  auto copied = std::make_unique<Service>(*original);
  auto moved = std::make_unique<Service>(std::move(*original));
  const LifetimeToken o = original->lifetime.Token(), c = copied->lifetime.Token(), m = moved->lifetime.Token();
  EXPECT_NE(o, c);
  EXPECT_NE(o, m);
  EXPECT_NE(c, m);
  copied->lifetime = moved->lifetime;  // assignment keeps each owner's own lifetime
  EXPECT_EQ(copied->lifetime.Token(), c);

  original.reset();  // the moved-from owner is still an owner until it is destroyed
  EXPECT_FALSE(o.IsAlive());
  EXPECT_TRUE(c.IsAlive());
  EXPECT_TRUE(m.IsAlive());
  copied.reset();
  EXPECT_FALSE(c.IsAlive());
  EXPECT_TRUE(m.IsAlive());
}

TEST_F(LifetimeTest, ABoundRoutineResumedAfterItsOwnerDiedEndsCanceledAndRunsNothingMore) {
  const struct {
    const char* name;
    Service::Wait wait;
  } cases[] = {
      {"next frame", Service::Wait::NextFrame},     {"delay", Service::Wait::Delay},
      {"wait until", Service::Wait::Until},         {"end of frame", Service::Wait::EndOfFrame},
      {"completion source", Service::Wait::Source}, {"unbound child", Service::Wait::UnboundChild},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    CompletionSource<> source;
    auto owner = std::make_unique<Service>(log);
    Task<int> work = owner->Work(c.wait, source);
    EXPECT_FALSE(work.IsCompleted());
    owner.reset();
    source.TrySetResult();
    Step(0.25f, 4);
    ASSERT_TRUE(work.IsCompleted());
    EXPECT_EQ(work.Status(), TaskStatus::Canceled);
    EXPECT_FALSE(work.IsFaulted());
    EXPECT_THAT(log, ElementsAre("started"));
    EXPECT_THROW((void)work.GetResult(), OperationCanceledException);
  }
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);  // a cancellation is not an error
}

TEST_F(LifetimeTest, ABoundRoutineOfALiveOwnerRunsAsUnbound) {
  CompletionSource<> source;
  Service owner(log);
  Task<int> work = owner.Work(Service::Wait::Until, source);
  Step(0.25f);
  owner.ready = true;
  Step(0.25f);
  ASSERT_EQ(work.Status(), TaskStatus::Succeeded);
  EXPECT_EQ(work.GetResult(), 1);
  EXPECT_THAT(log, ElementsAre("started", "went on"));
}

TEST_F(LifetimeTest, TheLifetimeGoesWithItsStorageNotWithItsValue) {
  // A routine runs on the owner it was started on: moving that owner's value elsewhere neither
  // ends the routine nor hands it to the new owner.
  CompletionSource<> first, second;
  auto original = std::make_unique<Service>(log);
  Task<int> onOriginal = original->Work(Service::Wait::Source, first);
  auto moved = std::make_unique<Service>(std::move(*original));
  Task<int> onMoved = moved->Work(Service::Wait::Source, second);
  moved.reset();
  first.TrySetResult();
  second.TrySetResult();
  EXPECT_EQ(onOriginal.Status(), TaskStatus::Succeeded);
  EXPECT_EQ(onMoved.Status(), TaskStatus::Canceled);
  EXPECT_THAT(log, ElementsAre("started", "started", "went on"));
}

Task<> AwaitsTheService(Service& service, CompletionSource<>& source, std::vector<std::string>& log) {
  try {
    (void)co_await service.Work(Service::Wait::Source, source);
  } catch (const std::exception&) {
    log.push_back("swallowed as a failure");
  }
  log.push_back("awaiter went on");
}

TEST_F(LifetimeTest, TheCancellationTravelsToAnAwaitingRoutine) {
  CompletionSource<> source;
  auto owner = std::make_unique<Service>(log);
  Task<> outer = AwaitsTheService(*owner, source, log);
  owner.reset();
  source.TrySetResult();
  EXPECT_EQ(outer.Status(), TaskStatus::Canceled);
  EXPECT_THAT(log, ElementsAre("started"));
}

Task<> BoundToTokens(std::vector<LifetimeToken> tokens, CompletionSource<>& source, std::vector<std::string>& log) {
  for (LifetimeToken token : tokens) co_await BindTo(token);
  co_await source;
  log.push_back("went on");
}

TEST_F(LifetimeTest, BindingToATokenADeadOwnerOrAgain) {
  auto first = std::make_unique<Service>(log);
  auto second = std::make_unique<Service>(log);
  const LifetimeToken a = first->lifetime.Token(), b = second->lifetime.Token();
  CompletionSource<> onA, onLastA, onLastB;
  Task<> boundToA = BoundToTokens({a}, onA, log);
  Task<> rebound = BoundToTokens({b, a}, onLastA, log);  // the last binding holds
  Task<> reboundToB = BoundToTokens({a, b}, onLastB, log);
  Task<> dead = BoundToTokens({LifetimeToken{}}, onA, log);
  EXPECT_EQ(dead.Status(), TaskStatus::Canceled);  // ends at the binding itself
  second.reset();
  onLastA.TrySetResult();
  EXPECT_EQ(rebound.Status(), TaskStatus::Succeeded);
  first.reset();
  onA.TrySetResult();
  onLastB.TrySetResult();
  EXPECT_EQ(boundToA.Status(), TaskStatus::Canceled);
  EXPECT_EQ(reboundToB.Status(), TaskStatus::Canceled);
  EXPECT_THAT(log, ElementsAre("went on"));
}

/// Interfaces of plain owners reached through them, as a registry keeps them.
class IFirst : public virtual LifetimeOwner {
 public:
  virtual int First() = 0;
};
class ISecond : public virtual LifetimeOwner {
 public:
  virtual int Second() = 0;
};
class Both final : public IFirst, public ISecond {
 public:
  int First() override { return 1; }
  int Second() override { return 2; }
};
class Unrelated {
 public:
  virtual ~Unrelated() = default;
};

TEST_F(LifetimeTest, RefsToAPlainOwnerThroughItsInterfacesShareOneLifetimeAndReadEmptyAfterIt) {
  auto owner = std::make_unique<Both>();
  Ref<IFirst> first(owner.get());
  Ref<ISecond> second(owner.get());
  Ref<Both> whole(owner.get());
  EXPECT_EQ(first.Id(), second.Id());
  EXPECT_EQ(first.Id(), owner->GetLifetime().Token());
  EXPECT_EQ(first->First() + second->Second(), 3);
  EXPECT_EQ(Ref<IFirst>(whole), first);

  Both other;
  EXPECT_NE(Ref<IFirst>(&other), first);
  owner.reset();
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(whole.Get(), nullptr);
  EXPECT_TRUE(first == nullptr);
  EXPECT_NE(Ref<IFirst>(&other), first);  // identity holds after death

  Unrelated unrelated;
  EXPECT_FALSE(Ref<Unrelated>(&unrelated));  // no lifetime to check: an empty handle, as before
}

}  // namespace
}  // namespace dreeve::test
