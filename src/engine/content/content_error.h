#pragma once

#include <stdexcept>
#include <string>

namespace sky {

// A refused content file: the text is one line naming the file, the place in it and the reason.
class ContentError : public std::runtime_error {
 public:
  explicit ContentError(const std::string& line) : std::runtime_error(line) {}
};

}  // namespace sky
