// The map's collection of system mails on a started game, requests caught before the network: the button
// arms the connection-failed dialog for its waiting overlay, every mail is acknowledged, and once the last
// page is in the map's system-mail icon goes and the awards step through the award pop-up.
#include <gtest/gtest.h>

#include <string>

#include "common.pb.h"
#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "platform/base/Value.h"
#include "rank.pb.h"
#include "tests/unit/support/GameFixture.h"
#include "world/network/network.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/mail/MailSysUI.h"
#include "world/system/mail/SysMailCollect.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

class SysMailCollectTest : public GameFixture {
  protected:
    static void page(const rankproto::MailListRsp& reply, int retcode = 0) {
        g_gi->network->onData(platform::Value::record(
            {{"data",
              platform::Value::record(
                  {{"cmd", 566}, {"retcode", retcode}, {"data", reply.SerializePartialAsString()}})}}));
        // The test's client has no socket, which its frame handling announces as a link down: the link is
        // up again, as a real reply would have found it.
        g_connetNetStatus = true;
        frames(1);
    }
    static void addMail(rankproto::MailListRsp& reply, std::uint32_t id, std::uint32_t subject,
                        std::vector<std::pair<std::uint32_t, std::uint32_t>> items) {
        PbCommon::Mail* mail = reply.add_mails();
        mail->set_id(id);
        mail->set_sender_roleid("0");
        mail->set_sender_name("system");
        mail->set_subject(subject);
        mail->set_tag(id + 100);
        for (const auto& [key, value] : items) {
            PbCommon::GiveItemElem* item = mail->mutable_items()->add_items();
            item->set_type(0);
            item->set_key(key);
            item->set_value(value);
        }
    }
};

TEST_F(SysMailCollectTest, TheLastPageHidesTheSystemMailIconAndStepsThroughTheAwardsOfBothPages) {
    StageUI* map = openBareMap();
    ASSERT_NE(map, nullptr);
    g_connetNetStatus = true;
    map->sysmailCallBack(platform::Value::record({{"value", 2}}));
    frames(1);
    ASSERT_TRUE(map->seekWidgetByName("01JM_YouJian01panel")->isVisible());
    data().showNotNetPrompet_t.value = false;
    tapWidget(map->seekWidgetByName("01JM_YouJian02button"));
    EXPECT_TRUE(data().showNotNetPrompet_t.value) << "a run-out overlay shows the connection-failed dialog";
    ASSERT_EQ(sentOf("gsSysMailList").size(), 1u);

    rankproto::MailListRsp first;
    first.set_roleid("1");
    first.set_finish(0);
    addMail(first, 1, PbCommon::E_MailSubject_System, {{2001, 100}, {145, 2}});
    addMail(first, 2, 1, {{2000, 1}});
    page(first);
    EXPECT_EQ(map->node()->getChildByTag(g_UI_tag_SYSMAILUI), nullptr) << "more pages follow";
    EXPECT_TRUE(map->seekWidgetByName("01JM_YouJian01panel")->isVisible());
    rankproto::MailListRsp last;
    last.set_roleid("1");
    last.set_finish(1);
    addMail(last, 3, PbCommon::E_MailSubject_System, {{2000, 3}});
    page(last);
    EXPECT_EQ(sentOf("gsCheckMail").size(), 3u) << "every mail acknowledged";
    auto* popup = dynamic_cast<MailSysUI*>(map->node()->getChildByTag(g_UI_tag_SYSMAILUI));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->node()->getLocalZOrder(), 99999);
    EXPECT_EQ(popup->awardCount(), 3);
    EXPECT_FALSE(map->seekWidgetByName("01JM_YouJian01panel")->isVisible())
        << "the icon goes before the awards";
    frames(2);
    EXPECT_FALSE(map->seekWidgetByName("01JM_YouJian01panel")->isVisible()) << "and stays away";
}

}  // namespace
