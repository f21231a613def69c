/*
 * Adds and removes leaves as the combo changes and answers the contacts of falling bubbles.
 * dealSpider leads to addASpider or subASpider; a new leaf is listed at once, but its body is off
 * until fallAni's flight has ended. onContact starts from two scene nodes, looks up the leaf and
 * the bubble behind them, and then scores or calls makeCopy. init must run first: it sets the
 * random generator and the flag without which no leaf is added. update must run every frame, since
 * the copies' hit gap is measured on its clock.
 */
#include "world/system/game/spider/SpiderController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>

#include "config/constName.h"
#include "platform/scene/Actions.h"
#include "resList.h"
#include "world/system/game/bubble/KindArt.h"

namespace {

constexpr float kLeft = 20;
constexpr float kRight = 1060;
constexpr platform::Vec2 kSlotPoints[SpiderController::kSlots] = {
    {kLeft + 120, 420}, {kLeft + 285, 420}, {kRight - 120, 420}, {kRight - 285, 420},
    {kLeft + 200, 550}, {kLeft + 360, 550}, {kRight - 200, 550}, {kRight - 360, 550},
};
constexpr std::string_view kCreateSounds[] = {
    g_name_music_affair_spider_new_Y, g_name_music_affair_spider_new_R, g_name_music_affair_spider_new_G};
constexpr std::string_view kHitSounds[] = {
    g_name_music_affair_spider_bonuce01, g_name_music_affair_spider_bonuce02,
    g_name_music_affair_spider_bonuce03, g_name_music_affair_spider_bonuce04,
    g_name_music_affair_spider_bonuce05, g_name_music_affair_spider_bonuce06,
    g_name_music_affair_spider_bonuce07};
constexpr const char* kLeafFrames[] = {"leaf_yellow_01.png", "leaf_red_01.png", "leaf_green_01.png"};
constexpr float kLabelScale = 1.3f;
constexpr platform::Vec2 kLabelAt{0, 40};
constexpr float kCopyDropY = 700;
constexpr float kNudge = 0.1f;

// One leg of the landing flight: a cubic curve whose control points sit at its thirds, lowered.
platform::BezierConfig leg(platform::Vec2 from, platform::Vec2 to, float lower) {
    // Without the lowering the curve would be a straight line; with it the path sags. From (0,
    // 900) to (300, 600) lowered by 50, the control points are (100, 750) and (200, 650).
    return {{(2 * from.x + to.x) / 3, (2 * from.y + to.y) / 3 - lower},
            {(from.x + 2 * to.x) / 3, (from.y + 2 * to.y) / 3 - lower},
            to};
}

}  // namespace

platform::Vec2 SpiderController::slotPoint(int slot) {
    return kSlotPoints[std::clamp(slot, 1, kSlots) - 1];
}

std::int64_t SpiderController::hitScore(int hits, int multi, double times) {
    const int base = hits <= 1 ? 25 : (hits == 2 ? 50 : 100);
    // The tiny subtraction keeps floating-point noise from adding a point: 100 * 1.1 comes out
    // just above 110 and would otherwise round up to 111.
    return static_cast<std::int64_t>(std::ceil(static_cast<double>(base * multi) * times - 1e-9));
}

int SpiderController::copyType(int type) {
    switch (type) {
        case 8:
            return 1;
        case 14:
        case 15:
        case 16:
            return 17;
        case 19:
            return 20;
        default:
            return type;
    }
}

void SpiderController::init(Context context, platform::Random& random) {
    // clear goes first because it also resets started_, which must be true again before the two
    // addASpider calls below, or they would return without adding.
    clear();
    context_ = std::move(context);
    random_ = &random;
    started_ = true;
    _addSeqPos = 0;
    _upSeqPos = 0;
    if (context_.preloadSound) {
        for (const std::span<const std::string_view> sounds :
             std::initializer_list<std::span<const std::string_view>>{std::span(kCreateSounds),
                                                                      std::span(kHitSounds)}) {
            for (const std::string_view sound : sounds) {
                context_.preloadSound(sound);
            }
        }
        context_.preloadSound(g_name_music_affair_spider_cancel);
    }
    // Every leaf standing, and the two a miss takes away still playing their leaving.
    Spider::preloadArt(kMaxLeaves + 2);
    // A given colour leaves the add sequence at 0 and plays no sound, so the first combo rise
    // still gets the sequence's first entry.
    addASpider(Spider::kYellow);
    addASpider(Spider::kYellow);
}

