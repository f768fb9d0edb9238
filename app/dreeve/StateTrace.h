#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace dreeve {
class Engine;
}

namespace dreeve::app {

/// The hashes of one moment of the game's state: a 64-bit FNV-1a hash per part and one over all
/// of them, so that two runs that part ways show at which second and in which part.
struct StateHashes {
  /// Local position, rotation and scale of every object active in the hierarchy of every loaded
  /// scene, in depth-first order (the depth is hashed too, so a reparented object changes it).
  std::uint64_t transforms = 0;
  /// The current hit points of every active thing that has them (characters, enemy targets,
  /// resources, dig sites), in the same order.
  std::uint64_t hp = 0;
  /// The backpack's content (material and units, by material) and its space.
  std::uint64_t backpack = 0;
  /// Each tile of the loaded scenes: open, closed or locked, in scene order.
  std::uint64_t tiles = 0;
  /// Over the four parts.
  std::uint64_t all = 0;
  /// The objects hashed into `transforms`.
  std::size_t objects = 0;
};

/// Hashes the state of `engine`'s loaded scenes and of the live global scope's backpack (an empty
/// backpack part before it exists). Reads only; creates nothing. Object names are left out: some
/// carry ids made from new GUIDs.
StateHashes HashState(Engine& engine);

/// The trace file of `--trace`: one line per simulated second,
/// `t=12 frame=720 hash=<16 hex> transforms=<16 hex> hp=<16 hex> backpack=<16 hex> tiles=<16 hex>
/// objects=<count>`.
class StateTrace {
 public:
  /// Opens (creates or truncates) the file at `path`, taken as given. Returns null and sets
  /// `error` to a message naming the path when it cannot be opened for writing.
  static std::unique_ptr<StateTrace> Open(const std::string& path, std::string& error);
  /// A trace not open yet; `Open` is the way to make a usable one.
  explicit StateTrace(std::string path) : path_(std::move(path)) {}

  /// Appends the line of simulated second `second` (frame `frame`) with `hashes`.
  void Write(std::int64_t second, std::int64_t frame, const StateHashes& hashes);
  /// Flushes and closes the file; false, with `error` naming the path, when any write failed.
  bool Close(std::string& error);

 private:
  std::string path_;
  std::ofstream out_;
};

}  // namespace dreeve::app
