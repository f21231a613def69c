#pragma once
// The phone's native layer as the game sees it: static calls in the two conventions of the phone
// (Android: class path, method, ordered arguments and a type signature; iOS: class, method and a record
// of named arguments), each answering an ok flag and a result, and the way back: the phone calls named
// global functions of the game, or runs a callback that the game handed over by handle.
// On the desktop there is no phone: DesktopPhone stands in for one, NullPhone is a platform without any,
// RecordingPhone keeps every call for tests.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Value.h"

namespace platform {

// The platform the phone layer poses as.
enum class PhoneOs { Android, Ios, None };

// What a static call gives back. A call that fails has ok false and an error text in `result`.
struct PhoneAnswer {
    bool ok = false;
    Value result;

    static PhoneAnswer success(Value result = {}) { return {true, std::move(result)}; }
    static PhoneAnswer failure(std::string why) { return {false, Value(std::move(why))}; }
};

// The game's side of the phone: where the phone's later answers go. Both are called on the game's thread.
class PhoneHost {
  public:
    virtual ~PhoneHost() = default;
    // Calls the game's global function `name` with no argument or one text.
    virtual void callGlobal(const std::string& name, const std::optional<std::string>& argument) = 0;
    // Runs the callback handed over as `handle` with the phone's values; an unknown handle does nothing.
    virtual void runCallback(int handle, const ValueList& values) = 0;
};

class Phone {
  public:
    virtual ~Phone() = default;

    virtual PhoneOs os() const = 0;
    // Android static call. `signature` names the argument types and the result type in the JNI form,
    // e.g. "(Ljava/lang/String;I)Z". A callback travels as its integer handle.
    virtual PhoneAnswer callAndroid(const std::string& classPath, const std::string& method,
                                    const ValueList& arguments, const std::string& signature) = 0;
    // iOS static call; `arguments` is a record or nil. A callback travels in the field `callback`.
    virtual PhoneAnswer callIos(const std::string& className, const std::string& method,
                                const Value& arguments) = 0;

    // The game's side; set by the bridge before any call. Not owned.
    void setHost(PhoneHost* host) { host_ = host; }
    PhoneHost* host() const { return host_; }

  private:
    PhoneHost* host_ = nullptr;
};

// A platform without a phone: every call fails, as on a target that is neither Android nor iOS.
class NullPhone : public Phone {
  public:
    PhoneOs os() const override { return PhoneOs::None; }
    PhoneAnswer callAndroid(const std::string&, const std::string&, const ValueList&,
                            const std::string&) override {
        return PhoneAnswer::failure("no phone");
    }
    PhoneAnswer callIos(const std::string&, const std::string&, const Value&) override {
        return PhoneAnswer::failure("no phone");
    }
};

// A phone for tests: poses as the given platform, keeps every call in order and answers what the test
// scripted for a class and method (a success without result otherwise).
class RecordingPhone : public Phone {
  public:
    struct Call {
        std::string className;
        std::string method;
        ValueList arguments;    // Android: the ordered arguments; iOS: the record as the only item, if any
        std::string signature;  // Android only

        // The callback handle of an Android call (its integer argument at `index`) or an iOS call.
        int callbackHandle(std::size_t index) const;
    };

    explicit RecordingPhone(PhoneOs os = PhoneOs::Android) : os_(os) {}

    PhoneOs os() const override { return os_; }
    void setOs(PhoneOs os) { os_ = os; }
    PhoneAnswer callAndroid(const std::string& classPath, const std::string& method,
                            const ValueList& arguments, const std::string& signature) override;
    PhoneAnswer callIos(const std::string& className, const std::string& method,
                        const Value& arguments) override;

    // Scripts the answer of every later call of that class and method.
    void answer(const std::string& className, const std::string& method, PhoneAnswer answer);
    const std::vector<Call>& calls() const { return calls_; }
    // The calls of one method, in order.
    std::vector<Call> callsOf(const std::string& method) const;
    void clear() { calls_.clear(); }

  private:
    PhoneOs os_;
    std::vector<Call> calls_;
    std::map<std::pair<std::string, std::string>, PhoneAnswer> answers_;
};

}  // namespace platform
