#pragma once
// Where the message classes of the registry's entries come from: an entry names a schema module
// (login_pb, gs_pb, ...) and a class, and this finds the class's descriptor and makes empty messages of
// it. By default the classes are the generated ones of the schema catalogue; tests and tools can point it
// at schemas built at run time instead.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

class ProtocolManager {
  public:
    // The classes compiled into the game (the schema catalogue's modules).
    ProtocolManager();

    // Looks classes up in `pool` and makes their messages with `factory`, each module's classes under the
    // package given for it (a module without one is searched in the pool's global scope). Both must
    // outlive their use. Tests and tools run the coder over schemas built at run time this way.
    void useSchemas(const google::protobuf::DescriptorPool* pool, google::protobuf::MessageFactory* factory,
                    std::map<std::string, std::string, std::less<>> packages);
    // Back to the classes compiled into the game.
    void useGeneratedSchemas();

    // The class `className` of schema module `module`, or null.
    const google::protobuf::Descriptor* findMessage(std::string_view module,
                                                    std::string_view className) const;
    // A new empty message of the class; a class that does not exist is a registry fault and stops on
    // "protocol manager config error, can't find message. modelName: %s, className: %s".
    std::unique_ptr<google::protobuf::Message> newMessage(std::string_view module,
                                                          std::string_view className) const;

  private:
    const google::protobuf::DescriptorPool* pool_ = nullptr;
    google::protobuf::MessageFactory* factory_ = nullptr;
    std::map<std::string, std::string, std::less<>> packages_;
};

// The registry module's one instance.
extern ProtocolManager protocolManager;
