#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/fx/TimelineAsset.h"

namespace dreeve {

class TypeRegistry;

/// Plays a `TimelineAsset` (a cut-scene) on game time and emits its signals to the receivers bound
/// on this player. Advanced in the effects step of the update phase (after the components'
/// `Update`): each frame the time moves on by the frame's game time and every marker whose time it
/// has reached fires, in marker order, each calling the receivers bound to its signal in bind order.
/// When the time reaches the duration the player stops (time back to 0) and raises `stopped`.
///
/// Receivers come from content ("signals": [{"signal": "Warp", "calls": [authored calls]}], each
/// call with its constant argument, if any) and from code (`BindSignal...`); the authored calls
/// of a signal run first. A code receiver takes no argument, a bool, or an object fixed when it
/// was bound. A receiver that
/// throws is logged and the others still run; one whose object argument is gone is skipped with a
/// warning. Receivers may stop, restart or destroy the player; the markers after that point of the
/// frame then no longer fire for the old run.
class TimelinePlayer final : public Component {
 public:
  enum class PlayState { Stopped, Playing, Paused };

  /// Starts playing when the object is first activated (if an asset is set); true by default.
  bool playOnAwake = true;

  /// The asset, or null when none is set or it is gone.
  TimelineAsset* asset() const { return asset_.Get(); }
  /// Stops the current run (if any) and takes the new asset (a handle, not ownership; may be null).
  void SetAsset(TimelineAsset* asset);

  /// Stopped: starts from time 0. Paused: resumes. Playing: nothing. Without an asset (or after
  /// it is gone) logs a warning and stays stopped.
  void Play();
  /// Holds the time; `Play` resumes.
  void Pause();
  /// Ends the run: time back to 0, state Stopped, `stopped` raised (when it was not stopped).
  void Stop();

  PlayState state() const { return state_; }
  /// Seconds into the current run (0 when stopped).
  double time() const { return time_; }
  /// The asset's duration, or 0 without an asset.
  double duration() const;

  Event<>& played() { return played_; }
  Event<>& stopped() { return stopped_; }

  /// Binds a receiver without argument to the signal named `signal`.
  void BindSignal(std::string signal, std::function<void()> receiver);
  /// Binds a receiver called with the bool `argument`.
  void BindSignalBool(std::string signal, std::function<void(bool)> receiver, bool argument);
  /// Binds a receiver called with `argument` (kept as a handle; may be null, then the receiver is
  /// called with null).
  void BindSignalObject(std::string signal, std::function<void(Object*)> receiver, Object* argument);
  /// Removes every receiver of the signal.
  void UnbindSignal(std::string_view signal);

  /// Moves the time on by `dt` seconds and fires the markers reached. Called by the effects system.
  void Advance(double dt);

  static void RegisterContentTypes(TypeRegistry& registry);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Receiver {
    std::string signal;
    std::function<void()> none;
    std::function<void(bool)> withBool;
    std::function<void(Object*)> withObject;
    bool boolArgument = false;
    bool hasObjectArgument = false;
    Ref<Object> objectArgument;
  };
  struct AuthoredSignal {
    std::string signal;
    std::shared_ptr<AuthoredEvent<>> calls;  // shared: kept alive while it runs
  };
  void Emit(const std::string& signal);

  Ref<TimelineAsset> asset_;
  PlayState state_ = PlayState::Stopped;
  double time_ = 0;
  std::size_t nextMarker_ = 0;
  std::uint64_t run_ = 0;  // moves on at each start and stop, so a frame's markers see a restart
  std::vector<Receiver> receivers_;
  std::vector<AuthoredSignal> authoredSignals_;
  Event<> played_, stopped_;
};

}  // namespace dreeve
