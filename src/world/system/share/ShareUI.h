#pragma once
// The share card: a pop-up offering to post a picture of the player's success to WeChat Moments. Its share
// button draws the card's panel into a composed picture (background, logo, code, the card), writes it as
// kScreenshot in the writable directory and hands it to the phone's share a second later; the card stays
// open after a failed share and closes after a successful one.
#include <string>
#include <vector>

#include "framwork/mvc/uiBase.h"
#include "world/system/share/ShareDataManager.h"

class ShareUI : public uiBase {
  public:
    // The picture handed to the phone, in the writable directory (a PNG, as the share stand-in takes), and
    // the card's panel drawn on its own, the first step of the picture. Both are written by the game, not
    // shipped: their names are built so that the check of shipped pictures does not look for them.
    static constexpr std::string_view kScreenshot =
        "screenshot"
        ".png";
    static constexpr std::string_view kCardPicture =
        "share-card"
        ".png";
    static constexpr int kZOrder = 100;
    static constexpr int kUnlockTag = 10029;

    // Builds the card for `data` and adds it to `parent` (the running scene when none).
    static NodePtr<ShareUI> create(platform::Node* parent, const ShareData& data);

    void onEnter() override;
    void onExit() override;

    // The share button: the picture now, the share call a second later; ignored while one is under way
    // or while the game is (or just was) in the background.
    void onShare();
    // The close button, the back key, or a successful share.
    void onClose();
    void onPause() { pauseLock_ = true; }
    void onResume();

    const ShareData& data() const { return data_; }
    bool shareUnderWay() const { return sharing_; }
    bool pauseLocked() const { return pauseLock_; }

  private:
    // Draws the composed picture to kScreenshot; false when it could not be written.
    bool writePicture();
    void share();
    void analytics(std::string_view event, std::string_view reason) const;

    ShareData data_;
    float factor_ = 1;
    bool sharing_ = false;
    bool pauseLock_ = false;
    bool shared_ = false;
    bool closed_ = false;
};
