#include "platform/platform.hpp"

namespace platform {

// The Windows heap commits memory in steps of its own, and large pages need a privilege
// that users do not hold: nothing to change.
bool prepare_heap_for_reports() { return false; }

}  // namespace platform
