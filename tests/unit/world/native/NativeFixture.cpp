/*
 * Undoes what loading bridges leaves in process-wide state, so nothing leaks into later tests.
 */
#include "NativeFixture.h"

#include "platform/scene/Director.h"

void NativeFixture::TearDown() {
    PLATFORM_IOS = savedIos_;
    PLATFORM_ANDROID = savedAndroid_;
    OS_NAME = savedName_;
    platform::Director::instance().reset();
}
