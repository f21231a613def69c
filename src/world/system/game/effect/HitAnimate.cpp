/*
 * Computes how a hit spreads over the hexagonal board and moves the bubbles' views accordingly.
 * caculator() leads to play(), which picks by the hit bubble's type between an outward wave from
 * the landed bubble and a pull toward a black hole. Both walk the board breadth first through a
 * growing entry list, with a lookup from cell to entry index, and then hand each displacement to
 * push(). One WaveMotion per view adds up its pushes and remembers the rest position, which later
 * waves and settle() read instead of the displaced one.
 */
#include "world/system/game/effect/HitAnimate.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "config/GameNumbers.h"
#include "platform/scene/Action.h"
#include "platform/scene/Node.h"
#include "world/system/game/logic/Bubble.h"
#include "world/system/game/logic/HexagonMapHelper.h"
#include "world/system/game/logic/MapData.h"

namespace {

// Animals and their air bubbles, ghosts, bosses and boss fillers: reached by the pull, never moved by it.
constexpr int kFirstUnpulledType = BubbleType::Mouse;
// The two constants bound a range of type numbers, so the test relies on the order in BubbleType:
// a type numbered between them is left unpulled as well.
constexpr int kLastUnpulledType = BubbleType::FillBubble;
// The pull reaches this many rings.
constexpr int kPullRings = 3;

constexpr float kPushTime = 0.1f;
constexpr float kSpringTime = 0.8f;
constexpr double kSpringPeriod = 0.25;
constexpr float kPullTime = 0.07f;
constexpr float kPullBackTime = 0.14f;

double degreesOfDirection(int direction) {
    const platform::Vec2 unit = HexagonMapHelper::directionScale[static_cast<std::size_t>(direction)];
    return std::round(std::atan2(unit.y, unit.x) * 180 / std::numbers::pi);
}

// The pushes of one view, as one motion: each push goes out at constant speed and comes back (at constant
// speed or under the elastic ease-out). The motion keeps the view's rest position and sets the view to the
// rest plus the sum of the pushes in force, so overlapping waves add up and the view lands exactly on its
// rest once the last push is over. A move made by anything else meanwhile shifts the rest with it. The
// motion ends, leaving the view where it is, when its bubble leaves the board.
class WaveMotion : public platform::Action {
  public:
    struct Push {
        platform::Vec2 delta;
        float out = 0;
        float back = 0;
        bool elastic = false;
        double elapsed = 0;
        bool fresh = true;  // its first step counts no time, as any action's does
    };

    static platform::RefPtr<WaveMotion> create(const Bubble& bubble) {
        return platform::RefPtr<WaveMotion>(
            new WaveMotion(platform::WeakRef<Bubble>(const_cast<Bubble*>(&bubble))));
    }
    // Copies the pushes without their elapsed time, so the clone plays each one from its start.
    platform::RefPtr<platform::Action> clone() const override {
        platform::RefPtr<WaveMotion> copy(new WaveMotion(bubble_));
        for (const Push& push : pushes_) {
            copy->add({push.delta, push.out, push.back, push.elastic});
        }
        return copy;
    }
    void add(const Push& push) { pushes_.push_back(push); }
    void startWithTarget(platform::Node* target) override {
        platform::Action::startWithTarget(target);
        // The view's position at the start is taken as its rest, so a motion has to start on a
        // view that is not displaced by another one.
        rest_ = placed_ = target->getPosition();
        done_ = false;
    }
    bool isDone() const override { return done_; }
    platform::Vec2 rest() const { return rest_; }

