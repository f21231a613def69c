#pragma once
// The small parts of the bridge: sharing to WeChat, the phone's app-package update, the phone's analytics
// layer and the phone's HTTP post. Each operation is one static call; none keeps state of its own.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

class NativeBridge;

class NativeShare {
  public:
    // Share targets.
    struct Platform {
        static constexpr int WECHAT_FRIENDS = 0;
        static constexpr int WECHAT_MOMENTS = 1;
    };
    // Share status: 0 shared, 1 the service failed to start, 2 the app is missing, 3 it is too old,
    // 4 the file was not found. Absent when the call fails or off the phone.
    explicit NativeShare(NativeBridge* bridge = nullptr) : bridge_(bridge) {}

    std::optional<int> shareText(int platform, const std::string& text);
    std::optional<int> shareImage(int platform, const std::string& imagePath);
    std::optional<int> shareApp(int platform, const std::string& icon, const std::string& title,
                                const std::string& description, const std::string& extra);

  private:
    NativeBridge* bridge_;
};

// Android only; every operation does nothing elsewhere.
class NativeUpdate {
  public:
    explicit NativeUpdate(NativeBridge* bridge = nullptr) : bridge_(bridge) {}

    void updateAPK(const std::string& url);
    void stopUpdateTimer();
    void updateArrange();
    void checkUpdate();

  private:
    void call(const char* method, const std::string* url = nullptr);

    NativeBridge* bridge_;
};

// Android only: the call's result when it succeeds, absent when it fails or off Android.
class NativeAnalytics {
  public:
    using Parameters = std::map<std::string, std::string>;

    explicit NativeAnalytics(NativeBridge* bridge = nullptr) : bridge_(bridge) {}

    std::optional<bool> logCount(const std::string& category, const std::string& key,
                                 const std::optional<Parameters>& parameters = std::nullopt);
    std::optional<bool> logCalculate(const std::string& category, const std::string& key, int value,
                                     const std::optional<Parameters>& parameters = std::nullopt);
    std::optional<bool> logStringProperty(const std::string& category, const std::string& key,
                                          const std::string& value);
    std::optional<bool> logNumericProperty(const std::string& category, const std::string& key, int value);
    std::optional<bool> setUploadPolicy(int policy);

  private:
    NativeBridge* bridge_;
};

// The phone's HTTP post. The part keeps a short record of the posts it handed to the phone, which the
// analytics helper's tests read back.
class NativeHttpUtil {
  public:
    struct Post {
        std::string url;
        std::string body;
    };
    // The most posts kept; the oldest is dropped beyond it.
    static constexpr std::size_t kMaxKept = 64;

    explicit NativeHttpUtil(NativeBridge* bridge = nullptr) : bridge_(bridge) {}

    // Hands the URL and the body to the phone. Android: whether the phone accepted the request; other
    // platforms: nothing.
    std::optional<bool> post(const std::string& url, const std::string& body);
    // Whether posts go to the phone at all (true at start); a held-back post answers false.
    void setAccepting(bool accept) { accepting_ = accept; }
    // The accepted posts, oldest first, and the record emptied.
    std::deque<Post> takePosts();
    const std::deque<Post>& posts() const { return posts_; }

  private:
    NativeBridge* bridge_;
    std::deque<Post> posts_;
    bool accepting_ = true;
};
