/*
 * Sends a series of eliminate reports through RuleServices and checks, from a listener on the
 * event centre, what each one carried. The listener copies the fields it needs into a Seen during
 * the event, because the record behind a report is used again by a later one. After the loop each
 * Seen is compared with the Report it came from, then the record addresses are compared with each
 * other.
 */
#include "world/system/game/logic/RuleServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "platform/base/Value.h"

namespace {

// What a listener of the eliminate report saw.
struct Seen {
    std::vector<Bubble*> bubbles;
    platform::Ref* target = nullptr;
    bool hasTarget = false;
    bool hasFire = false;
    // Kept for its address only; by the time it is compared, a later report may have changed its
    // contents.
    const platform::ValueRecord* record = nullptr;
};

}  // namespace

TEST(RuleServicesTest, EliminateReportsShowTheirOwnFieldsWhateverWasReportedBefore) {
    platform::RefPtr<EventProtocol> center = EventProtocol::create();
    RuleServices services(center);
    std::vector<Seen> seen;
    center->addEventListener(g_name_event_controller_bubbleEliminate, [&seen](const platform::Value& e) {
        Seen s;
        for (const auto& bubble : RuleServices::bubblesOf(e.get("eliminateList"))) {
            s.bubbles.push_back(bubble.get());
        }
        // Asked apart from the value, so a target field left in place with a null handle would
        // still be noticed.
        s.hasTarget = e.has("currentTarget");
        s.target = e.get("currentTarget").asHandle().get();
        s.hasFire = e.has("isFireBullet");
        s.record = &e.fields();
        seen.push_back(s);
    });
    const BubbleList bubbles = {Bubble::create(1, 1), Bubble::create(1, 2), Bubble::create(1, 3)};
    const platform::RefPtr<Bubble> target = Bubble::create(1, 4);
    struct Report {
        platform::Ref* target;
        BubbleList list;
        bool fire;
    };
    // Reports with and without a target or the fire flag alternate, so a field left over from an
    // earlier report would show up in a later one.
    const std::vector<Report> reports = {
        {target.get(), bubbles, false}, {nullptr, {bubbles[0]}, false}, {nullptr, bubbles, true},
        {target.get(), {}, true},       {nullptr, bubbles, false},      {target.get(), {bubbles[2]}, false},
    };
    // A block of a record's size is held after each report, so a record made anew at each report could
    // not take the room of the one before.
    std::vector<std::shared_ptr<platform::ValueRecord>> held;
    for (const Report& r : reports) {
        services.reportEliminate(r.target, r.list, r.fire);
        held.push_back(std::make_shared<platform::ValueRecord>());
    }
    ASSERT_EQ(seen.size(), reports.size());
    for (std::size_t i = 0; i < reports.size(); ++i) {
        std::vector<Bubble*> want;
        for (const auto& bubble : reports[i].list) {
            want.push_back(bubble.get());
        }
        EXPECT_EQ(seen[i].bubbles, want) << "report " << i;
        EXPECT_EQ(seen[i].hasTarget, reports[i].target != nullptr) << "report " << i;
        EXPECT_EQ(seen[i].target, reports[i].target) << "report " << i;
        EXPECT_EQ(seen[i].hasFire, reports[i].fire) << "report " << i;
    }
    // Reports 1 and 4 both lack target and fire flag, and 0 and 5 both have only a target. Each
    // pair shares one record although other kinds were sent in between.
    EXPECT_EQ(seen[1].record, seen[4].record) << "a report is sent from the record its kind sent before";
    EXPECT_EQ(seen[0].record, seen[5].record);
}
