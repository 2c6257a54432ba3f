#include "door/ending/visit_end.h"

#include <functional>

namespace corvanta {

// Taken out before it runs, so an ending reached from inside it goes straight on.
void AnnounceVisitEnd(Door& door, VisitEnd why) {
  std::function<void(VisitEnd)> hook = std::move(door.on_visit_end);
  door.on_visit_end = nullptr;
  if (hook) hook(why);
}

}  // namespace corvanta