void SpiderController::addASpider(std::optional<int> color) {
    if (!started_) {
        return;
    }
    if (_spiderlist.size() >= kMaxLeaves) {
        upGradeASpider();
        return;
    }
    int leafColor = color.value_or(0);
    if (!color) {
        _addSeqPos = _addSeqPos >= 6 ? 1 : _addSeqPos + 1;
        leafColor = AddSequence[_addSeqPos - 1];
        if (context_.playSound) {
            context_.playSound(kCreateSounds[leafColor - 1]);
        }
    }
    const int slot = getPosLogic();
    const platform::Vec2 point = slotPoint(slot);
    const platform::Vec2 place{point.x + static_cast<float>(random_->nextInt(-5, 5)),
                               point.y + static_cast<float>(random_->nextInt(-2, 2))};
    platform::RefPtr<Spider> leaf = Spider::create(leafColor, slot);
    _spiderlist.push_back(leaf);
    if (context_.display != nullptr) {
        leaf->born(*context_.display, place);
    } else {
        leaf->_view->setPosition(place);
    }
    leaf->_view->setLocalZOrder(-1);
    _viewData[leaf->_view.get()] = leaf;
    // The standing picture is hidden and the body is off while a separate sprite flies in, so
    // nothing bounces off the leaf before it lands.
    leaf->_image->setVisible(false);
    if (leaf->_body) {
        leaf->_body->setEnabled(false);
        if (context_.world != nullptr && leaf->_view->getParent() != nullptr) {
            context_.world->addBody(leaf->_body);
        }
    }
    fallAni(leafColor, place, slot, *leaf);
}

int SpiderController::getPosLogic() {
    // The draw repeats until a slot is free. It ends because addASpider lets in at most six leaves
    // for eight slots; with kMaxLeaves above kSlots it would loop forever once every slot was
    // taken.
    while (true) {
        const int slot = static_cast<int>(random_->nextInt(1, kSlots));
        const bool taken =
            std::any_of(_spiderlist.begin(), _spiderlist.end(),
                        [slot](const platform::RefPtr<Spider>& leaf) { return leaf->_posnum == slot; });
        if (!taken) {
            return slot;
        }
    }
}

void SpiderController::upGradeASpider() {
    if (_spiderlist.empty()) {
        return;
    }
    int target = 0;
    // Upgrades first use up the rest of the add sequence. From the two opening leaves, four combo
    // rises fill the set at position 4, so the next two upgrades aim at colours 2 and 3, and then
    // UpgradeSequence takes over.
    if (_addSeqPos < 6) {
        ++_addSeqPos;
        target = AddSequence[_addSeqPos - 1];
    } else {
        _upSeqPos = _upSeqPos >= 4 ? 1 : _upSeqPos + 1;
        target = UpgradeSequence[_upSeqPos - 1];
    }
    int lowest = Spider::kGreen;
    for (const auto& leaf : _spiderlist) {
        lowest = std::min(lowest, leaf->_color);
    }
    std::vector<Spider*> group;
    for (const auto& leaf : _spiderlist) {
        if (leaf->_color == lowest) {
            group.push_back(leaf.get());
        }
    }
    Spider* chosen =
        group[static_cast<std::size_t>(random_->nextInt(0, static_cast<std::int64_t>(group.size()) - 1))];
    // The target counts only if it is above the leaf's colour: target 3 turns a yellow leaf
    // straight to green, while target 2 on a red leaf (2) gives the next colour, 3. Green is the
    // ceiling.
    const int next =
        target > chosen->_color ? target : std::min(chosen->_color + 1, static_cast<int>(Spider::kGreen));
    chosen->changeColor(next);
}

