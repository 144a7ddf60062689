// Writes the campaign's difficulty curve into the fights' content: content/campaign/
// difficulty.json holds one table, a row per mission and boss fight, of the values that make a
// fight hard (hit points, seconds between shots); this tool sets them on every unit of that kind
// in the fight's template (content/templates/mission_N.json, boss_fight_N.json), overriding the
// unit template's own values. With --check it changes nothing and fails when a template does
// not hold what the table says, naming the fight, the unit and the field.
//
//   build/release/tools/difficulty content            # write the table into the templates
//   build/release/tools/difficulty content --check    # are they in step?

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr size_t kWidth = 100;

// One line, with a space after each colon and comma.
std::string Line(const Json& v) {
  if (!v.is_structured()) return v.dump();
  std::string out = v.is_object() ? "{" : "[";
  bool first = true;
  if (v.is_object())
    for (const auto& [k, x] : v.items()) {
      out += (first ? "" : ", ") + Json(k).dump() + ": " + Line(x);
      first = false;
    }
  else
    for (const auto& x : v) {
      out += (first ? "" : ", ") + Line(x);
      first = false;
    }
  return out + (v.is_object() ? "}" : "]");
}

// The content's own layout: a value on one line when it fits in the width, else one member or
// element per line, two spaces deeper.
std::string Format(const Json& v, size_t indent, size_t lead) {
  const std::string line = Line(v);
  if (!v.is_structured() || v.empty() || indent + lead + line.size() + 1 <= kWidth) return line;
  const std::string pad(indent + 2, ' ');
  std::string out = v.is_object() ? "{\n" : "[\n";
  bool first = true;
  if (v.is_object())
    for (const auto& [k, x] : v.items()) {
      const std::string key = Json(k).dump() + ": ";
      out += (first ? "" : ",\n") + pad + key + Format(x, indent + 2, key.size());
      first = false;
    }
  else
    for (const auto& x : v) {
      out += (first ? "" : ",\n") + pad + Format(x, indent + 2, 0);
      first = false;
    }
  return out + "\n" + std::string(indent, ' ') + (v.is_object() ? "}" : "]");
}

bool Read(const fs::path& file, Json& into) {
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open\n", file.c_str());
    return false;
  }
  try {
    into = Json::parse(in);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), e.what());
    return false;
  }
  return true;
}

struct Kind {
  std::vector<std::string> templates;
  std::map<std::string, std::vector<std::string>> columns;  // column -> fields it sets
};

struct Change {
  std::string unit, field;
  Json from, to;
};

// Sets the row's values on every instance of a kind in the tree; lists what differed.
void Apply(Json& object, const std::string& path, const std::map<std::string, Kind>& kinds,
           const Json& row, std::vector<Change>& changes) {
  if (object.contains("template")) {
    const std::string tpl = object["template"].get<std::string>();
    for (const auto& [name, kind] : kinds) {
      if (!row.contains(name)) continue;
      bool match = false;
      for (const std::string& t : kind.templates) match = match || t == tpl;
      if (!match) continue;
      for (const auto& [column, value] : row[name].items()) {
        const auto c = kind.columns.find(column);
        if (c == kind.columns.end()) continue;  // reported when the table is read
        for (const std::string& field : c->second) {
          Json& fields = object["fields"];
          const Json before = fields.contains(field) ? fields[field] : Json();
          if (before != value) changes.push_back({path, field, before, value});
          fields[field] = value;
        }
      }
    }
  }
  if (object.contains("children")) {
    int i = 0;
    for (Json& child : object["children"]) {
      const std::string name =
          child.contains("name") ? child["name"].get<std::string>()
          : child.contains("template") ? child["template"].get<std::string>() + " #" + std::to_string(i)
                                       : "#" + std::to_string(i);
      Apply(child, path.empty() ? name : path + "/" + name, kinds, row, changes);
      ++i;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (argc == 3 && std::string(argv[2]) != "--check") || argc > 3) {
    std::fprintf(stderr, "usage: %s CONTENT_DIR [--check]\n", argv[0]);
    return 2;
  }
  const fs::path content = argv[1];
  const bool check = argc == 3;
  const fs::path tableFile = content / "campaign" / "difficulty.json";
  Json table;
  if (!Read(tableFile, table)) return 1;

  std::map<std::string, Kind> kinds;
  const Json none = Json::object(), noRows = Json::array();
  const Json& kindsTable = table.contains("kinds") ? table["kinds"] : none;
  for (const auto& [name, k] : kindsTable.items()) {
    Kind kind;
    if (k.contains("templates"))
      for (const auto& t : k["templates"]) kind.templates.push_back(t);
    if (k.contains("columns"))
      for (const auto& [column, fields] : k["columns"].items())
        for (const auto& f : fields) kind.columns[column].push_back(f);
    kinds[name] = kind;
  }
  int faults = 0, written = 0;
  const Json& rows = table.contains("fights") ? table["fights"] : noRows;
  for (const Json& row : rows) {
    const std::string fight = row.value("fight", "");
    for (const auto& [name, values] : row.items()) {
      if (name == "fight") continue;
      const auto k = kinds.find(name);
      if (k == kinds.end()) {
        std::fprintf(stderr, "%s: %s: no unit kind \"%s\" in \"kinds\"\n", tableFile.c_str(),
                     fight.c_str(), name.c_str());
        ++faults;
        continue;
      }
      for (const auto& [column, v] : values.items())
        if (!k->second.columns.count(column)) {
          std::fprintf(stderr, "%s: %s: %s has no column \"%s\"\n", tableFile.c_str(),
                       fight.c_str(), name.c_str(), column.c_str());
          ++faults;
        }
    }
    const fs::path file = content / "templates" / (fight + ".json");
    Json tpl;
    if (!Read(file, tpl)) {
      ++faults;
      continue;
    }
    std::vector<Change> changes;
    Apply(tpl, "", kinds, row, changes);
    if (changes.empty()) continue;
    if (check) {
      for (const Change& c : changes)
        std::fprintf(stderr, "%s: %s: %s is %s, the table says %s\n", file.c_str(), c.unit.c_str(),
                     c.field.c_str(), c.from.is_null() ? "the template's" : c.from.dump().c_str(),
                     c.to.dump().c_str());
      faults += static_cast<int>(changes.size());
      continue;
    }
    std::ofstream(file) << Format(tpl, 0, 0) << '\n';
    std::printf("%s: %zu values\n", file.c_str(), changes.size());
    ++written;
  }
  if (check && faults)
    std::fprintf(stderr, "%d values out of step with the table: run tools/difficulty %s\n", faults,
                 content.c_str());
  return faults ? 1 : 0;
}
