#pragma once

#include <string>

namespace dreeve {

/// Thrown into a routine whose wait was cancelled, or that resumes after the object it is bound
/// to was destroyed. It is deliberately not a `std::exception`, so that `catch (std::exception&)`
/// in game code does not swallow a cancellation. A task that ends with it is Canceled, not Faulted;
/// `LoggedCall` ends a call that throws it quietly, never as an error.
struct OperationCanceledException {
  std::string reason = "The operation was canceled.";
};

}  // namespace dreeve