void SpiderController::subASpider() {
    if (_spiderlist.empty()) {
        return;
    }
    _addSeqPos = 0;
    _upSeqPos = 0;
    std::vector<std::size_t> group;
    // The search stops at the highest colour that has leaves: with a green, a red and two yellow
    // standing, two calls take the green and then the red.
    for (int color = Spider::kGreen; color >= Spider::kYellow && group.empty(); --color) {
        for (std::size_t i = 0; i < _spiderlist.size(); ++i) {
            if (_spiderlist[i]->_color == color) {
                group.push_back(i);
            }
        }
    }
    const std::size_t at =
        group[static_cast<std::size_t>(random_->nextInt(0, static_cast<std::int64_t>(group.size()) - 1))];
    // This reference keeps the leaf alive for eliminate after both containers have let it go. Its
    // slot is free for a new leaf from the erase on.
    platform::RefPtr<Spider> leaf = _spiderlist[at];
    _spiderlist.erase(_spiderlist.begin() + static_cast<std::ptrdiff_t>(at));
    _viewData.erase(leaf->_view.get());
    leaf->eliminate();
}

void SpiderController::dealSpider(int old, int value) {
    if (!started_) {
        return;
    }
    if (value > old) {
        addASpider();
        return;
    }
    if (!_spiderlist.empty() && context_.playSound) {
        context_.playSound(g_name_music_affair_spider_cancel);
    }
    subASpider();
    subASpider();
}

void SpiderController::fallAni(int color, platform::Vec2 place, int, Spider& leaf) {
    auto flying = platform::Sprite::createWithSpriteFrameName(kLeafFrames[color - 1]);
    kindart::addSceneEffect(flying, kFlightZ, SceneLayerID.DISPLAY_LAYER);
    leaf._fallView = platform::WeakRef<platform::Node>(flying.get());
    leaf._onInit = true;
    const platform::Vec2 end = place;
    // A leaf bound for the left half starts beyond the left edge, swings across to x 900 and comes
    // back; one for the right half goes the other way. For an end at (140, 420) the legs run from
    // (-20, 1000) to (900, 710), to (60, 565) and to the end, in 2.2 s.
    const platform::Vec2 start = end.x <= 540 ? platform::Vec2{-20, 1000} : platform::Vec2{1100, 1000};
    const platform::Vec2 bend{end.x <= 540 ? 900.0f : 200.0f, (1000 + end.y) / 2};
    const platform::Vec2 close{(start.x + end.x) / 2, (start.y + 3 * end.y) / 4};
    flying->setPosition(start);
    // Weak references, so the flight holds neither the leaf nor its own sprite alive, and a leaf
    // removed in the air is not landed.
    platform::WeakRef<Spider> weakLeaf(&leaf);
    platform::WeakRef<platform::Node> view(flying.get());
    flying->runAction(platform::Sequence::create(platform::BezierTo::create(0.5f, leg(start, bend, 200)),
                                                 platform::BezierTo::create(0.7f, leg(bend, close, 200)),
                                                 platform::BezierTo::create(1.0f, leg(close, end, 50)),
                                                 platform::CallFunc::create([weakLeaf, view] {
                                                     if (platform::Node* node = view.get()) {
                                                         node->removeFromParent();
                                                     }
                                                     Spider* landed = weakLeaf.get();
                                                     if (landed != nullptr && !landed->_delete) {
                                                         landed->playInitAni();
                                                     }
                                                 })));
    if (flying->getParent() == nullptr) {
        // No scene to fly over: the leaf lands at once.
        leaf._fallView = {};
        leaf.playInitAni();
    }
}

