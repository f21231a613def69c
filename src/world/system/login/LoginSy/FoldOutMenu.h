#pragma once
// What the title's and the map's menus share: a fold-out picture that grows in from a fifth of its size,
// the entries answering once it has grown, and the fold back in that closes the menu.
#include <functional>

#include "framwork/mvc/uiBase.h"
#include "platform/base/Ref.h"

class FoldOutMenu : public uiBase {
  public:
    // Seconds the fold-out takes to open and to close.
    static constexpr float kFoldSeconds = 0.1f;

    // Folds the menu in, then closes it.
    virtual void foldIn() = 0;

    bool isOpen() const { return open_; }

  protected:
    // The picture `image` grows in; then the menu is open and `opened` runs, unless the menu began folding
    // in meanwhile.
    void unfold(const char* image);
    // The menu button and the area around the menu fold the menu in.
    void foldOnTap(const char* menuButton, const char* around);
    // A tap on the entry `name` runs `action`; the entry has the button sound.
    void bindEntry(const char* name, std::function<void()> action);
    // The start of the fold in: false when it has begun already.
    bool beginFoldIn();
    // The picture `image` shrinks back, then `then` runs.
    void foldImage(const char* image, std::function<void()> then);

    // The picture has grown: the entries show and answer.
    virtual void opened() = 0;

    platform::WeakRef<platform::Node> parUI;
    bool open_ = false;
    bool closing_ = false;
};
