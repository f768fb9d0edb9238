/*
 * Sorts an exception that escapes a routine into canceled or faulted, and logs a failure nobody
 * read.
 */
#include "engine/tasks/Task.h"

#include "engine/core/LoggedCall.h"

namespace dreeve::detail {

void PromiseBase::unhandled_exception() noexcept {
  error = std::current_exception();
  try {
    // Rethrowing lets the catch clauses tell a cancellation from a failure by its type.
    std::rethrow_exception(error);
  } catch (const OperationCanceledException&) {
    status = TaskStatus::Canceled;
  } catch (...) {
    status = TaskStatus::Faulted;
  }
}

void PromiseBase::ReportIfUnobserved() noexcept {
  if (observed || status != TaskStatus::Faulted || !error) return;
  // Marked first, so the failure is logged once.
  observed = true;
  LoggedCall([this] { std::rethrow_exception(error); }, "Unhandled exception in a forgotten task");
}

}  // namespace dreeve::detail