    void step(float dt) override {
        platform::Node* view = target_;
        const Bubble* bubble = bubble_.get();
        if (view == nullptr || bubble == nullptr || bubble->_view.get() != view ||
            bubble->_state != Bubble::State::normal) {
            done_ = true;
            return;
        }
        // A position other than the one set last means that something else moved the view. With
        // rest 100 and placed 104, finding the view at 114 shifts the rest to 110.
        if (view->getPosition() != placed_) {
            rest_ += view->getPosition() - placed_;
        }
        double x = 0;
        double y = 0;
        std::erase_if(pushes_, [&](Push& push) {
            if (push.fresh) {
                push.fresh = false;
            } else {
                push.elapsed += dt;
            }
            // The small tolerance lets a push end on the step that reaches its full time, even if
            // rounding leaves the sum a hair short.
            if (push.elapsed >= push.out + push.back - 1e-6) {
                return true;
            }
            // The share is the part of delta in force now: it rises from 0 to 1 on the way out and
            // returns to 0. Halfway through a 0.1 s push it is 0.5. On the elastic way back it
            // also turns negative, which swings the view past its rest.
            double share = 0;
            if (push.elapsed < push.out) {
                share = push.elapsed / push.out;
            } else {
                const double t = (push.elapsed - push.out) / push.back;
                share = 1 - (push.elastic ? HitAnimateModule::elasticOut(t, kSpringPeriod) : t);
            }
            x += push.delta.x * share;
            y += push.delta.y * share;
            return false;
        });
        // With no push left the view is set to the stored rest itself, so no rounding error from
        // the sums stays behind.
        if (pushes_.empty()) {
            placed_ = rest_;
            done_ = true;
        } else {
            placed_ = {static_cast<float>(rest_.x + x), static_cast<float>(rest_.y + y)};
        }
        view->setPosition(placed_);
    }

  private:
    explicit WaveMotion(platform::WeakRef<Bubble> bubble) : bubble_(std::move(bubble)) {
        setTag(HitAnimateModule::kWaveTag);
    }

    platform::WeakRef<Bubble> bubble_;
    // Its entries from the block pool: a wave makes a motion for every view it reaches.
    std::vector<Push, platform::BlockPoolAllocator<Push>> pushes_;
    platform::Vec2 rest_;
    platform::Vec2 placed_;
    bool done_ = false;
};

// Adds a push to the bubble's view, joining the motion that already moves it.
void push(const Bubble& bubble, platform::Vec2 delta, float out, float back, bool elastic) {
    platform::Node* view = bubble._view.get();
    if (view == nullptr) {
        return;
    }
    auto* motion = dynamic_cast<WaveMotion*>(view->getActionByTag(HitAnimateModule::kWaveTag));
    // A finished motion takes no more pushes. The new one is started before the push is added, so
    // it reads the view's undisplaced position as its rest.
    if (motion == nullptr || motion->isDone()) {
        platform::RefPtr<WaveMotion> fresh = WaveMotion::create(bubble);
        motion = fresh.get();
        view->runAction(fresh);
    }
    motion->add({delta, out, back, elastic});
}

}  // namespace

// Indexed by ring: the hole itself has 0, and the pull weakens outward from 8 to about 3.48 and
// 2.11. The size must cover rings 0 to kPullRings.
const std::array<double, 4> HitAnimateModule::BlackHolePower{0, 8, std::pow(8, 0.6),
                                                             std::pow(std::pow(8, 0.6), 0.6)};

void HitAnimateModule::init(MapData& mapdata) {
    mapdata_ = BoardHandle(&mapdata);
    playCount_ = 0;
    for (int direction = 0; direction < 6; ++direction) {
        hexagon_angle[static_cast<std::size_t>(direction)] = degreesOfDirection(direction);
    }
}

void HitAnimateModule::caculator(const Bubble* shooter, const Bubble* hit, double shooter_angle) {
    play(shooter, shooter, hit, shooter_angle);
}

void HitAnimateModule::caculator(const Bullet* shooter, const Bubble* hit, double shooter_angle) {
    play(shooter, nullptr, hit, shooter_angle);
}

void HitAnimateModule::play(const void* shooter, const Bubble* landed, const Bubble* hit,
                            double shooter_angle) {
    // Without a board from init(), or with either party missing, no wave starts and playCount_
    // stays as it is.
    if (!mapdata_ || shooter == nullptr || hit == nullptr) {
        return;
    }
    switch (hit->_type) {
        case BubbleType::VineFillBubble:
        case BubbleType::ClearRowBubble:
        case BubbleType::ScreamBubble:
            return;
        case BubbleType::BlackHoleBubble:
            ++playCount_;
            BlackHoleHit(shooter, *hit);
            return;
        default:
            // A bullet that is not in a cell (only a black hole swallows one) starts no wave.
            if (landed != nullptr) {
                ++playCount_;
                normalHit(*landed, shooter_angle);
            }
            return;
    }
}

