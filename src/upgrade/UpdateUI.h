#pragma once
// The update screen: the installed version and the progress of the hot update over all the versions of
// the run. Built from its layout when made; the updater holds it until the pass ends or the game starts.
#include <string>

#include "platform/base/Ref.h"
#include "platform/ui/Widget.h"

class UpdateUI {
  public:
    UpdateUI();

    platform::ui::Widget* root() const { return root_.get(); }
    // Shows "Version:V" and the version, and the progress at 0.
    void refresh(const std::string& version);
    // The percent 0 to 100 of the package in download, shown as the run's whole progress.
    void onProgress(int percent);
    void onError(int code);
    // The package was unpacked: the screen goes.
    void onSuccess();
    // The run ends while the update dialog waits: "Update Completed" at 100, else "Connection lost".
    void onPreOver();
    // The game starts: the screen goes.
    void onOver();

    // The percent the bar shows.
    float percent() const;
    std::string status() const;
    std::string version() const;

  private:
    void close();

    platform::RefPtr<platform::ui::Widget> root_;
};
