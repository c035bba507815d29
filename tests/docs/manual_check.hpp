// Checks of the user manual's HTML that need no browser: the names it marks as the
// programs' own (class="ui"), its internal links and the files it refers to.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace manual_check {

// The text of every element marked class="ui", entities decoded, spaces at the ends cut.
std::vector<std::string> marked_names(const std::string& html);
// The texts a marked name may be: each text whole, each of its lines, each without the
// ▼/▶ of a fold label; spaces at the ends cut.
std::set<std::string> name_forms(const std::vector<std::string>& texts);
// Marked names that are none of the forms.
std::vector<std::string> unknown_names(const std::string& html, const std::set<std::string>& forms);
// Fragments of href="#…" that no id="…" of the page has; ids given twice.
std::vector<std::string> missing_anchors(const std::string& html);
std::vector<std::string> repeated_ids(const std::string& html);
// Relative src="…" and href="…" (not #…, not scheme:…) with no file under `folder`.
std::vector<std::string> missing_files(const std::string& html, const std::filesystem::path& folder);
// The text of the element marked class="version", empty when there is none.
std::string marked_version(const std::string& html);

}  // namespace manual_check
