#pragma once

// Reading JSON text from files a player or a content author can change: every fault the parser
// can meet comes back as a value naming its place (line and column of the offending token) and
// the reason, and nesting deeper than the readers can follow is refused before anything is
// built.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace sky {

// No file the game reads nests its lists and objects deeper than this; readers that walk a
// document recursively rely on it.
inline constexpr int kMaxJsonDepth = 128;

struct JsonFault {
  enum class Kind { Syntax, NumberOutOfRange, TooDeep };
  Kind kind = Kind::Syntax;
  size_t begin = 0;  // the offending token's bytes, [begin, end)
  size_t end = 0;
  size_t byte = 0;  // where the parser stopped, counted from 1
  size_t line = 1;  // where the token starts, from 1
  size_t column = 1;
  std::string reason;

  // "3:9: reason"
  std::string Where() const { return std::to_string(line) + ":" + std::to_string(column); }
};

namespace json_text {

// Where the token whose last byte is `last` begins.
inline size_t TokenStart(std::string_view text, size_t last) {
  if (last >= text.size()) return last;
  if (text[last] == '"') {
    for (size_t i = last; i-- > 0;) {
      size_t backslashes = 0;
      while (i >= backslashes + 1 && text[i - backslashes - 1] == '\\') ++backslashes;
      if (text[i] == '"' && backslashes % 2 == 0) return i;
    }
    return last;
  }
  auto word = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
  };
  size_t start = last;
  while (start > 0 && word(text[last]) && word(text[start - 1])) --start;
  return start;
}

inline void Place(std::string_view text, JsonFault& fault) {
  const size_t at = std::min(fault.begin, text.size());
  fault.line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + at, '\n'));
  const size_t lineStart = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
  fault.column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
}

// The first bracket that opens a level deeper than `maxDepth`, outside strings.
inline std::optional<size_t> TooDeepAt(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      if (depth > 0) --depth;
    }
  }
  return std::nullopt;
}

// How many lists and objects are open at byte `at`, outside strings.
inline int DepthAt(std::string_view text, size_t at) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < std::min(at, text.size()); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return depth;
}

// Builds the document as the library's own reader does and keeps the fault that stopped it.
template <class J>
class Builder : public nlohmann::detail::json_sax_dom_parser<J> {
 public:
  using Base = nlohmann::detail::json_sax_dom_parser<J>;
  Builder(J& out, std::string_view text, std::optional<JsonFault>& fault)
      : Base(out, false), text_(text), fault_(fault) {}

  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& e) {
    JsonFault f;
    const size_t last = std::min(position == 0 ? 0 : position - 1, text_.size());
    f.begin = TokenStart(text_, last);
    f.end = std::min(position, text_.size());
    f.byte = position;
    std::string reason = e.what();
    if (e.id == 406) {
      // "[json.exception.out_of_range.406] number overflow parsing '1e999'"
      f.kind = JsonFault::Kind::NumberOutOfRange;
      reason = "number out of range: " + std::string(text_.substr(f.begin, f.end - f.begin));
    } else if (size_t c = reason.find("column"); c != std::string::npos) {
      if (size_t colon = reason.find(": ", c); colon != std::string::npos)
        reason = reason.substr(colon + 2);
    } else if (size_t bracket = reason.find("] "); bracket != std::string::npos) {
      reason = reason.substr(bracket + 2);
    }
    f.reason = std::move(reason);
    fault_ = std::move(f);
    return false;
  }

 private:
  std::string_view text_;
  std::optional<JsonFault>& fault_;
};

}  // namespace json_text

// Parses `text` into `out`; on a fault returns it and leaves `out` unspecified.
template <class J>
std::optional<JsonFault> ParseJson(std::string_view text, J& out, int maxDepth = kMaxJsonDepth) {
  std::optional<JsonFault> fault;
  if (auto deep = json_text::TooDeepAt(text, maxDepth)) {
    JsonFault f;
    f.kind = JsonFault::Kind::TooDeep;
    f.begin = *deep;
    f.end = *deep + 1;
    f.byte = f.end;
    f.reason = "lists and objects nest deeper than " + std::to_string(maxDepth) + " levels";
    json_text::Place(text, f);
    return f;
  }
  json_text::Builder<J> builder(out, text, fault);
  const bool ok = J::sax_parse(text, &builder);
  if (fault) {
    json_text::Place(text, *fault);
    return fault;
  }
  if (!ok) {
    JsonFault f;
    f.reason = "cannot be read as JSON";
    return f;
  }
  return std::nullopt;
}

}  // namespace sky
