/*
 * Checks that the dependencies between build targets follow the layering written in the
 * architecture document. It reads the targets with their folders and declared dependencies, then
 * the allowed edges from the document, and compares first the declarations and then every quoted
 * include in the targets' sources against them. Findings are collected and returned together, but
 * an unreadable input or a missing layering block ends the check at once with a single violation.
 */
#include "tests/layering/LayeringCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace dreeve::test {

namespace fs = std::filesystem;

namespace {

// The folder is relative to the source root, in the same form as the include paths it is matched
// against.
struct Target {
  std::string folder;
  std::set<std::string> declared;
};

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

/// The target whose folder is the longest prefix of `path` ("a/b/c.h" is in folder "a/b"), or "".
std::string TargetOf(const std::string& path, const std::map<std::string, Target>& targets) {
  std::string best;
  std::size_t bestLength = 0;
  for (const auto& [name, target] : targets) {
    const std::string& folder = target.folder;
    // The slash test keeps "a/bc/x.h" out of folder "a/b", and the size test makes sure there is a
    // character to look at.
    if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/' &&
        folder.size() > bestLength) {
      best = name;
      bestLength = folder.size();
    }
  }
  return best;
}

// A trailing '*' matches by prefix: "ui_*" allows "ui_text" but not "ui", and a lone "*" allows
// every target. Other patterns must match the whole name.
bool Allows(const std::vector<std::string>& patterns, const std::string& target) {
  return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) {
    if (!p.empty() && p.back() == '*') return target.compare(0, p.size() - 1, p, 0, p.size() - 1) == 0;
    return p == target;
  });
}

}  // namespace

std::string LayeringViolation::ToString() const {
  return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

std::vector<LayeringViolation> CheckLayering(const fs::path& sourceRoot, const fs::path& targetsFile,
                                             const fs::path& architectureDoc) {
  std::vector<LayeringViolation> found;

  std::map<std::string, Target> targets;
  {
    std::ifstream in(targetsFile);
    if (!in) return {{targetsFile.string(), 0, "cannot read the list of targets (configure the build first)"}};
    for (std::string line; std::getline(in, line);) {
      const auto words = Words(line);
      if (words.size() < 2) continue;
      // A line "ui src/ui core math" gives target "ui" in folder "src/ui" with two declared
      // dependencies. A repeated name adds to the dependencies, but its last folder wins.
      Target& target = targets[words[0]];
      target.folder = words[1];
      target.declared.insert(words.begin() + 2, words.end());
    }
  }

  // The allowed edges: the first fenced block under "## Layering".
  std::map<std::string, std::vector<std::string>> allowed;
  const std::string docName = fs::relative(architectureDoc, sourceRoot).generic_string();
  {
    std::ifstream in(architectureDoc);
    if (!in) return {{docName, 0, "cannot read the layering"}};
    bool inSection = false, inBlock = false, done = false;
    for (std::string line; !done && std::getline(in, line);) {
      if (line.rfind("## ", 0) == 0) inSection = line == "## Layering";
      if (!inSection) continue;
      if (line.rfind("```", 0) == 0) {
        // The first fence finds inBlock false and opens the block; the second finds it true and
        // ends the reading, so later blocks are ignored.
        done = inBlock;
        inBlock = !inBlock;
        continue;
      }
      if (!inBlock) continue;
      const auto colon = line.find(':');
      if (colon == std::string::npos) continue;
      // "ui: core math_*" becomes the key "ui" with two patterns. The key is not trimmed, so an
      // indented name would match no target.
      allowed[line.substr(0, colon)] = Words(line.substr(colon + 1));
    }
    if (allowed.empty()) return {{docName, 0, "has no layering block (a fenced block under \"## Layering\")"}};
  }

  for (const auto& [name, target] : targets) {
    auto rule = allowed.find(name);
    // A target without a rule is reported once, and its declarations are not checked against the
    // layering.
    if (rule == allowed.end()) {
      found.push_back({docName, 0, "the layering does not list the target " + name + " (" + target.folder + ")"});
      continue;
    }
    for (const std::string& dep : target.declared) {
      if (!Allows(rule->second, dep))
        found.push_back(
            {target.folder + "/CMakeLists.txt", 0, name + " declares " + dep + ", which the layering does not allow"});
    }
  }

  // Only quoted includes match; those in angle brackets are left out of the check.
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> files;
  for (const auto& [name, target] : targets) {
    const fs::path folder = sourceRoot / target.folder;
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      const auto ext = entry.path().extension();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
        files.push_back(fs::relative(entry.path(), sourceRoot).generic_string());
    }
  }
  // Where one target's folder lies inside another's, a file is collected twice. Sorting brings the
  // copies together for unique, and gives the report a stable order, which directory iteration
  // does not promise.
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());

  for (const std::string& file : files) {
    const std::string from = TargetOf(file, targets);
    if (from.empty()) continue;
    std::ifstream in(sourceRoot / file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string header = m[1];
      // The header is taken as a path from the source root. One that falls in no target's folder,
      // such as a bare file name, is skipped.
      const std::string to = TargetOf(header, targets);
      if (to.empty() || to == from) continue;
      const auto rule = allowed.find(from);
      // An include gives at most one violation: a forbidden edge is reported as such, and a
      // missing declaration only when the edge is allowed or the target has no rule.
      if (rule != allowed.end() && !Allows(rule->second, to))
        found.push_back({file, number, from + " may not include " + to + " (\"" + header + "\")"});
      else if (!targets.at(from).declared.contains(to))
        found.push_back({file, number,
                         from + " includes " + to + " (\"" + header + "\") but " + targets.at(from).folder +
                             "/CMakeLists.txt does not declare it"});
    }
  }
  return found;
}

}  // namespace dreeve::test