bool SpiderController::onContact(platform::Node* fallingView, platform::Node* leafView) {
    // The battle's look-up goes first, then the copies kept here. A body known to neither still
    // makes the leaf play its hit, but scores and copies nothing.
    std::optional<Faller> object;
    if (context_.findFaller) {
        object = context_.findFaller(fallingView);
    }
    Copy* copy = nullptr;
    if (!object) {
        if (const auto it = _bubbleViewData.find(fallingView); it != _bubbleViewData.end()) {
            copy = &it->second;
            Bubble& bubble = *copy->bubble;
            object = Faller{&bubble._spidernum, bubble._physicsBody.get(),
                            bubble._view.get(), bubble._type,
                            bubble._color,      &bubble};
        }
    }
    const auto found = _viewData.find(leafView);
    if (found == _viewData.end()) {
        return false;
    }
    Spider& leaf = *found->second;
    // The colour is read only after this call, which may change it: the hit that turns a green
    // leaf yellow is scored, not copied.
    leaf.playHitAni();
    if (!object) {
        return true;
    }
    const int hits = ++*object->spidernum;
    if (context_.playSound) {
        context_.playSound(kHitSounds[std::min(hits, 7) - 1]);
    }
    if (object->body != nullptr && object->body->getVelocity().x <= kNudge) {
        object->body->applyImpulse({static_cast<float>(random_->nextInt(-100, 100)), 0});
    }
    if (leaf._color != Spider::kGreen) {
        const std::int64_t score =
            hitScore(hits, leaf._multi, context_.timesForScore ? context_.timesForScore() : 1.0);
        if (context_.addScore) {
            context_.addScore(score);
        }
        if (context_.scoreLabel) {
            if (platform::RefPtr<platform::Node> label = context_.scoreLabel(static_cast<int>(score))) {
                label->setPosition(kLabelAt);
                leaf._view->addChild(label);
            }
        }
    } else {
        if (copy != nullptr) {
            // A copy is born where its original touches the leaf and could be copied again at
            // once. Born at 10.00 s, it is refused at 10.03 and copied at 10.06, which restarts
            // its gap.
            if (clock_ - copy->time < kCopyGap) {
                return true;
            }
            copy->time = clock_;
        }
        makeCopy(*object);
    }
    if (hits % 15 == 0 && object->body != nullptr) {
        object->body->applyImpulse({-20, 20});
    }
    return true;
}

void SpiderController::makeCopy(const Faller& object) {
    if (!context_.makeBubble || object.view == nullptr || object.view->getParent() == nullptr) {
        return;
    }
    platform::RefPtr<Bubble> made = context_.makeBubble(copyType(object.type), object.color);
    platform::Node* layer = context_.copyLayer ? context_.copyLayer() : nullptr;
    if (!made || !made->_view || layer == nullptr) {
        return;
    }
    const platform::Vec2 world = object.view->getParent()->convertToWorldSpace(object.view->getPosition());
    layer->addChild(made->_view);
    made->_view->setPosition(layer->convertToNodeSpace(world));
    made->_row = 0;
    made->_col = 0;
    made->drop(platform::Vec2{0, kCopyDropY});
    const platform::Vec2 v = object.body != nullptr ? object.body->getVelocity() : platform::Vec2{};
    const auto r = static_cast<float>(random_->nextInt(400, 10000));
    const auto s = static_cast<float>(random_->nextInt(1, 2));
    if (made->_physicsBody) {
        // s - 1.5 is -0.5 or 0.5, so the random part is 200 to 5000 to either side, on top of the
        // original's sideways speed reversed. With v = (3, -5), r = 1000 and s = 2 the impulse is
        // (200, -500).
        made->_physicsBody->applyImpulse({-100 * v.x + r * (s - 1.5f), 100 * v.y});
    }
    _bubbleViewData[made->_view.get()] = Copy{made, clock_};
}

void SpiderController::update(float dt) {
    if (!started_) {
        return;
    }
    clock_ += dt;
    for (const auto& leaf : _spiderlist) {
        leaf->update(dt);
    }
    // Copies that reached a pot have left their layer.
    for (auto it = _bubbleViewData.begin(); it != _bubbleViewData.end();) {
        if (!it->second.bubble->_view || it->second.bubble->_view->getParent() == nullptr) {
            it = _bubbleViewData.erase(it);
        } else {
            ++it;
        }
    }
}

void SpiderController::clear() {
    // The leaves go without eliminate, so this starts no leaving movement. The sequence positions
    // and the context stay until init replaces them.
    _spiderlist.clear();
    _viewData.clear();
    _bubbleViewData.clear();
    started_ = false;
    clock_ = 0;
}
