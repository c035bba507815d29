#include "platform/box_place.hpp"

namespace platform {

// GTK centres a dialog on the window it is transient for.
CentreNextBox::CentreNextBox(void*) {}
CentreNextBox::~CentreNextBox() = default;

}  // namespace platform
