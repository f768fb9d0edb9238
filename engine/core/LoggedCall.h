#pragma once

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace dreeve {

/// Runs `f`; an exception it throws is logged as an unhandled error and goes no further. The
/// engine calls every game hook and system step through it: a broken object must not stop the
/// frame, nor unwind through the scene load or construction batch that woke it.
template <class F>
void LoggedCall(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string("Unhandled exception: ") + e.what());
  } catch (...) {
    Log::Error("Unhandled exception of an unknown type");
  }
}

}  // namespace dreeve
