/*
 * Runs the update as a loop of asynchronous steps: load() reads the installed version and puts up
 * a screen, pass() fetches the index, onIndex() picks the next version and fetches its package,
 * and install() switches to it and calls load() again. Finished or failed, the loop ends in
 * enterGame(). Scheduler and download callbacks run after the step that set them up has returned,
 * so the later steps get a guarded() of their own. The target, the counts and the error mark live
 * in the global Update_Data and last from pass to pass, while hasShowUpdate and
 * EnterGamePausedByUpdate hold the game back behind an open dialog.
 */
#include "upgrade/UpdateModule.h"

#include <cmath>
#include <exception>

#include "framwork/logger/logger.h"
#include "platform/base/ErrorGuard.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/native/HttpClient.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "upgrade/EntranceLayer.h"
#include "upgrade/VersionIndex.h"
#include "world/native/native.h"

namespace {

using platform::Bytes;
using platform::HttpClient;

constexpr std::size_t kIndexLimit = 1u << 20;
// 128 MiB. An index that gives a package a larger size is refused before the download starts.
constexpr std::size_t kPackageLimit = 128u << 20;
constexpr int kDialogZOrder = 99999;

// The updater's error handler: the message and the stack trace go to the log, nothing is reported.
void logUpdaterError(const std::string& message) {
    platform::logf(platform::LogLevel::Error, "update: uncaught error: {}\n{}",
                   message.empty() ? "No Tittle" : message, logger::stackTrace(1));
}

// Runs `fn`; an exception escaping it is logged by the updater's handler. Returns false when it threw.
bool underUpdaterHandler(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        logUpdaterError(e.what());
    } catch (...) {
        logUpdaterError({});
    }
    return false;
}

// Fetches `url` and then `url`.sig; `done` gets both bodies, or the reason of the first failure.
struct Timeouts {
    long connect = 3;
    long stall = 15;
    long total = 600;
};

// The two requests run one after the other: the signature is asked for only once the body has
// arrived, and `done` gets empty bodies with an error. Nothing is verified here; the callers check
// the signature before they use the body.
void fetchSigned(const std::string& url, std::size_t limit, Timeouts timeouts,
                 std::function<void(int percent)> progress,
                 std::function<void(const std::string& error, const Bytes&, const Bytes&)> done) {
    HttpClient::Request request;
    request.url = url;
    request.maxBytes = limit;
    request.connectTimeoutSeconds = timeouts.connect;
    request.stallSeconds = timeouts.stall;
    request.totalTimeoutSeconds = timeouts.total;
    if (progress) {
        request.progress = [progress](std::size_t received, std::size_t total) {
            // Without a known total there is no percent to give and no division by zero. 1500 of
            // 2000 bytes give 75.
            if (total > 0) {
                progress(static_cast<int>(std::min<std::size_t>(100, received * 100 / total)));
            }
        };
    }
    request.done = [url, timeouts, done](const HttpClient::Result& body) {
        if (!body.ok) {
            done(url + ": " + body.error, {}, {});
            return;
        }
        HttpClient::Request sig;
        sig.url = url + ".sig";
        sig.maxBytes = 1024;
        sig.connectTimeoutSeconds = timeouts.connect;
        sig.stallSeconds = timeouts.stall;
        sig.totalTimeoutSeconds = timeouts.total;
        // The body is copied into the callback, as `body` is only a reference to the first
        // request's result.
        sig.done = [url, done, data = body.body](const HttpClient::Result& signature) {
            if (!signature.ok) {
                done(url + ".sig: " + signature.error, {}, {});
                return;
            }
            done({}, data, signature.body);
        };
        HttpClient::instance().start(std::move(sig));
    };
    HttpClient::instance().start(std::move(request));
}

}  // namespace