// Gives null for a cell off the board, an empty cell or one whose bubble is still in flight, so
// both walks can treat these alike.
Bubble* HitAnimateModule::occupant(int row, int col) const {
    if (!mapdata_ || !mapdata_->isLegal(row, col)) {
        return nullptr;
    }
    Bubble* bubble = mapdata_->getDataAt(row, col).get();
    // A bat in flight already holds its destination cell but is not there yet.
    return bubble != nullptr && !bubble->_fly ? bubble : nullptr;
}

// Turns the angle between two directions, in degrees, into the share of a push that is passed on.
// Angles 350 and 10 differ by 340, folded to 20, which gives 160 * 0.002 = 0.32. Straight ahead
// gives 0.36, 60 degrees off gives 0.24, and from 120 degrees on nothing is passed.
double HitAnimateModule::caculateDisplacementScale(double angle1, double angle2) {
    double t = std::fmod(std::abs(angle1 - angle2), 360.0);
    if (t > 180) {
        t = 360 - t;
    }
    return t < 120 ? (180 - t) * 0.002 : 0;
}

double HitAnimateModule::elasticOut(double t, double period) {
    if (t <= 0) {
        return 0;
    }
    // At t = 1 the formula would still be about 0.001 short of 1 for a period of 0.25, so the end
    // is fixed exactly. In between it overshoots: t = 0.125 gives about 1.42.
    if (t >= 1) {
        return 1;
    }
    return std::pow(2, -10 * t) * std::sin((t - period / 4) * 2 * std::numbers::pi / period) + 1;
}

// While a wave runs, the view's own position includes the pushes, so callers that need its true
// place have to ask here.
platform::Vec2 HitAnimateModule::restPositionOf(const platform::Node& view) {
    if (const auto* motion = dynamic_cast<const WaveMotion*>(view.getActionByTag(kWaveTag));
        motion != nullptr && !motion->isDone()) {
        return motion->rest();
    }
    return view.getPosition();
}

void HitAnimateModule::settle(platform::Node& view) {
    if (auto* motion = dynamic_cast<WaveMotion*>(view.getActionByTag(kWaveTag)); motion != nullptr) {
        // The rest is read and applied before the motion is stopped, since stopping may release
        // it.
        view.setPosition(motion->rest());
        view.stopAction(motion);
    }
}

std::vector<HitWaveEntry> HitAnimateModule::normalHit(const Bubble& shooter_ball, double shooter_angle) {
    std::vector<HitWaveEntry> entries;
    CellLookup lookup;
    const double radians = shooter_angle * std::numbers::pi / 180;
    entries.push_back({0, shooter_ball._row, shooter_ball._col, shooter_angle,
                       default_displacement * std::cos(radians), default_displacement * std::sin(radians),
                       default_displacement});
    lookup[{shooter_ball._row, shooter_ball._col}] = 0;
    // This reference is used before the loop below appends entries, which can move the vector's
    // storage.
    const HitWaveEntry& start = entries.front();
    push(shooter_ball,
         {static_cast<float>(-kRecoilShare * start.d_x), static_cast<float>(-kRecoilShare * start.d_y)},
         kPushTime, kSpringTime, true);

    // The list grows while it is walked, hence the index. Entries stand in order of level, so by
    // the time one is expanded, each cell of the level before has added its part and the
    // displacement is final.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].displacement > min_displacement) {
            caculateNeighboor(i, entries, lookup);
        }
    }
    for (const HitWaveEntry& entry : entries) {
        const Bubble* bubble = occupant(entry.row, entry.col);
        // The landed bubble already has its recoil, and a frozen bubble stays still.
        if (bubble == nullptr || bubble == &shooter_ball || bubble->_isfreeze || entry.displacement <= 0) {
            continue;
        }
        push(*bubble, {static_cast<float>(entry.d_x), static_cast<float>(entry.d_y)}, kPushTime, kSpringTime,
             true);
    }
    return entries;
}

