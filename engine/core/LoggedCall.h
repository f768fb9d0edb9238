#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/OperationCanceledException.h"

namespace dreeve {

namespace detail {
template <class Failure>
std::string LoggedCallText(const Failure& failure) {
  if constexpr (std::is_invocable_v<const Failure&>) {
    return std::string(failure());
  } else {
    return std::string(std::string_view(failure));
  }
}
}  // namespace detail

/// Runs `f`; an exception it throws is logged as an error, "<failure>: <what>" (with `context` as
/// the entry's object while it still exists: `f` may destroy it), and goes no further. A
/// cancellation (`OperationCanceledException`) goes no further either, but it ends work that was
/// called off, not a failure: it is not logged. `failure` is text, or a callable returning the
/// text, called only when `f` fails (for calls on a hot path whose text would be composed).
///
/// The engine calls every game hook and system step through it (a broken object must not stop the
/// frame, nor unwind through the scene load or construction batch that woke it), and so does each
/// place that calls out to code it does not own in a loop, a destructor or a dispatch: listeners,
/// callbacks, signal receivers, clip events, entry points, disposals.
template <class F, class Failure = const char*>
void LoggedCall(F&& f, const Failure& failure = "Unhandled exception", Ref<const Object> context = nullptr) {
  try {
    f();
  } catch (const OperationCanceledException&) {
    // Called off: nothing to report.
  } catch (const std::exception& e) {
    Log::Error(detail::LoggedCallText(failure) + ": " + e.what(), context.Get());
  } catch (...) {
    Log::Error(detail::LoggedCallText(failure) + ": an exception of an unknown type", context.Get());
  }
}

}  // namespace dreeve
