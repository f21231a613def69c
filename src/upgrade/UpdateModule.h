#pragma once
// The hot updater: before the game starts it brings the installed data up to date one version at a
// time. Each pass reads the signed version index, and when a newer version is due below the next
// tearing version it downloads that version's signed package, checks its size and signature, unpacks it
// into a staging folder and switches the installed content to it; then the next pass runs on what was
// just installed. Nothing is due, a tearing version next, or any failure: the game starts on what is
// installed. Packages carry data only (tables, layouts, stages, pictures, sounds), never code.
#include <functional>
#include <memory>
#include <string>

#include "platform/native/PackageArchive.h"
#include "platform/scene/Scene.h"
#include "upgrade/UpdateConfig.h"
#include "upgrade/UpdateHintUI.h"
#include "upgrade/UpdateUI.h"

class UpdateModule {
  public:
    struct Options {
        std::string indexUrl;      // the version index ("" for no hot update)
        std::string publicKeyPem;  // the key that signs the index and the packages
        std::string root;          // the download directory (the installed content lives under it)
        long connectTimeoutSeconds = 3;
        // A transfer that moves slower than a trickle for this long is given up, as one that takes
        // longer than the total.
        long stallSeconds = 15;
        long totalTimeoutSeconds = 600;
        // Loads the game's entry; runs at most once.
        std::function<void()> startGame;
        // Whether the game object exists and has shown its own update alert; the phone's dialog then
        // stays away.
        std::function<bool()> gameShowedUpdate;
    };

    explicit UpdateModule(Options options);
    UpdateModule(const UpdateModule&) = delete;
    UpdateModule& operator=(const UpdateModule&) = delete;

    // Installs the updater's error handler, sweeps what a crash left, puts the content in use first on
    // the search paths, shows the update screen on the running scene (an empty one when none runs) and
    // runs the first pass. With no index or no key to check it with, the game starts at once.
    void run();
    // The phone announces a new app package (global `showUpdateDialog`).
    void showUpdateDialog();

    // The folder of the content in use, "" for the shipped content.
    std::string activeDir() const { return content_.activeDir(); }
    const UpdateConfig& config() const { return config_; }
    UpdateUI* screen() const { return screen_.get(); }
    UpdateHintUI* dialog() const { return dialog_.get(); }
    bool gameStarted() const { return gameStarted_; }
    // Why the last pass started the game ("" when nothing failed).
    const std::string& lastError() const { return lastError_; }

  private:
    void load();
    void pass();
    void onIndex(const platform::Bytes& text, const platform::Bytes& signature);
    void download(const std::string& next);
    void install(const std::string& next, const platform::Bytes& package, const platform::Bytes& signature);
    void fail(const std::string& why);
    void enterGame();
    void openUpdateDialog();
    void applySearchPaths();
    bool nothingToFetch() const;
    // Runs `step` under the updater's error handler; an error in it starts the game on what is installed.
    void guarded(const std::function<void()>& step);

    Options options_;
    platform::InstalledContent content_;
    UpdateConfig config_;
    std::shared_ptr<UpdateUI> screen_;
    std::shared_ptr<UpdateHintUI> dialog_;
    // The scene the update screens stand on until the game starts.
    platform::RefPtr<platform::Scene> scene_;
    std::string appliedDir_;
    std::string lastError_;
    bool gameStarted_ = false;
    // What the phone's global reaches this module through while it lives.
    std::shared_ptr<UpdateModule*> self_;
};
