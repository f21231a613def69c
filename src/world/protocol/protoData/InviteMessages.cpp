#include "world/protocol/protoData/InviteMessages.h"

namespace protoData {

using platform::Value;

OutgoingMessage getInviteInfoReq() {
    return {"gsGetInviteInfo", Value::record()};
}

NoticeBoard readNoticeBoardMsg(const gserrproto::NoticeBoardMsg& push) {
    return {push.msg(), push.id()};
}

OutgoingMessage getCDKeyAwardReq(std::string_view typedCode) {
    std::string code(typedCode);
    // Gift codes are ASCII; other bytes (the parts of a multi-byte character) pass unchanged.
    for (char& c : code) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return {"gsGetCDKeyAwardReq", Value::record({{"cdkey", code}})};
}

std::vector<Item> readGetCDKeyAwardRsq(const gserrproto::GetCDKeyAwardRsq& reply) {
    return readItems(reply.award());
}

}  // namespace protoData