// content_ is built from options_.root, not from the parameter, which has been moved from by then;
// this needs options_ declared before content_. self_ holds the address of this module, and its
// end tells holders of a weak pointer that the module is gone.
UpdateModule::UpdateModule(Options options)
    : options_(std::move(options)),
      content_(options_.root + "/update"),
      self_(std::make_shared<UpdateModule*>(this)) {}

void UpdateModule::run() {
    platform::setUncaughtErrorHandler(logUpdaterError);
    // The update screens are laid out at the login screens' design size.
    platform::Director::instance().setDesignResolutionSize(1440, 1920, 3);
    // The global outlives this module in the bridge: once the module is gone it does nothing.
    native.defineGlobal("showUpdateDialog",
                        [self = std::weak_ptr<UpdateModule*>(self_)](const std::optional<std::string>&) {
                            if (const auto module = self.lock()) {
                                (*module)->showUpdateDialog();
                            } else {
                                platform::logLine(platform::LogLevel::Warning,
                                                  "update: the phone's update dialog came after the updater");
                            }
                        });
    guarded([this] {
        // Leftovers go before load() asks for the active folder and reads its config.
        content_.sweep();
        first_load_module = true;
        platform::Director& director = platform::Director::instance();
        scene_ = director.getRunningScene();
        if (!scene_) {
            scene_ = platform::Scene::create();
            director.runWithScene(scene_);
        }
        load();
    });
}

// Unlike underUpdaterHandler(), an exception here also ends the update through fail(). That call
// stands after the catch blocks, so the exception is already dealt with when the game starts.
void UpdateModule::guarded(const std::function<void()>& step) {
    std::string error;
    try {
        step();
        return;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
    }
    logUpdaterError(error);
    fail("an error in the update: " + (error.empty() ? std::string("No Tittle") : error));
}

// An address of "/" counts as unset. Without a key no index could pass the signature check, so
// none is fetched.
bool UpdateModule::nothingToFetch() const {
    return config_.versionDataAddr.empty() || config_.versionDataAddr == "/" || options_.publicKeyPem.empty();
}

void UpdateModule::applySearchPaths() {
    const std::string dir = content_.activeDir();
    // Nothing has changed since the last call, so the paths stay as they are.
    if (dir == appliedDir_) {
        return;
    }
    platform::FileUtils& files = platform::FileUtils::instance();
    std::vector<std::string> paths = files.searchPaths();
    if (!appliedDir_.empty()) {
        // The strings must be built just as they were at insertion, with the closing slash, or the
        // previous version's folders would stay on the list.
        std::erase(paths, appliedDir_ + "/");
        std::erase(paths, appliedDir_ + "/res/");
    }
    if (!dir.empty()) {
        // In front of the shipped paths, so installed files win over shipped ones of the same
        // name. For "d" the list begins "d/res/", "d/".
        paths.insert(paths.begin(), {dir + "/res/", dir + "/"});
    }
    files.setSearchPaths(paths);
    appliedDir_ = dir;
}

// Runs at the start and again after each installed version. The search paths come first, so that
// the config and the new screen are read with the new content in place.
void UpdateModule::load() {
    applySearchPaths();
    config_ = UpdateConfig::read(content_.activeDir());
    // The config was just read afresh, so the override has to be applied on each load.
    if (!options_.indexUrl.empty()) {
        config_.versionDataAddr = options_.indexUrl;
    }
    if (screen_) {
        screen_->onSuccess();
    }
    screen_ = std::make_shared<UpdateUI>();
    screen_->refresh(config_.currentVersion);
    // Update_Data exists from the first index that offers a newer version. refresh() has set the
    // bar to 0, and this moves it back to the share already done: 2 of 4 versions give 50.
    if (Update_Data) {
        // The versions already installed in this run.
        screen_->onProgress(0);
    }
    if (scene_ && !screen_->root()->getParent()) {
        scene_->addChild(screen_->root());
    }
    if (nothingToFetch()) {
        enterGame();
        return;
    }
    // The pass waits for the scheduler, so load() returns first; install() can call load() for
    // version after version without the calls nesting.
    platform::Director::instance().scheduler().scheduleOnce([this](float) { guarded([this] { pass(); }); },
                                                            nullptr, 0.1f);
}

