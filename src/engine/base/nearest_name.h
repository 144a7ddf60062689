#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sky {

// The candidate closest to a misspelt name, or "" when none is close enough to be a likely typo.
std::string NearestName(std::string_view wrong, const std::vector<std::string>& candidates);
// " (did you mean \"turnSpeed\"?)" or "", for the end of an error line.
std::string DidYouMean(std::string_view wrong, const std::vector<std::string>& candidates);

}  // namespace sky
