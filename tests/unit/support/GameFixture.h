#pragma once
// A started game for the unit tests of the screens: a fresh game object on a save folder of the case's
// own, every request it sends caught before the network (its registry key and fields, in order), and the
// player's hands: frames of the fixed step, taps on widgets, the back key, the chapter map opened; and
// replies built as the network client hands them over.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/message.h>

#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "tests/support/TempDir.h"
#include "world/utils/GAME_DATA_INFO.h"

class StageUI;
namespace platform {
class Node;
namespace ui {
class Widget;
}
}  // namespace platform

// A request the game sent: the registry entry it names ("gsSendMail") and the fields it was given.
struct SentRequest {
    std::string key;
    platform::Value fields;
};

class GameFixture : public ::testing::Test {
  protected:
    // A new folder for the case, and the game started on it.
    void SetUp() override;
    // The game stopped and the folder removed.
    void TearDown() override;

    // Starts the game on the case's folder, with what an earlier start saved there; requests go to `sent`.
    void startGame();
    // Shuts the game down with the link marked down and the director emptied.
    static void stopGame();

    static void frames(int n);
    // The stage system run anew with `args` (the running one stopped first) and its map after three frames.
    static StageUI* openMap(const platform::Value& args = {});
    // The map as openMap gives it, less what a fresh save opens it on (the new player's story and the
    // queued prompts): the bare map.
    static StageUI* openBareMap();
    // A touch down and up at the widget's centre, one frame each.
    static void tapWidget(platform::ui::Widget* widget);
    // The back key pressed and released, then `framesAfter` frames.
    static void pressBack(int framesAfter);
    // Whether the node hangs in the running scene.
    static bool inScene(platform::Node* node);
    // Whether a pop-up is still alive and in the running scene: a closed one may be freed already, so it
    // is probed through a weak handle taken while it was open.
    static bool shown(const platform::WeakRef<platform::Node>& node) { return node && inScene(node.get()); }
    static GameDataInfo& data() { return GAME_DATA_INFO; }
    // A reply as the network client hands it to listeners: the return code and the decoded message (none:
    // a reply without a body).
    static platform::Value replyFrame(int retcode,
                                      std::unique_ptr<google::protobuf::Message> message = nullptr);

    // The keys of the requests sent, in order.
    std::vector<std::string> sentKeys() const;
    // The requests sent with `key`, in order.
    std::vector<SentRequest> sentOf(std::string_view key) const;

    std::vector<SentRequest> sent;
    // The writable folder, made by the game inside the case's own temporary folder.
    testsupport::TempDir folder_{"hexpop-game"};
    std::filesystem::path dir_;
};
