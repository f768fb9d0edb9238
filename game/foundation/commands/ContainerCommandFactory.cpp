/*
 * Two paths fill one cache: a request that misses makes or binds a command, and a load report
 * takes in the database's assets. Both inject before they cache, so a cached instance has passed
 * injection. Interface keys hold a redirect to the class key instead of an instance.
 */
#include "game/foundation/commands/ContainerCommandFactory.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

namespace TolvarGames::Command::Container {

using Interfaces::CommandType;
using Interfaces::ICommandEntity;

ContainerCommandFactory::ContainerCommandFactory(dreeve::IObjectResolver& diContainer,
                                                 Assets::ICommandAssetDataBase& commandAssetDataBase)
    : diContainer(diContainer), commandAssetDataBase(commandAssetDataBase) {
  commandsLoadedSubscription = commandAssetDataBase.SubscribeOnCommandsLoaded([this] { OnCommandAssetsLoaded(); });
}

ICommandEntity* ContainerCommandFactory::Find(std::type_index type) const {
  auto it = commandsCache.find(type);
  if (it == commandsCache.end()) return nullptr;
  // A redirect restarts the lookup under its class. An unloaded asset reads null, so callers see a
  // miss.
  return it->second.bound ? Find(*it->second.bound) : it->second.Get();
}

ICommandEntity& ContainerCommandFactory::GetCommand(const CommandType& type) {
  if (ICommandEntity* cached = Find(type.type)) return *cached;
  if (type.create == nullptr) {
    const CommandType* bound = type.bound != nullptr ? type.bound(diContainer) : nullptr;
    if (bound == nullptr) throw std::logic_error(std::string("No command class is bound to ") + type.name);
    ICommandEntity& command = GetCommand(*bound);
    // Written only once the bound class has resolved, so a failed request leaves no redirect
    // behind.
    commandsCache[type.type] = Entry{nullptr, {}, std::type_index(typeid(command))};
    return command;
  }
  std::unique_ptr<ICommandEntity> made = type.create();
  InjectCommand(*made);  // may run other commands; nothing is cached if it throws
  ICommandEntity& command = *made;
  // The move empties `made`, hence the reference taken before it.
  commandsCache[std::type_index(typeid(command))] = Entry{std::move(made), {}, std::nullopt};
  return command;
}

void ContainerCommandFactory::InjectCommand(ICommandEntity& command) {
  // Command assets are engine objects (injected by their classes and bases); plain commands are
  // injected by their own class.
  if (auto* object = dynamic_cast<dreeve::Object*>(&command)) {
    diContainer.Inject(*object);
  } else {
    // The cast to void* gives the start of the complete object, matching the class from `typeid`;
    // the virtual base may sit at another address.
    diContainer.InjectPlain(typeid(command), dynamic_cast<void*>(&command));
  }
}

void ContainerCommandFactory::OnCommandAssetsLoaded() {
  for (const auto& entry : commandAssetDataBase) {
    ICommandEntity* command = entry.Get();
    if (command == nullptr) continue;
    const std::type_index type(typeid(*command));
    // Null also covers an unloaded asset, so a reload replaces its entry.
    if (Find(type) != nullptr) continue;
    InjectCommand(*command);
    commandsCache[type] = Entry{nullptr, entry, std::nullopt};
  }
}

void ContainerCommandFactory::Dispose() {
  commandsLoadedSubscription.Reset();
}

}  // namespace TolvarGames::Command::Container
