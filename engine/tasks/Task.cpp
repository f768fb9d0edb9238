#include "engine/tasks/Task.h"

#include "engine/core/Log.h"

namespace dreeve::detail {

void PromiseBase::unhandled_exception() noexcept {
  error = std::current_exception();
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceledException&) {
    status = TaskStatus::Canceled;
  } catch (...) {
    status = TaskStatus::Faulted;
  }
}

void PromiseBase::ReportIfUnobserved() noexcept {
  if (observed || status != TaskStatus::Faulted || !error) return;
  observed = true;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error(std::string("Unhandled exception in a forgotten task: ") + e.what());
  } catch (...) {
    Log::Error("Unhandled exception in a forgotten task: unknown exception");
  }
}

}  // namespace dreeve::detail
