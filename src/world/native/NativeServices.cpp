/*
 * Turns share, update, analytics and HTTP requests into phone calls. An Android call names a
 * class, a method, its arguments and a JNI signature, which must agree with the arguments in
 * number, order and type. Sharing also has an iOS route that passes named fields instead; the
 * other requests do nothing off Android. Where a method returns an optional, an empty one means
 * that no usable answer came. NativeHttpUtil also keeps the posts the phone accepted until
 * takePosts hands them over.
 */
#include "world/native/NativeServices.h"

#include "world/native/native.h"

namespace {

using platform::Value;
using platform::ValueList;

// The JNI type of a Java string; the closing semicolon belongs to it, so several can be joined
// without a separator.
constexpr const char* kTxt = "Ljava/lang/String;";

// A call that went through but answered something other than a number also gives an empty result.
std::optional<int> status(const platform::PhoneAnswer& answer) {
    return answer.ok && answer.result.isNumber() ? std::optional<int>(static_cast<int>(answer.result.asInt()))
                                                 : std::nullopt;
}

// True says only that the call went through, since the Java methods concerned return nothing; the
// result is never false.
std::optional<bool> done(const platform::PhoneAnswer& answer) {
    return answer.ok ? std::optional<bool>(true) : std::nullopt;
}

// The signature of `texts` text arguments after the given prefix of types, with no result.
std::string signature(const std::string& prefix, std::size_t texts) {
    // For example, an empty prefix and 2 texts give "(Ljava/lang/String;Ljava/lang/String;)V".
    std::string types = prefix;
    for (std::size_t i = 0; i < texts; ++i) {
        types += kTxt;
    }
    return "(" + types + ")V";
}

// Adds key and value of each pair as two separate texts and raises the count by 2, so that
// signature() describes exactly what was added. Two pairs after a count of 2 give 6; absent
// parameters change nothing.
void appendParameters(ValueList& arguments, std::size_t& texts,
                      const std::optional<NativeAnalytics::Parameters>& parameters) {
    if (!parameters) {
        return;
    }
    for (const auto& [key, value] : *parameters) {
        arguments.emplace_back(key);
        arguments.emplace_back(value);
        texts += 2;
    }
}

}  // namespace

std::optional<int> NativeShare::shareText(int platform, const std::string& text) {
    if (PLATFORM_ANDROID) {
        return status(
            bridge_->callAndroid("share/Share", "shareText", {platform, text}, "(ILjava/lang/String;)I"));
    }
    if (PLATFORM_IOS) {
        return status(bridge_->callIos("OSAppHelper", "shareText",
                                       Value::record({{"platform", platform}, {"text", text}})));
    }
    return std::nullopt;
}

std::optional<int> NativeShare::shareImage(int platform, const std::string& imagePath) {
    if (PLATFORM_ANDROID) {
        return status(bridge_->callAndroid("share/Share", "shareImage", {platform, imagePath},
                                           "(ILjava/lang/String;)I"));
    }
    if (PLATFORM_IOS) {
        return status(bridge_->callIos("OSAppHelper", "shareImage",
                                       Value::record({{"platform", platform}, {"imagePath", imagePath}})));
    }
    return std::nullopt;
}

std::optional<int> NativeShare::shareApp(int platform, const std::string& icon, const std::string& title,
                                         const std::string& description, const std::string& extra) {
    if (PLATFORM_ANDROID) {
        // The four texts share one type, so the signature would not reveal a swapped pair; their
        // order here has to follow the Java method's parameters.
        return status(bridge_->callAndroid(
            "share/Share", "shareApp", {platform, icon, title, description, extra},
            "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)I"));
    }
    if (PLATFORM_IOS) {
        return status(bridge_->callIos("OSAppHelper", "shareApp",
                                       Value::record({{"platform", platform},
                                                      {"icon", icon},
                                                      {"title", title},
                                                      {"description", description},
                                                      {"extra", extra}})));
    }
    return std::nullopt;
}

// A null url selects the Java method without parameters, any other the one taking a single text.
// The pointer is only read during this call, so the address of a caller's parameter is enough.
void NativeUpdate::call(const char* method, const std::string* url) {
    if (!PLATFORM_ANDROID) {
        return;
    }
    if (url) {
        bridge_->callAndroid("update/UpdateUtil", method, {*url}, "(Ljava/lang/String;)V");
    } else {
        bridge_->callAndroid("update/UpdateUtil", method, {}, "()V");
    }
}

