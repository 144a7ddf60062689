/*
 * Finds the candidate fewest edits away from a misspelt name and words it as a hint; NearestName
 * measures every candidate, and DidYouMean adds nothing when none comes close.
 */
#include "engine/base/nearest_name.h"

#include <algorithm>
#include <cctype>

namespace sky {
namespace {

// Edits (insert, delete, replace, swap of neighbours) between two names, ignoring case.
size_t Distance(std::string_view a, std::string_view b) {
  auto same = [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  };
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
      // Two swapped neighbours cost one edit instead of two replacements: "psoition" is 1 away
      // from "position".
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

}  // namespace

std::string NearestName(std::string_view wrong, const std::vector<std::string>& candidates) {
  // Short names still get two edits: 12 letters allow 4, 5 letters allow 2 rather than 1.
  const size_t allowed = std::max<size_t>(2, wrong.size() / 3);
  std::string best;
  size_t bestDistance = allowed + 1;
  for (const std::string& c : candidates) {
    const size_t d = Distance(wrong, c);
    // Strictly nearer, so the earliest of equal candidates wins and nothing beyond the allowed
    // edits passes.
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  return best;
}

std::string DidYouMean(std::string_view wrong, const std::vector<std::string>& candidates) {
  const std::string near = NearestName(wrong, candidates);
  return near.empty() ? std::string() : " (did you mean \"" + near + "\"?)";
}

}  // namespace sky