void HitAnimateModule::caculateNeighboor(std::size_t centre, std::vector<HitWaveEntry>& entries,
                                         CellLookup& lookup) {
    // A copy, because push_back in the callback may move the entries.
    const HitWaveEntry c = entries[centre];
    mapdata_->getHelper().forEachNeighboor(c.row, c.col, [&](int row, int col, int direction) {
        const Bubble* bubble = occupant(row, col);
        if (bubble == nullptr) {
            return;
        }
        const auto i = static_cast<std::size_t>(direction);
        // The index stored for a new cell is the one its entry gets from the push_back that
        // follows. A cell already known keeps its level and the angle from which it was first
        // reached.
        auto [at, added] = lookup.try_emplace({row, col}, entries.size());
        if (added) {
            entries.push_back({c.level + 1, row, col, hexagon_angle[i], 0, 0, 0});
        }
        HitWaveEntry& entry = entries[at->second];
        // Pushes go outward only, to a higher level. A frozen bubble keeps its entry at
        // displacement 0, so it passes nothing on.
        if (entry.level <= c.level || bubble->_isfreeze) {
            return;
        }
        const double p = caculateDisplacementScale(entry.angle, c.angle) * c.displacement;
        // Parts from several neighbours add as vectors. A neighbour displaced by 10 gives 3.6
        // straight ahead or 2.4 at 60 degrees, and opposing parts cancel out.
        entry.d_x += p * HexagonMapHelper::directionScale[i].x;
        entry.d_y += p * HexagonMapHelper::directionScale[i].y;
        entry.displacement = std::hypot(entry.d_x, entry.d_y);
    });
}

std::vector<HitWaveEntry> HitAnimateModule::BlackHoleHit(const void* shooter_ball, const Bubble& hit_ball) {
    std::vector<HitWaveEntry> entries;
    CellLookup lookup;
    entries.push_back({0, hit_ball._row, hit_ball._col, 0, 0, 0, 0});
    lookup[{hit_ball._row, hit_ball._col}] = 0;
    // Without a view there is no point to pull toward, so just the hole's own entry is returned.
    if (!hit_ball._view) {
        return entries;
    }
    const platform::Vec2 hole = restPositionOf(*hit_ball._view);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Cells of levels 0 to 2 are expanded, so the entries reach level 3, the last index of
        // BlackHolePower.
        if (entries[i].level < kPullRings) {
            caculateNbr(i, entries, lookup, hole);
        }
    }
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const HitWaveEntry& entry = entries[i];
        const Bubble* bubble = occupant(entry.row, entry.col);
        // shooter_ball is used for its address alone, which leaves the bubble that was shot out of
        // the pull.
        if (bubble == nullptr || bubble == shooter_ball || entry.displacement <= 0) {
            continue;
        }
        push(*bubble, {static_cast<float>(entry.d_x), static_cast<float>(entry.d_y)}, kPullTime,
             kPullBackTime, false);
    }
    return entries;
}

void HitAnimateModule::caculateNbr(std::size_t centre, std::vector<HitWaveEntry>& entries, CellLookup& lookup,
                                   platform::Vec2 hole) {
    const HitWaveEntry c = entries[centre];
    mapdata_->getHelper().forEachNeighboor(c.row, c.col, [&](int row, int col, int) {
        const Bubble* bubble = occupant(row, col);
        // The first visit settles a cell's ring, and breadth-first order makes that the shortest
        // way from the hole.
        if (bubble == nullptr || lookup.count({row, col}) != 0) {
            return;
        }
        // Bubbles that are not pulled still get an entry with displacement 0, so the walk goes on
        // through them to the rings behind.
        HitWaveEntry entry{c.level + 1, row, col, 0, 0, 0, 0};
        if ((bubble->_type < kFirstUnpulledType || bubble->_type > kLastUnpulledType) && bubble->_view) {
            const platform::Vec2 at = restPositionOf(*bubble->_view);
            const double dx = hole.x - at.x;
            const double dy = hole.y - at.y;
            const double length = std::hypot(dx, dy);
            // A bubble exactly on the hole has no direction, and the test avoids a division by
            // zero.
            if (length > 0) {
                const double power = BlackHolePower[static_cast<std::size_t>(entry.level)];
                // Scales the direction toward the hole to the ring's power: a gap of (60, 80) has
                // length 100, so in ring 1 the push is (4.8, 6.4).
                entry.d_x = power * dx / length;
                entry.d_y = power * dy / length;
                entry.displacement = power;
            }
        }
        lookup[{row, col}] = entries.size();
        entries.push_back(entry);
    });
}