void NativeUpdate::updateAPK(const std::string& url) {
    call("downloadAPK", &url);
}
void NativeUpdate::stopUpdateTimer() {
    call("stopTimer");
}
void NativeUpdate::updateArrange() {
    // The bridge receives the method name exactly as spelled here, so it has to equal the name on
    // the Java side.
    call("arrage");
}
void NativeUpdate::checkUpdate() {
    call("checkUpdate");
}

std::optional<bool> NativeAnalytics::logCount(const std::string& category, const std::string& key,
                                              const std::optional<Parameters>& parameters) {
    if (!PLATFORM_ANDROID) {
        return std::nullopt;
    }
    ValueList arguments{category, key};
    // Category and key are texts themselves, so the count starts at 2; one parameter pair makes it
    // 4.
    std::size_t texts = 2;
    appendParameters(arguments, texts, parameters);
    return done(
        bridge_->callAndroid("analytics/AnalyticsUtil", "recordCountEvent", arguments, signature("", texts)));
}

std::optional<bool> NativeAnalytics::logCalculate(const std::string& category, const std::string& key,
                                                  int value, const std::optional<Parameters>& parameters) {
    if (!PLATFORM_ANDROID) {
        return std::nullopt;
    }
    ValueList arguments{category, key, value};
    // Starts at 0 because the prefix below already covers category, key and the int value. The int
    // stands between texts, so it cannot be expressed by the count alone; one pair adds two text
    // types after the I.
    std::size_t texts = 0;
    appendParameters(arguments, texts, parameters);
    return done(bridge_->callAndroid("analytics/AnalyticsUtil", "recordCalculateEvent", arguments,
                                     signature(std::string(kTxt) + kTxt + "I", texts)));
}

std::optional<bool> NativeAnalytics::logStringProperty(const std::string& category, const std::string& key,
                                                       const std::string& value) {
    if (!PLATFORM_ANDROID) {
        return std::nullopt;
    }
    return done(bridge_->callAndroid("analytics/AnalyticsUtil", "recordStringPropertyEvent",
                                     {category, key, value}, signature("", 3)));
}

std::optional<bool> NativeAnalytics::logNumericProperty(const std::string& category, const std::string& key,
                                                        int value) {
    if (!PLATFORM_ANDROID) {
        return std::nullopt;
    }
    return done(bridge_->callAndroid("analytics/AnalyticsUtil", "recordNumericPropertyEvent",
                                     {category, key, value}, "(Ljava/lang/String;Ljava/lang/String;I)V"));
}

std::optional<bool> NativeAnalytics::setUploadPolicy(int policy) {
    if (!PLATFORM_ANDROID) {
        return std::nullopt;
    }
    // The J in the signature is a Java long, so the second argument must be a 64-bit zero and not
    // a plain int.
    return done(
        bridge_->callAndroid("statistics/StatSDK", "setUploadPolicy", {policy, std::int64_t{0}}, "(IJ)V"));
}

// Three outcomes: empty when off Android or when the call failed, false when the post was refused
// here or by the phone, true when the phone took it.
std::optional<bool> NativeHttpUtil::post(const std::string& url, const std::string& body) {
    if (!PLATFORM_ANDROID) {
        return std::nullopt;
    }
    // While posts are not accepted, the request is refused without calling the phone.
    if (!accepting_) {
        return false;
    }
    const platform::PhoneAnswer answer = bridge_->callAndroid("nativeutils/HTTPUtil", "post", {url, body},
                                                              "(Ljava/lang/String;Ljava/lang/String;)Z");
    if (!answer.ok) {
        return std::nullopt;
    }
    if (!answer.result.asBool(false)) {
        return false;
    }
    // Only a post the phone accepted is kept. Beyond kMaxKept the oldest go first, so the list
    // stays bounded even if takePosts is not called.
    posts_.push_back({url, body});
    while (posts_.size() > kMaxKept) {
        posts_.pop_front();
    }
    return true;
}

std::deque<NativeHttpUtil::Post> NativeHttpUtil::takePosts() {
    std::deque<Post> taken;
    // The swap empties the kept list as it hands it over, so each post is returned once and no
    // text is copied.
    taken.swap(posts_);
    return taken;
}
