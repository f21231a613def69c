#pragma once
// The image preloader: loads a list of images into the engine's texture cache asynchronously, one
// after another (startLoad) or all at once (loadDirectly), and reports each finished image and the end
// of the list. The scene manager loads a scene's textures with it before showing the scene.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class addImageAsync : public std::enable_shared_from_this<addImageAsync> {
  public:
    // Starts loading `path` and calls `done` on the main thread once it is in the cache, never from
    // inside the call. The default is the texture cache's addImageAsync; tests install their own.
    using Loader = std::function<void(const std::string& path, std::function<void()> done)>;

    // A preloader with nothing waiting. It keeps itself alive while a load of it is under way.
    static std::shared_ptr<addImageAsync> create();
    // Installs the loader for every preloader; an empty one restores the texture cache. Returns the
    // previous one (empty for the texture cache).
    static Loader setLoader(Loader loader);

    // Appends a path; an empty path stops on an assertion.
    void addImage(std::string_view path);
    void setCallBack(std::function<void()> handler) { _callBack = std::move(handler); }
    void setStepCallBack(std::function<void(const std::string& path)> handler) {
        _step_call_back = std::move(handler);
    }

    // Loads the waiting images one at a time in the order added. The step callback gets each finished
    // image but the last; the end callback runs once after the last image, or at once when nothing
    // waits.
    void startLoad();
    // Loads every waiting image at once; once all have completed the waiting list is emptied and the
    // end callback runs (at once when nothing waits). The step callback is not used.
    void loadDirectly();

    // The path being loaded; none before the first load and after the end callback ran.
    const std::optional<std::string>& getCurLoadImageName() const { return _cur_load; }
    // No path waiting: already true while the last image of startLoad loads.
    bool isEnd() const { return _container.empty(); }

  private:
    addImageAsync() = default;
    void step();
    static void load(const std::string& path, std::function<void()> done);

    std::deque<std::string> _container;
    std::function<void()> _callBack;
    std::function<void(const std::string&)> _step_call_back;
    std::optional<std::string> _cur_load;

    static inline Loader installedLoader_;
};
