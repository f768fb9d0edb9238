#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace dreeve {

/// Runs `f`; an exception it throws is logged as an error, "<failure>: <what>", and goes no
/// further. The engine calls every game hook and system step through it (a broken object must not
/// stop the frame, nor unwind through the scene load or construction batch that woke it), and
/// buttons call their listeners through it.
template <class F>
void LoggedCall(F&& f, std::string_view failure = "Unhandled exception") {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(failure) + ": " + e.what());
  } catch (...) {
    Log::Error(std::string(failure) + ": an exception of an unknown type");
  }
}

}  // namespace dreeve
