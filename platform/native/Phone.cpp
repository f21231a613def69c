/*
 * Keeps a log of static calls in both conventions and answers them from a table keyed by class and
 * method name. A call is logged before its answer is looked up, so unscripted calls are kept too.
 * Answers stay in the table after use.
 */
#include "platform/native/Phone.h"

namespace platform {

int RecordingPhone::Call::callbackHandle(std::size_t index) const {
    if (signature.empty()) {
        // callIos() leaves the signature empty, which marks the iOS form here; `index` then plays
        // no part.
        return arguments.empty() ? -1 : static_cast<int>(arguments.front().get("callback").asInt(-1));
    }
    return static_cast<int>(index < arguments.size() ? arguments[index].asInt(-1) : -1);
}

PhoneAnswer RecordingPhone::callAndroid(const std::string& classPath, const std::string& method,
                                        const ValueList& arguments, const std::string& signature) {
    calls_.push_back({classPath, method, arguments, signature});
    auto it = answers_.find({classPath, method});
    return it == answers_.end() ? PhoneAnswer::success() : it->second;
}

PhoneAnswer RecordingPhone::callIos(const std::string& className, const std::string& method,
                                    const Value& arguments) {
    ValueList kept;
    if (!arguments.isNil()) {
        // A copy, so that later changes to the caller's record do not reach the log; a nil record
        // leaves the list empty.
        kept.push_back(arguments.clone());
    }
    calls_.push_back({className, method, std::move(kept), {}});
    auto it = answers_.find({className, method});
    return it == answers_.end() ? PhoneAnswer::success() : it->second;
}

void RecordingPhone::answer(const std::string& className, const std::string& method, PhoneAnswer answer) {
    answers_[{className, method}] = std::move(answer);
}

std::vector<RecordingPhone::Call> RecordingPhone::callsOf(const std::string& method) const {
    std::vector<Call> out;
    for (const Call& call : calls_) {
        if (call.method == method) {
            out.push_back(call);
        }
    }
    return out;
}

}  // namespace platform
