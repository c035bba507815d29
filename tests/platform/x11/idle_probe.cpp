// Asks the idle source twice in a fresh process (so its kept connection is opened here)
// and says by the exit code whether it answered: 0 never, 1 both times, 2 only once.
#include "platform/platform.hpp"

int main() {
    const bool first = platform::input_idle().has_value();
    const bool second = platform::input_idle().has_value();
    return first && second ? 1 : (first || second ? 2 : 0);
}
