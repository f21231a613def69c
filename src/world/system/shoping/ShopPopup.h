#pragma once
// What the shop's pop-ups share: the background panel fitted to the screen, texts from the tables, the
// listeners they hold while open (removed when they leave the scene), one close however often it is
// asked, and the follow-up that the animated close runs after the exit motion.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framwork/components/EventRecord.h"
#include "framwork/mvc/uiBase.h"
#include "platform/ui/Text.h"
#include "world/utils/UIUtil.h"

class ShopPopup : public uiBase, public PopupExtras {
  public:
    // Asks for the close with this follow-up (0: none). A second close while the first runs keeps the
    // first follow-up.
    void close(int followUp = 0);
    bool closing() const { return closing_; }
    int followUp() const { return followUp_; }

    // The animated close calls it after the exit motion: runs the follow-up once.
    void stopEvent() override;
    void onExit() override;

    // The texts of the tables, or "" for an id they lack.
    static std::string uiText(int id);
    static std::string languageText(int id);
    static std::string purchaseText(int id);

  protected:
    // The follow-up `followUp` (never 0) of the subclass.
    virtual void runFollowUp(int followUp) = 0;
    // Clean-up of the subclass when it leaves the scene, before its listeners go.
    virtual void leave() {}

    // Plays the opening sound, fits `panel` to the screen about its centre and covers the visible area.
    void openPanel(std::string_view panel);
    // Listens to the reply `key` of the network client while open.
    void listenReply(const std::string& key, EventListener handler);
    // Listens to the event center while open.
    void listenEvent(std::string_view name, EventListener handler);
    // A click handler with the click sound (unless `sound` is false).
    void onClick(std::string_view widget, std::function<void()> handler, bool sound = true);
    platform::ui::TextBase* label(std::string_view widget) const {
        return seekWidgetByName<platform::ui::TextBase>(widget);
    }
    void show(std::string_view widget, bool visible) const { seekWidgetByName(widget)->setVisible(visible); }

  private:
    bool closing_ = false;
    int followUp_ = 0;
};
