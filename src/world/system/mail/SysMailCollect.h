#pragma once
// The stage map's claim of its system mails: it asks the game server for the system-mail list, settles
// every mail of every page as agreed (the server credits their goods), and once the last page has come
// shows the awards of those mails one at a time in the award pop-up. It is an invisible child of the map
// while the list is on its way, so its reply listener goes with the map.
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "world/system/mail/MailSysUI.h"

class SysMailCollect : public platform::Node {
  public:
    // Starts a claim over `map` (nothing while one is under way); the request waits for the link as the
    // map's other requests do.
    static void start(platform::Node* map);

    void onExit() override;
    // One page of the system-mail list reply.
    void onPage(const platform::Value& event);

    static constexpr int kTag = 10181;

  private:
    void removeListener();

    std::vector<AwardEntry> awards_;
    std::string handle_;
};
