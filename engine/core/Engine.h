#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace dreeve {

class GameObject;

/// The frame loop, the scenes and the engine systems. One engine is current at a time (the one
/// constructed last and not yet destroyed); objects, `Time` and systems refer to it.
///
/// `Tick(dt)` runs, in order:
///  1. systems' `FrameStart` (container entry points);
///  2. the fixed steps due: components' `FixedUpdate`, then systems' `FixedStep` (physics step
///     and trigger callbacks);
///  3. `Start` of components not started yet, `Update`, then systems' `Update` (task
///     continuations, asset operations, tweens, navigation, animation, UI, effects, audio);
///  4. `LateUpdate`, then systems' `LateUpdate`;
///  5. systems' `EndOfFrame` (end-of-frame awaiters), deferred destroys, queued end-of-frame
///     work (scene activation), systems' `AfterEndOfFrame`.
/// Within a phase components run in scene order, then depth-first object order, then
/// attachment order. A phase visits only the components whose type takes part in it
/// (`Component::Phases`); `Start` visits the components that have not started.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();

  /// Runs one frame of `dt` real seconds (scaled by the time scale for game time).
  void Tick(float dt);

  TimeState& TimeData() { return time_; }
  /// Replaces the real clock (seconds); by default real time is the sum of the frame times.
  void SetRealClock(std::function<double()> clock) { realClock_ = std::move(clock); }
  double RealTime() const { return realClock_ ? realClock_() : time_.unscaledTime; }

  /// The system of type T, made on first use.
  template <class T>
  T& System() {
    if (T* found = FindSystem<T>()) return *found;
    auto made = std::make_unique<T>();
    T* raw = made.get();
    Slot slot{std::type_index(typeid(T)), T::kOrder, std::move(made)};
    auto at = std::upper_bound(systems_.begin(), systems_.end(), T::kOrder,
                               [](int order, const Slot& s) { return order < s.order; });
    systems_.insert(at, std::move(slot));
    return *raw;
  }
  /// The current engine's system of type T, or null when there is no engine or no such system yet
  /// (for components that unregister from a system in their destructors).
  template <class T>
  static T* FindCurrentSystem() {
    Engine* e = TryCurrent();
    return e != nullptr ? e->FindSystem<T>() : nullptr;
  }
  template <class T>
  T* FindSystem() const {
    for (const auto& s : systems_)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
    return nullptr;
  }

  // Scenes.
  Scene& ActiveScene() { return *activeScene_; }
  void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
  /// Makes a new, empty, loaded scene (not active).
  Scene& CreateScene(std::string name);
  /// Destroys every object of the scene at once (`OnDisable`, `OnDestroy`) and removes it. The
  /// scene kept across loads cannot be unloaded. If it was active, another loaded scene becomes
  /// active (a new empty one if none is left).
  void UnloadScene(Scene& scene);
  Scene& DontDestroyOnLoadScene() { return *keptScene_; }
  /// Loaded scenes in load order (the kept scene first).
  std::vector<Scene*> Scenes() const;
  Scene* FindScene(std::string_view name) const;
  /// Work to run at the end of the current frame, after deferred destroys (scene activation).
  void QueueEndOfFrame(std::function<void()> work) { endOfFrameQueue_.push_back(std::move(work)); }

  // Application.
  ApplicationInfo& Info() { return info_; }
  bool HasFocus() const { return focused_; }
  bool IsPaused() const { return paused_; }
  /// Delivers focus, pause and quit to components and to the `Application` events.
  void SetFocus(bool focused);
  void SetPause(bool paused);
  /// Runs the quit notifications once.
  void NotifyQuit();
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  Event<bool>& FocusChanged() { return focusChanged_; }
  Event<bool>& PauseChanged() { return pauseChanged_; }
  Event<>& Quitting() { return quitting_; }

  /// Number of components in the loaded scenes, Transforms left out (for status lines).
  std::size_t ComponentCount();
  /// Number of components that `phase` visits each frame (enabled or not), for benchmarks and tests.
  std::size_t ComponentCount(FramePhase phase);

  // Used by GameObject.
  void MarkStructureChanged() { ++structureVersion_; }
  /// Marks for destruction at the end of the frame (what `Destroy` does).
  void QueueDestroy(Object* object);
  /// Moves the root of `object` to the scene kept across loads (what `DontDestroyOnLoad` does).
  void KeepAcrossLoads(GameObject* object);
  /// Destroys at once: `OnDisable`, then `OnDestroy`, children first, then deletion.
  void DestroyNow(Object* object);
  bool InConstructionBatch() const { return batchDepth_ > 0; }
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();
  void AddBatchRoot(GameObject* go);

 private:
  struct Slot {
    std::type_index type;
    int order;
    std::unique_ptr<EngineSystem> system;
  };

  // A component in a phase list. The pointer is used as it is while no engine object has been
  // deleted since the lists were last checked (`listsDeletions_`); after a deletion the id is
  // checked first, so an entry is a handle, never a dangling pointer.
  struct PhaseEntry {
    Component* component;
    ObjectId id;
  };

  // Brings the lists up to date between phases: rebuilt when the structure changed, dead entries
  // dropped when something was deleted. Not while a phase walks them.
  void RefreshLists();
  void RebuildLists();
  template <class Ready, class Call>
  void RunPhase(const std::vector<PhaseEntry>& list, Ready&& ready, Call&& call);
  void RunStartPhase();
  void ProcessDestroys();
  // Destroys every root of `scene` in order, in time linear in the objects; `VacateRoot` is how a
  // root of a scene being emptied leaves it.
  void DestroyRoots(Scene& scene);
  void VacateRoot(Scene& scene, GameObject* root);
  void ForEachLive(const std::function<void(Component&)>& fn);

  Engine* previous_ = nullptr;
  TimeState time_;
  std::function<double()> realClock_;
  std::vector<Slot> systems_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* keptScene_ = nullptr;
  std::vector<std::function<void()>> endOfFrameQueue_;
  std::vector<Ref<Object>> pendingDestroys_;
  // Every component in the fixed order (the application notifications), the components of each
  // per-frame phase, and those not started yet; all in the fixed order.
  std::vector<Ref<Component>> all_;
  std::array<std::vector<PhaseEntry>, kFramePhaseCount> phaseLists_;
  std::vector<PhaseEntry> unstarted_;
  std::uint64_t structureVersion_ = 1, listsVersion_ = 0, listsDeletions_ = 0;
  int batchDepth_ = 0;
  bool iterating_ = false;  // the lists are not touched while a phase walks them
  std::vector<Ref<GameObject>> batchRoots_;
  ApplicationInfo info_;
  bool focused_ = true, paused_ = false, quitRequested_ = false, quitNotified_ = false;
  Event<bool> focusChanged_, pauseChanged_;
  Event<> quitting_;
};

}  // namespace dreeve
