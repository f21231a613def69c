#pragma once
// A bridge of its own on a recording phone, with the platform flags put back afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/native/Phone.h"
#include "platform/scene/Director.h"
#include "world/native/native.h"

class NativeFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        savedIos_ = PLATFORM_IOS;
        savedAndroid_ = PLATFORM_ANDROID;
        savedName_ = OS_NAME;
        loadOn(platform::PhoneOs::Android);
    }
    void TearDown() override {
        PLATFORM_IOS = savedIos_;
        PLATFORM_ANDROID = savedAndroid_;
        OS_NAME = savedName_;
        platform::Director::instance().reset();
    }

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
