#pragma once
// The stage map's background images: the few around the current chapter load at once, the rest in the
// background, nearest first, each announced on the event center under its own path once loaded (the map
// places it then); before a battle the images far from the chapter played leave the texture cache. One
// object for the whole run, across map visits and battles: the stage system holds it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

class StageImageManager {
  public:
    StageImageManager();
    StageImageManager(const StageImageManager&) = delete;
    StageImageManager& operator=(const StageImageManager&) = delete;

    // The image paths by index, 0 to 2 x max_chapter.
    const std::vector<std::string>& textures() const { return textures_; }
    int highestIndex() const { return static_cast<int>(textures_.size()) - 1; }

    // Loads the window of `chapter` at once and queues the others; ignored while a load runs.
    void loadTexturesAnsync(std::optional<int> chapter);
    // Removes the images outside the window of the chapter (the one given last when none is given) from
    // the texture cache; while a load runs it runs again when the load ends.
    void unloadTexture(std::optional<int> chapter);

    // The loader's callbacks: an image is ready, and the queue is done.
    void loadStageImageStepCallback(const std::string& path);
    void loadStageImageCompleteCallback();

    bool loading() const { return _loading; }
    bool needUnload() const { return _needUnload; }

  private:
    std::vector<std::string> textures_;
    bool _loading = false;
    bool _needUnload = false;
    std::optional<int> _unloadChapter;
    int pending_ = 0;
    // The loader's callbacks hold it weakly: a load that ends after the manager is gone reports nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
