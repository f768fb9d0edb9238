/*
 * Keeps a list of state owners by id and carries their records to and from the save system. On
 * load, UpdateStateAsync stores the records in both record lists, then hands the live owners
 * theirs one after another. On save, GetAllStateObjects asks the owners again and falls back on
 * the cached list for one that fails. It does not run the PreSave callbacks, so
 * InvokeBeforeGetState has to be called before it.
 */
#include "game/save_load/ProgressService.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/LoggedCall.h"

namespace SaveLoad {

// An id registered again keeps its place: with A and B present, a new A still comes before B in
// saves and in an unsorted load.
void ProgressService::RegisterHaveStateObject(const std::string& id, IHaveState* owner) {
  if (owner == nullptr) throw std::invalid_argument("RegisterHaveStateObject: the owner is null");
  for (auto& [key, handle] : haveStateObjects_) {
    if (key == id) {
      handle = dreeve::Ref<IHaveState>(owner);
      return;
    }
  }
  haveStateObjects_.emplace_back(id, dreeve::Ref<IHaveState>(owner));
}

void ProgressService::UnregisterHaveStateObject(const std::string& id) {
  std::erase_if(haveStateObjects_, [&](const auto& e) { return e.first == id; });
}

void ProgressService::RegisterBeforeGettingProgressLogic(IProgressCallbackReceiver* receiver) {
  if (receiver == nullptr) throw std::invalid_argument("RegisterBeforeGettingProgressLogic: the receiver is null");
  beforeGettingProgressList_.emplace_back(receiver);
}

void ProgressService::UnregisterBeforeGettingProgressLogic(IProgressCallbackReceiver* receiver) {
  const dreeve::Ref<IProgressCallbackReceiver> handle(receiver);
  for (auto it = beforeGettingProgressList_.begin(); it != beforeGettingProgressList_.end(); ++it) {
    if (*it == handle) {
      beforeGettingProgressList_.erase(it);
      return;
    }
  }
}

const RecordList& ProgressService::GetAllStateObjects() {
  // The old records are set aside as the fallback below; the member is then cleared, because a
  // moved-from list has no promised content.
  RecordList previous = std::move(cachedState_);
  cachedState_.clear();
  for (const auto& [key, handle] : haveStateObjects_) {
    const std::string& id = key;  // named again: clang 14 cannot capture a structured binding
    IHaveState* owner = handle.Get();
    if (owner == nullptr) continue;  // destroyed without unregistering
    std::shared_ptr<IStateObjectData> record;
    // One owner that fails, in any way, must not keep the others' records from being saved.
    dreeve::LoggedCall(
        [&] {
          record = owner->GetState();
          if (!record) dreeve::Log::Error("[SaveLoad] State owner '" + id + "' gave no record");
        },
        [&] { return "[SaveLoad] State owner '" + id + "' failed to give its record"; });
    if (!record) {
      // Keep what was last loaded or saved for it, so that the file it goes to does not lose it.
      for (const auto& old : previous) {
        if (old && old->Id() == id) {
          record = old;
          break;
        }
      }
      if (!record) continue;
    }
    cachedState_.push_back(std::move(record));
  }
  return cachedState_;
}

dreeve::Task<> ProgressService::UpdateStateAsync(RecordList records, const ILoadPriority* priority) {
  // The cached copy gives the first save after a load its fallback; the loaded copy stays as it is
  // until the next load.
  cachedState_ = records;
  loadedState_ = records;
  // A copy, since owners may be registered or unregistered while a restore is awaited, which would
  // invalidate iterators into the member.
  std::vector<std::pair<std::string, dreeve::Ref<IHaveState>>> snapshot = haveStateObjects_;
  // Ids are found from handles further down, so an owner with two ids could get only one of its
  // records.
  for (std::size_t i = 0; i < snapshot.size(); ++i)
    for (std::size_t j = i + 1; j < snapshot.size(); ++j)
      if (snapshot[i].second == snapshot[j].second)
        throw std::logic_error("A state owner is registered under two ids: '" + snapshot[i].first + "' and '" +
                               snapshot[j].first + "'");

  std::vector<IHaveState*> owners;
  for (const auto& [id, handle] : snapshot)
    if (IHaveState* o = handle.Get()) owners.push_back(o);
  if (priority != nullptr) priority->SortByPriority(owners);
  std::vector<dreeve::Ref<IHaveState>> ordered;
  for (IHaveState* o : owners) ordered.emplace_back(o);

  for (const auto& handle : ordered) {
    IHaveState* owner = handle.Get();
    if (owner == nullptr) continue;  // died while an earlier owner was restoring
    std::string id;
    for (const auto& [key, h] : snapshot)
      if (h == handle) id = key;
    std::shared_ptr<IStateObjectData> record;
    for (const auto& r : records) {
      if (r && r->Id() == id) {
        record = r;
        break;
      }
    }
    // An owner without a record in the save is handed what its own GetState returns, so it too
    // passes through SetStateAsync.
    if (!record) {
      owner->InitState().Forget();
      record = owner->GetState();
    }
    co_await owner->SetStateAsync(std::move(record));
  }
}

void ProgressService::InvokeBeforeGetState() {
  // Copied so that a receiver may unregister itself inside PreSave; the change counts from the
  // next call.
  const auto receivers = beforeGettingProgressList_;
  for (const auto& r : receivers)
    if (IProgressCallbackReceiver* p = r.Get()) p->PreSave();
}

}  // namespace SaveLoad
