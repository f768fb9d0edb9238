#pragma once

#include <concepts>
#include <memory>
#include <typeindex>
#include <typeinfo>

#include "game/foundation/commands/ICommandEntity.h"

namespace TolvarGames::Command::Interfaces {

/// What a factory needs to know of a command class it may have to make: its exact type and how to
/// make one with the default constructor.
struct CommandType {
  std::type_index type;
  std::unique_ptr<ICommandEntity> (*create)();

  template <class T>
  requires std::derived_from<T, ICommandEntity> && std::default_initializable<T>
  static CommandType Of() {
    return {std::type_index(typeid(T)), [] { return std::unique_ptr<ICommandEntity>(std::make_unique<T>()); }};
  }
};

/// Hands out the single instance of a command class. The templated call forwards to one virtual
/// core, since C++ has no virtual member templates.
class ICommandFactory {
 public:
  virtual ~ICommandFactory() = default;

  /// The one instance of exactly `T`, made (and injected) on first request. The reference stays
  /// valid for the factory's life.
  template <class T>
  requires std::derived_from<T, ICommandEntity> && std::default_initializable<T> T& GetCommand() {
    return dynamic_cast<T&>(GetCommand(CommandType::Of<T>()));
  }

  /// The instance cached under exactly `type.type`, or a new one made with `type.create`,
  /// injected and cached under its run-time type. Errors of the injection reach the caller and
  /// cache nothing.
  virtual ICommandEntity& GetCommand(const CommandType& type) = 0;
};

}  // namespace TolvarGames::Command::Interfaces
