/*
 * Resolves a module and class name to a protobuf descriptor and creates messages from it. A null
 * pool_ selects the generated catalogue, a set one the schemas passed to useSchemas. newMessage
 * goes through findMessage, so both follow the same choice, and pool_ and factory_ are set and
 * reset together to keep descriptors and prototypes from one source.
 */
#include "world/protocol/protocolManager.h"

#include <utility>

#include "framwork/utils/assert.h"
#include "world/protocol/protobuf/ProtoCatalogue.h"

ProtocolManager protocolManager;

ProtocolManager::ProtocolManager() = default;

void ProtocolManager::useSchemas(const google::protobuf::DescriptorPool* pool,
                                 google::protobuf::MessageFactory* factory,
                                 std::map<std::string, std::string, std::less<>> packages) {
    pool_ = pool;
    factory_ = factory;
    packages_ = std::move(packages);
}

void ProtocolManager::useGeneratedSchemas() {
    pool_ = nullptr;
    factory_ = nullptr;
    packages_.clear();
}

const google::protobuf::Descriptor* ProtocolManager::findMessage(std::string_view module,
                                                                 std::string_view className) const {
    if (className.empty()) {
        return nullptr;
    }
    if (pool_ == nullptr) {
        return findMessageDescriptor(module, className);
    }
    // A module absent from the map gives null. One mapped to an empty package is looked up by its
    // bare class name, while package "game" and class "Login" give "game.Login".
    const auto pkg = packages_.find(module);
    if (pkg == packages_.end()) {
        return nullptr;
    }
    const std::string name =
        pkg->second.empty() ? std::string(className) : pkg->second + "." + std::string(className);
    return pool_->FindMessageTypeByName(name);
}

std::unique_ptr<google::protobuf::Message> ProtocolManager::newMessage(std::string_view module,
                                                                       std::string_view className) const {
    const google::protobuf::Descriptor* type = findMessage(module, className);
    fwAssert(type != nullptr,
             "protocol manager config error, can't find message. modelName: {}, className: {}", module,
             className);
    // Without a factory of its own the manager uses protobuf's generated one, which matches the
    // catalogue's descriptors.
    auto* factory = factory_ != nullptr ? factory_ : google::protobuf::MessageFactory::generated_factory();
    const google::protobuf::Message* prototype = factory->GetPrototype(type);
    fwAssert(prototype != nullptr,
             "protocol manager config error, can't find message. modelName: {}, className: {}", module,
             className);
    // The prototype stays with its factory; New() makes a separate message that the caller owns.
    return std::unique_ptr<google::protobuf::Message>(prototype->New());
}
