/*
 * Ranks two mining candidates without calling anything on a null: identity and the null cases are
 * settled first, and only then is each priority read once and compared.
 */
#include "game/mining/InteractableComparerByPriority.h"

#include "game/mining/IReqiuredToolInteractableObject.h"

namespace Mining {

int InteractableComparerByPriority::Compare(const IReqiuredToolInteractableObject* x,
                                            const IReqiuredToolInteractableObject* y) const {
  if (x == y) return 0;
  if (x == nullptr) return -1;
  if (y == nullptr) return 1;
  const int a = x->InteractionPriority();
  const int b = y->InteractionPriority();
  if (a < b) return -1;
  if (b < a) return 1;
  return 0;
}

}  // namespace Mining
