#pragma once
// A bridge of its own on a recording phone, with the platform flags put back afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/native/Phone.h"
#include "world/native/native.h"

class NativeFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        savedIos_ = PLATFORM_IOS;
        savedAndroid_ = PLATFORM_ANDROID;
        savedName_ = OS_NAME;
        loadOn(platform::PhoneOs::Android);
    }
    // Restores the platform flags and clears the director, which holds the bridge's pending answers.
    void TearDown() override;

    // Loads the bridge again on a new recording phone posing as `os`.
    void loadOn(platform::PhoneOs os) {
        auto recording = std::make_unique<platform::RecordingPhone>(os);
        phone = recording.get();
        bridge.load(std::move(recording));
    }

    NativeBridge bridge;
    platform::RecordingPhone* phone = nullptr;

  private:
    bool savedIos_ = false;
    bool savedAndroid_ = false;
    std::string savedName_;
};
