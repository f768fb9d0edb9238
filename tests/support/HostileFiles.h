#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace dreeve::test {

/// What a hostile user may leave where one of the game's files should be, for the tables of bad
/// input that every loader's tests run through: texts, and things that are no regular file of a
/// sane size. `plant` makes it at a path whose folder exists and where nothing is yet.
struct HostileFile {
  std::string name;  ///< the case, for the test's trace
  std::function<void(const std::filesystem::path&)> plant;

  /// The file holding `text` exactly.
  static HostileFile Text(std::string name, std::string text) {
    return {std::move(name), [text = std::move(text)](const std::filesystem::path& p) {
              std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
            }};
  }
  /// A folder.
  static HostileFile Folder() {
    return {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }};
  }
  /// A FIFO, which a blocking read would wait on for ever.
  static HostileFile Fifo() {
    return {"a FIFO", [](const std::filesystem::path& p) {
              if (::mkfifo(p.c_str(), 0600) != 0) throw std::system_error(errno, std::generic_category(), "mkfifo");
            }};
  }
  /// A character device that reads without end (the node of /dev/zero where the process may make
  /// one, else a link to /dev/zero).
  static HostileFile Device() {
    return {"a device", [](const std::filesystem::path& p) {
              if (::mknod(p.c_str(), S_IFCHR | 0600, ::makedev(1, 5)) != 0)
                std::filesystem::create_symlink("/dev/zero", p);
            }};
  }
  /// A symbolic link to `target`, a regular file outside the folder the file belongs in.
  static HostileFile LinkTo(std::filesystem::path target) {
    return {"a link out of its folder", [target = std::move(target)](const std::filesystem::path& p) {
              std::filesystem::create_symlink(target, p);
            }};
  }
  /// A file of `bytes` bytes (200 MB unless told) that starts with `start`: sparse, so it costs
  /// the disk nothing.
  static HostileFile Huge(std::string start, std::uintmax_t bytes = 200'000'000) {
    return {"a 200 MB file", [start = std::move(start), bytes](const std::filesystem::path& p) {
              std::ofstream(p, std::ios::binary | std::ios::trunc) << start;
              std::filesystem::resize_file(p, bytes);
            }};
  }

  /// `depth` lists nested in each other: "[[[...]]]".
  static std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }
  /// The first half of `text`, as a write cut short would leave it.
  static std::string Truncated(const std::string& text) { return text.substr(0, text.size() / 2); }
  /// `text` behind a UTF-8 byte-order mark.
  static std::string WithByteOrderMark(const std::string& text) { return "\xEF\xBB\xBF" + text; }
};

/// One row of a content loader's table: the file, and the error it must stop the load with (an
/// empty message: it loads). `atOpen`: the catalog refuses it when it is opened, at the entry's
/// "file", so the error names "catalog.json".
struct HostileContentRow {
  HostileFile file;
  std::string path, message;
  bool atOpen = false;
};

/// The rows every content file shares, whatever it holds: texts that are no JSON object, a file
/// too large, a byte-order mark (which loads), and what is no regular file inside the content
/// folder. `good` is a file that loads; `entry` the path of its "file" in the catalog ("" for the
/// catalog itself); `outside` a regular file outside the content folder, for a link to lead to.
inline std::vector<HostileContentRow> HostileContentRows(const std::string& good, const std::string& entry,
                                                         const std::filesystem::path& outside) {
  const bool catalog = entry.empty();
  const std::string deep = HostileFile::Nested(100000);
  const auto refused = [&](HostileFile file, const std::string& asCatalog, const std::string& asEntry) {
    return HostileContentRow{std::move(file), catalog ? "" : entry, catalog ? asCatalog : asEntry, !catalog};
  };
  return {
      {HostileFile::Text("empty", ""), "", "malformed JSON"},
      {HostileFile::Text("blank", " \n\t "), "", "malformed JSON"},
      {HostileFile::Text("truncated", HostileFile::Truncated(good)), "", "malformed JSON"},
      {HostileFile::Text("not JSON", "entries: none"), "", "malformed JSON"},
      {HostileFile::Text("the wrong root kind", "[1, 2]"), "", "expected an object, got a list"},
      {HostileFile::Text("null", "null"), "", "expected an object, got null"},
      {HostileFile::Text("a number beyond 64 bits", "[1e400]"), "", "malformed JSON"},
      {HostileFile::Text("an Infinity token", "Infinity"), "", "malformed JSON"},
      {HostileFile::Text("nested 100,000 deep", deep), "", "expected an object, got a list"},
      {HostileFile::Huge(good), "", "more than the 64 MiB"},
      {HostileFile::Text("invalid UTF-8", "{\"name\": \"\xFF\xFE\"}"), "", "malformed JSON"},
      {HostileFile::Text("a byte-order mark", HostileFile::WithByteOrderMark(good)), "", ""},
      refused(HostileFile::Folder(), "it is a folder", "is a folder, not a regular file"),
      refused(HostileFile::Fifo(), "it is a FIFO", "is a FIFO, not a regular file"),
      refused(HostileFile::Device(), "a character device", "a character device, not a regular file"),
      refused(HostileFile::LinkTo(outside), "outside", "must stay inside the content folder"),
  };
}

}  // namespace dreeve::test
