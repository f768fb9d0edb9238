#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace dreeve {

class Object;
class Asset;
class TypeRegistry;
struct TypeInfo;

/// A JSON document that keeps its keys in the order they were written or read; the writers of
/// content use it so that a written file keeps the authored order.
using OrderedJson = nlohmann::ordered_json;

/// What field writers ask of the writer of a whole file: how to name an object, a component or an
/// asset in content, and how to write a registered struct. Main thread only.
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  virtual const TypeRegistry& Registry() const = 0;
  /// The reference text of an object or component ("Root/Child#Type"); none when it cannot be
  /// named so that reading finds it again (not in the file, or behind a name another object
  /// takes first).
  virtual std::optional<std::string> ObjectRef(const Object& target) = 0;
  /// The catalog key of an asset; none for an asset without one.
  virtual std::optional<std::string> AssetKey(const Asset& asset) = 0;
  /// The fields of a registered struct or component at `object`, starting from `original` (the
  /// authored value, whose keys and their order are kept; may be null).
  virtual OrderedJson WriteFields(const TypeInfo& type, const void* object, const OrderedJson* original) = 0;
  /// A number as content writes it: whole numbers without a decimal point, others in the shortest
  /// form that reads back to the same float.
  static OrderedJson Number(double value, bool isFloat);
};

}  // namespace dreeve