void UpdateModule::pass() {
    if (nothingToFetch()) {
        enterGame();
        return;
    }
    fetchSigned(config_.versionDataAddr, kIndexLimit,
                Timeouts{options_.connectTimeoutSeconds, options_.stallSeconds, options_.totalTimeoutSeconds},
                nullptr, [this](const std::string& error, const Bytes& text, const Bytes& signature) {
                    if (!error.empty()) {
                        fail("the version index cannot be fetched: " + error);
                        return;
                    }
                    guarded([&] { onIndex(text, signature); });
                });
}

void UpdateModule::onIndex(const Bytes& text, const Bytes& signature) {
    // The signature covers the raw bytes, so it is checked before the parser sees any of them.
    if (!platform::verifyEd25519(options_.publicKeyPem, text, signature)) {
        fail("the version index is not signed by the update key");
        return;
    }
    std::string error;
    const std::optional<VersionIndex> index =
        VersionIndex::parse(std::string(text.begin(), text.end()), config_.versionDataAddr, &error);
    if (!index) {
        fail(error);
        return;
    }
    const std::string& current = config_.currentVersion;
    const std::string& newest = index->newest();
    const std::string& lastTearing = TEARING_VERSION.back();
    if (!versionLess(lastTearing, current) && versionLess(lastTearing, newest)) {
        script_check_update_flag = true;
    }
    if (!versionLess(current, newest)) {
        enterGame();
        return;
    }
    // Worked out on the first pass only. Later passes keep the target and the count, so that the
    // progress covers the whole run.
    if (!Update_Data) {
        UpdateRunData data;
        data.targetVersion = newest;
        for (const std::string& tearing : TEARING_VERSION) {
            // The first tearing version above the installed one becomes the target, which relies
            // on the list being in rising order.
            if (versionLess(current, tearing)) {
                data.targetVersion = tearing;
                break;
            }
        }
        std::string at = current;
        for (int guard = 0; guard < 10000; ++guard) {
            const std::string next = index->successor(at);
            if (next.empty()) {
                break;
            }
            ++data.versionCount;
            if (next == data.targetVersion) {
                break;
            }
            at = next;
        }
        Update_Data = data;
    }
    const std::string next = index->successor(current);
    if (next.empty() || Update_Data->hasError) {
        enterGame();
        return;
    }
    for (const std::string& tearing : TEARING_VERSION) {
        if (versionLess(current, tearing) && !versionLess(next, tearing)) {
            enterGame();
            return;
        }
    }
    // Each install must raise the version; a chain that led back would otherwise be installed over
    // and over.
    if (!versionLess(current, next)) {
        fail("the index's chain does not rise at " + current);
        return;
    }
    const std::string url = index->packageAddress(next);
    const std::uint64_t size = index->packageSize(next);
    if (url.empty() || size == 0 || size > kPackageLimit) {
        fail("the index names no package of a usable size for " + next);
        return;
    }
    // The size from the signed index is also the download limit, and the body must then match it
    // exactly.
    fetchSigned(
        url, static_cast<std::size_t>(size),
        Timeouts{options_.connectTimeoutSeconds, options_.stallSeconds, options_.totalTimeoutSeconds},
        [this](int percent) {
            if (screen_) {
                screen_->onProgress(percent);
            }
        },
        [this, next, size](const std::string& fetchError, const Bytes& package,
                           const Bytes& packageSignature) {
            if (!fetchError.empty()) {
                fail("the package of " + next + " cannot be fetched: " + fetchError);
                return;
            }
            if (package.size() != size) {
                fail("the package of " + next + " is not of the size the index gives");
                return;
            }
            guarded([&] { install(next, package, packageSignature); });
        });
}

