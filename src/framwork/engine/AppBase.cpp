#include "framwork/engine/AppBase.h"

#include <fmt/format.h>

#include <utility>

#include "framwork/fw.h"
#include "framwork/logger/PlainPrint.h"
#include "framwork/utils/assert.h"
#include "platform/scene/Director.h"

platform::RefPtr<AppBase> AppBase::create(std::string appName, std::string packageRoot) {
    return platform::makeRef<AppBase>(std::move(appName), std::move(packageRoot));
}

AppBase::AppBase(std::string appName, std::string root)
    : name(std::move(appName)), packageRoot(std::move(root)) {
    fw(this)->addComponent("com_event")->exportMethods();
    app = platform::WeakRef<AppBase>(this);
}

void AppBase::registerScene(std::string modulePath, SceneFactory factory) {
    scenes_.insert_or_assign(std::move(modulePath), std::move(factory));
}

void AppBase::registerView(std::string modulePath, ViewFactory factory) {
    views_.insert_or_assign(std::move(modulePath), std::move(factory));
}

void AppBase::update() {
    PlainPrint::print("update");
}

void AppBase::exit() {
    platform::Director::instance().end();
}

void AppBase::enterScene(std::string_view sceneName, const platform::Value& args, std::string_view, float,
                         const platform::Value&) {
    const std::string path = fmt::format("{}.scenes.{}", packageRoot, sceneName);
    auto it = scenes_.find(path);
    fwAssert(it != scenes_.end(), "AppBase: no scene class {}", path);
    platform::Director::instance().replaceScene(it->second(args.isNil() ? platform::Value::list() : args));
}

platform::RefPtr<platform::Node> AppBase::createView(std::string_view viewName, const platform::Value& args) {
    const std::string path = fmt::format("{}.views.{}", packageRoot, viewName);
    auto it = views_.find(path);
    fwAssert(it != views_.end(), "AppBase: no view class {}", path);
    return it->second(args.isNil() ? platform::Value::list() : args);
}

void AppBase::takeSnapshot() {
    snapshots_.push_back(globalsLister_ ? globalsLister_() : std::set<std::string>{});
    if (snapshots_.size() > 2) {
        snapshots_.erase(snapshots_.begin());
    }
}

void AppBase::printNewObjects() const {
    fwAssert(snapshots_.size() == 2, "AppBase: a leak report needs two snapshots");
    for (const std::string& object : snapshots_[1]) {
        if (!snapshots_[0].contains(object)) {
            PlainPrint::print(object);
        }
    }
}

void AppBase::onEnterBackground() {
    dispatchEvent(platform::Value::record({{"name", APP_ENTER_BACKGROUND_EVENT}}));
}

void AppBase::onEnterForeground() {
    dispatchEvent(platform::Value::record({{"name", APP_ENTER_FOREGROUND_EVENT}}));
}
