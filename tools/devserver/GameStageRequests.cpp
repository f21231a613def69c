// The game server's stages and chapters: star awards, chapter locks and their unlocking, stage scores
// and the stage log.
#include <algorithm>

#include "gs.pb.h"
#include "gs_err.pb.h"
#include "logsvr.pb.h"
#include "tools/devserver/GameCommands.h"
#include "tools/devserver/GameRequests.h"
#include "tools/devserver/GameService.h"

namespace devserver {

using namespace gamecmd;

// Star awards are taken strictly in order. "starawardlevel" holds the id of the next award to
// claim, starting at 1, and moves up by one with each claim.
void GameService::starAward(Request& r) {
    gsproto::StarAwardItemsReq req;
    if (!parse(r, req)) {
        return;
    }
    const std::int64_t level = store_.value(r.role, "starawardlevel", 1);
    const auto row = tables_.starRewards.find(req.starawardid());
    if (row == tables_.starRewards.end()) {
        refuse(r, ERR_STARAWARD_ID_ERROR);
        return;
    }
    // With level 3 stored, id 2 was already taken, id 4 must wait for 3, and only 3 goes on to the
    // star check.
    if (req.starawardid() < level) {
        refuse(r, ERR_STARAWARD_ALREADY_GET);
        return;
    }
    if (req.starawardid() > level) {
        refuse(r, ERR_STARAWARD_LAST_NOT_GET);
        return;
    }
    if (totalStars(r.role) < row->second.stars) {
        refuse(r, ERR_STARAWARD_ID_ERROR);
        return;
    }
    Changes changes;
    grant(r.role, {row->second.award}, changes);
    // Moving the level on is what makes a repeated request fail as already taken.
    store_.setValue(r.role, "starawardlevel", level + 1);
    r.out.sendEmpty(r.conn, CMD_STAR_AWARD_ITEMS_RSP);
    pushChanges(r.role, changes, r.out);
}

// Buys the role out of the chapter lock that updateChapterLockState recorded. The price is that of
// the chapter's first stage in the server's table, so the request names just the chapter.
void GameService::chapterUnlockByMoney(Request& r) {
    gsproto::ChapterUnlockByMoney req;
    if (!parse(r, req)) {
        return;
    }
    // Chapter 1 leads to stage 1 and chapter 2 to stage kStagesPerChapter + 1. Chapter 0 has no
    // first stage and is refused by its own test, whatever the computed key finds.
    const auto first = tables_.stages.find((req.chapter_id() - 1) * kStagesPerChapter + 1);
    if (req.chapter_id() == 0 || first == tables_.stages.end()) {
        refuse(r, ERR_CHAPTER_NOT_EXIST);
        return;
    }
    // The chapter must be the recorded one and still be locked. This stands before the payment, so
    // a request repeated after the unlock is refused without costing anything.
    if (store_.value(r.role, "lock_chapter", 1) != req.chapter_id() ||
        store_.value(r.role, "lock_locked", 0) == 0) {
        refuse(r, ERR_CHAPTER_ID_ERROR);
        return;
    }
    Changes changes;
    if (!spend(r.role, first->second.unlockMoney, changes)) {
        refuse(r, ERR_CHAPTER_LACK_MONEY);
        return;
    }
    // "lock_chapter" keeps its value, which lets the check above tell an opened chapter from one
    // never locked. The helpers gathered for the lock are dropped, as it no longer needs them.
    store_.setValue(r.role, "lock_locked", 0);
    store_.setValue(r.role, "lock_end", 0);
    store_.clearHelpers(r.role, HelpKind::ChapterLock);
    gsproto::ChapterUnlockByMoneyRsp rsp;
    rsp.set_chapter_id(req.chapter_id());
    reply(r, CMD_BUY_CHAPTER_UNLOCK_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

// Records the lock state the game reports and sends no reply. chapterUnlockByMoney later relies on
// these values.
void GameService::updateChapterLockState(Request& r) {
    gsproto::UpdateChapterLockState req;
    if (!parse(r, req)) {
        return;
    }
    const std::uint32_t chapter = std::clamp<std::uint32_t>(req.lock_chapter_id(), 1, kMaxChapter);
    // Helpers belong to the chapter they were gathered for, so they are cleared when the chapter
    // changes and kept when the same one is reported again. The comparison must come before
    // "lock_chapter" is overwritten below.
    if (static_cast<std::int64_t>(chapter) != store_.value(r.role, "lock_chapter", 1)) {
        store_.clearHelpers(r.role, HelpKind::ChapterLock);
    }
    store_.setValue(r.role, "lock_chapter", chapter);
    store_.setValue(r.role, "lock_locked", req.lock() ? 1 : 0);
    // The request's timestamp is used as a length of time, not a moment: 600 sent at time 1000
    // gives an end of 1600. An open chapter stores 0.
    store_.setValue(r.role, "lock_end", req.lock() ? now_() + req.timestamp() : 0);
}

// Merges the game's scores into the stored ones and answers with the complete merged list, paged
// by sendStageScores, even if nothing was taken over.
void GameService::stageScoreSync(Request& r) {
    gserrproto::NTFStageScoreReqEx req;
    if (!parse(r, req)) {
        return;
    }
    const auto scores = store_.stageScores(r.role);
    bool changed = false;
    for (const auto& s : req.stagescorelist().scores()) {
        if (s.stageid() == 0 || s.stageid() > kMaxStage || s.score() == 0) {
            continue;
        }
        const auto it = scores.find(s.stageid());
        if (it != scores.end() && it->second.score >= s.score()) {
            continue;
        }
        // The game's stars are capped at 3, and the larger of that and the table's figure is kept.
        // 5 sent with 2 from the table gives 3; 1 sent with 2 from the table gives 2.
        const std::uint32_t star =
            std::max(std::min<std::uint32_t>(s.star(), 3), tables_.starsFor(s.stageid(), s.score()));
        store_.setStageScore(r.role, s.stageid(), {s.score(), star});
        changed = true;
    }
    // The version rises by one per upload, however many stages changed, and stays as it is when
    // none did.
    if (changed) {
        store_.setValue(r.role, "stage_version", store_.value(r.role, "stage_version", 1) + 1);
    }
    sendStageScores(r);
}

void GameService::sendStageScores(Request& r) {
    const auto scores = store_.stageScores(r.role);
    const std::uint32_t current = currentStage(r.role);
    const std::uint32_t stars = totalStars(r.role);
    const auto version = static_cast<std::uint64_t>(store_.value(r.role, "stage_version", 1));
    auto it = scores.begin();
    // The body runs at least once, so a role without scores still gets one empty page marked as
    // finished. With a page size of 100, 250 scores go out as 100, 100 and 50, with finish 0, 0
    // and 1; 200 scores make exactly two pages.
    do {
        gserrproto::NTFStageScoreRspEx page;
        page.set_roleid(std::to_string(r.role));
        page.set_currentstage(current);
        page.set_totalstarcount(stars);
        page.set_curversion(version);
        auto* list = page.mutable_stagescorelist();
        // `it` lives outside the page loop and carries on where the last page stopped. The page
        // size must be at least 1, or it would never advance and the outer loop would not end.
        for (int n = 0; it != scores.end() && n < config_.pageSize; ++it, ++n) {
            auto* s = list->add_scores();
            s->set_stageid(it->first);
            s->set_score(it->second.score);
            s->set_star(it->second.star);
        }
        page.set_finish(it == scores.end() ? 1 : 0);
        reply(r, NTF_STAGESCORE_RSP_EX, page);
    } while (it != scores.end());
}

// Takes a single result. Unlike stageScoreSync, it requires the stage to be reached and works out
// the stars from the table alone.
void GameService::setStageScore(Request& r) {
    gserrproto::SetStageScoreReqEx req;
    if (!parse(r, req)) {
        return;
    }
    // A score counts only for a stage the role has reached: the client's word alone does not skip stages.
    if (req.stageid() >= 1 && req.stageid() <= currentStage(r.role) && req.score() > 0) {
        const auto scores = store_.stageScores(r.role);
        const auto it = scores.find(req.stageid());
        // Only a strictly higher score is stored, so sending the same result again does not raise
        // the version.
        if (it == scores.end() || it->second.score < req.score()) {
            store_.setStageScore(r.role, req.stageid(),
                                 {req.score(), tables_.starsFor(req.stageid(), req.score())});
            store_.setValue(r.role, "stage_version", store_.value(r.role, "stage_version", 1) + 1);
        }
    }
    // Sent whether or not the score was taken; the version shows the game which state the server
    // now holds.
    gserrproto::SetStageScoreRspEx rsp;
    rsp.set_roleid(std::to_string(r.role));
    rsp.set_curversion(static_cast<std::uint64_t>(store_.value(r.role, "stage_version", 1)));
    reply(r, CMD_SET_STAGE_SCORE_RSP_EX, rsp);
}

void GameService::stageLog(Request& r) {
    logsvrproto::StageLogInfo req;
    if (!parse(r, req)) {
        return;
    }
    // Kept as one line of text, such as "stage 12 score 3400 won". No reply is sent.
    store_.addStageLog(r.role,
                       "stage " + std::to_string(req.stageid()) + " score " + std::to_string(req.scores()) +
                           (req.succ() != 0 ? " won" : " not won"),
                       now_());
}

}  // namespace devserver