// All checks run on the staging folder, and commit() comes last, so a refused package leaves the
// installed content in use.
void UpdateModule::install(const std::string& next, const Bytes& package, const Bytes& signature) {
    if (!platform::verifyEd25519(options_.publicKeyPem, package, signature)) {
        fail("the package of " + next + " is not signed by the update key");
        return;
    }
    std::string error;
    const std::string staging = content_.beginStaging(next, &error);
    if (staging.empty()) {
        fail(error);
        return;
    }
    if (std::string why = platform::unpackArchive(package, staging); !why.empty()) {
        content_.sweep();
        fail("the package of " + next + " is refused: " + why);
        return;
    }
    // The next pass takes the installed version from this config. With another version in it, the
    // chain would go on from the wrong place.
    if (UpdateConfig::read(staging).currentVersion != next) {
        content_.sweep();
        fail("the package of " + next + " does not carry its own version");
        return;
    }
    if (std::string why = content_.commit(next); !why.empty()) {
        content_.sweep();
        fail(why);
        return;
    }
    content_.sweep();
    platform::logf(platform::LogLevel::Info, "update: version {} installed", next);
    // Shown before the count goes up, or this version would count twice: with 4 versions and 1
    // done, 25 + 25 gives 50, not 75.
    if (screen_) {
        screen_->onProgress(100);
    }
    ++Update_Data->currentCount;
    load();
}

void UpdateModule::fail(const std::string& why) {
    lastError_ = why;
    platform::logf(platform::LogLevel::Warning, "update: {}; the game starts on the installed data", why);
    if (Update_Data) {
        // Keeps a later onIndex() from fetching another package in this run.
        Update_Data->hasError = true;
    }
    if (screen_) {
        screen_->onError(1);
    }
    enterGame();
}

// May be called repeatedly: while the dialog is open it only notes that the game is waiting, and
// the dialog's answer calls it again.
void UpdateModule::enterGame() {
    if (gameStarted_) {
        return;
    }
    if (hasShowUpdate) {
        if (screen_) {
            screen_->onPreOver();
        }
        EnterGamePausedByUpdate = true;
        return;
    }
    if (screen_) {
        screen_->onOver();
    }
    scene_.reset();
    EnterGamePausedByUpdate = false;
    ENTRANCE_LAYER_HAS_RUN = false;
    // Set before startGame() runs. If that throws inside a guarded step, fail() comes back here
    // and must not start the game a second time.
    gameStarted_ = true;
    if (PLATFORM_ANDROID) {
        native.callAndroid("crashreport/CrashReport", "setAppVersion", {config_.currentVersion},
                           "(Ljava/lang/String;)V");
    }
    if (options_.startGame) {
        options_.startGame();
    }
}

void UpdateModule::showUpdateDialog() {
    if (options_.gameShowedUpdate && options_.gameShowedUpdate()) {
        return;
    }
    // An error in the dialog is only logged; the update itself goes on.
    underUpdaterHandler([this] { openUpdateDialog(); });
}

void UpdateModule::openUpdateDialog() {
    if (hasShowUpdate) {
        return;
    }
    GLOBAL_DISABLE_CHECKUPDATE = true;
    hasShowUpdate = true;
    native.update.stopUpdateTimer();
    dialog_ = UpdateHintUI::create("检测到游戏版本更新，点击确定前往下载", [this](bool ok) {
        if (ok) {
            native.update.updateArrange();
        }
        // Cleared before enterGame(), which would otherwise see an open dialog and pause again.
        hasShowUpdate = false;
        if (EnterGamePausedByUpdate) {
            EnterGamePausedByUpdate = false;
            enterGame();
        }
    });
    if (!dialog_) {
        return;
    }
    // scene_ is let go when the game starts; from then on the dialog stands on whatever scene is
    // running.
    platform::Scene* scene = scene_ ? scene_.get() : platform::Director::instance().getRunningScene();
    if (scene) {
        scene->addChild(dialog_->root(), kDialogZOrder);
        dialog_->enter();
    }
}
