// Editing the programs that count as present while in front: what a name typed or picked
// becomes, and which programs the report on show offers.
#pragma once

#include "viewer/model/binaryset.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace present_list {

enum class AddOutcome {
    added,
    empty,     // nothing but spaces
    listed,    // on the list already, in whatever case
    full,      // the list holds as many names as it may
    too_long,  // longer than a name may be
};

// Adds `typed` without its surrounding spaces to the end of `names`, unless the outcome
// says why not.
AddOutcome add_name(std::vector<std::string>& names, std::string_view typed);

// The program file names of `paths` (the report's applications and their paths), each
// once whatever its case, in the order of their names.
std::vector<std::string> programs_of(const PathMap& paths);

}  // namespace present_list
