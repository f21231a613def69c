/*
 * Checks that the invite and gift-code requests carry the right name and fields, and that the
 * notice-board push and the gift-code reply read back as expected.
 */
#include "world/protocol/protoData/InviteMessages.h"

#include <gtest/gtest.h>

#include "tests/unit/world/protocol/protoData/MessageCheck.h"

using namespace protoData;
using platform::Value;

TEST(InviteMessagesTest, RequestsCarryEveryField) {
    protoDataTest::expectBuilt({
        {"invite information", getInviteInfoReq(), "gsGetInviteInfo", Value::record()},
        {"a gift code in upper case", getCDKeyAwardReq("ab12-cdX"), "gsGetCDKeyAwardReq",
         Value::record({{"cdkey", "AB12-CDX"}})},
        {"an empty code", getCDKeyAwardReq(""), "gsGetCDKeyAwardReq", Value::record({{"cdkey", ""}})},
    });
}

TEST(InviteMessagesTest, TheNoticeBoardOpensForANewNoticeOrTheFirstLogin) {
    gserrproto::NoticeBoardMsg push;
    push.set_msg("Maintenance at 3:00");
    push.set_id(12);
    const NoticeBoard board = readNoticeBoardMsg(push);
    EXPECT_EQ(board.text, "Maintenance at 3:00");
    EXPECT_EQ(board.id, 12u);
    // The first argument is compared with the notice's id 12: 11 differs, so the board opens. With
    // 12 the notice is not new, and only the first-login flag opens it.
    EXPECT_TRUE(board.opens(11, false));
    EXPECT_FALSE(board.opens(12, false));
    EXPECT_TRUE(board.opens(12, true));
    // Both reasons to open hold here, an unset id that differs from 5 and a first login, yet the
    // missing text outweighs them.
    EXPECT_FALSE(readNoticeBoardMsg(gserrproto::NoticeBoardMsg()).opens(5, true))
        << "an empty text is no notice";
}

TEST(InviteMessagesTest, TheGiftCodeReplyListsItsItemsInOrder) {
    gserrproto::GetCDKeyAwardRsq reply;
    // The ids are not in ascending order, so a reader that sorted them would fail.
    for (const auto& [id, num] :
         std::vector<std::pair<std::uint32_t, std::uint32_t>>{{2001, 100}, {145, 2}}) {
        auto* i = reply.add_award();
        i->set_id(id);
        i->set_num(num);
    }
    EXPECT_EQ(readGetCDKeyAwardRsq(reply), (std::vector<Item>{{2001, 100}, {145, 2}}));
}
