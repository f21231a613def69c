#pragma once
// The fixed physics frame of one battle scene that falling bubbles and knocked-out bullets drop through:
// two side walls, five pots with sloped walls, and a ground under the pots that takes every falling ball
// out of play and scores it in the pot it fell into. The release type adds a roof wall and a bottom wall.
// Every body is static; positions are given in the board panel's coordinates and turned into the world's.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/anim/Armature.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Node.h"
#include "world/system/game/judge/PotScoreLogic.h"

class BattleView;
class GameData;

class walls {
  public:
    static constexpr int kPotCount = 5;
    static constexpr float kPotHeight = 240;
    static constexpr float kPotSlope = 10;
    static constexpr float kWallWidth = 800;
    static constexpr float kWallHeight = 50000;
    static constexpr float kRoofHeight = 200;
    static constexpr float kGroundHeight = 800;
    // The lowest point of the side walls: the ground's bottom.
    static constexpr float kWallFoot = -700;
    static constexpr int kAnimationZ = 999;
    static constexpr int kScoreLabelZ = 101;
    static constexpr float kScoreLabelScale = 1.3f;
    // The combo burst stands this much above the leaf burst.
    static constexpr float kComboAboveLeaf = 165;

    // One pot: centre, width and wall thickness in the board panel.
    struct Pot {
        platform::Vec2 centre;
        float width;
        float thickness;
    };
    static constexpr std::array<Pot, kPotCount> kPots = {{{{111, 200}, 222, 39},
                                                          {{330, 185}, 215, 34},
                                                          {{540, 170}, 190, 30},
                                                          {{751, 185}, 215, 34},
                                                          {{962, 200}, 222, 39}}};

    // The two quadrilaterals of a pot of thickness t, height h and slope d in a wall's own frame.
    static std::array<platform::Vec2, 4> leftPotWall(float t, float h, float d);
    static std::array<platform::Vec2, 4> rightPotWall(float t, float h, float d);

    // A frame built for the scene: its bodies join `world`, pot edges go to `potScore`, and the combo is
    // read from `gameData`; all three must outlive the frame. The nodes go to the scene itself and the pot
    // animations to its bullet layer.
    static std::unique_ptr<walls> create(BattleView& scene, platform::PhysicsWorld& world,
                                         PotScoreLogic& potScore, const GameData& gameData);
    walls(platform::PhysicsWorld& world, PotScoreLogic& potScore, const GameData& gameData);
    ~walls();
    walls(const walls&) = delete;
    walls& operator=(const walls&) = delete;

    // Side walls, ground and pots 1 to 5, then in the release type the roof and bottom walls.
    void init(BattleView& scene);
    void initProfile();
    void initGround();
    // `score` is passed for every pot and not used: the pot-score rule knows the pots' values.
    void initPot(platform::Vec2 pos, platform::Size size, float thickness, float diff_height, int score);
    void initWallRoof();
    void initWallBottom();

    // Switches every body of the frame on or off and remembers it.
    void setEnabled(bool enabled);
    bool getEnabled() const { return _enabled; }
    // Scores one fallen ball by its world x: the pot's leaf burst (combo below 6) or combo burst plays,
    // and a rising score label is handed to the scene's display layer. Returns what the pot-score rule
    // booked.
    PotScoreLogic::PotScore playPotsTrigger(double posX);
    void clear() {}

    // Makes the score label of a scored pot; a plain text label until the effects attach theirs.
    std::function<platform::RefPtr<platform::Node>(int score, float scale)> createScoreLabel;

    platform::WeakRef<BattleView> _scene;
    platform::RefPtr<platform::PhysicsBody> _wallLeft;
    platform::RefPtr<platform::PhysicsBody> _wallRight;
    platform::RefPtr<platform::PhysicsBody> _wallTop;
    platform::RefPtr<platform::PhysicsBody> _wallBottom;
    platform::RefPtr<platform::PhysicsBody> _ground;
    // Left wall then right wall of pot 1, then pot 2, up to pot 5.
    std::array<platform::RefPtr<platform::PhysicsBody>, 2 * kPotCount> _pots;
    std::array<platform::RefPtr<platform::Armature>, kPotCount> _potsTrigger;
    std::array<platform::RefPtr<platform::Armature>, kPotCount> _comboTrigger;
    bool _enabled = true;

  private:
    // A static body on a new node of the scene at a board-panel position.
    void place(const platform::RefPtr<platform::PhysicsBody>& body, platform::Vec2 panelPos);
    platform::Vec2 toWorld(platform::Vec2 panelPos) const;
    platform::RefPtr<platform::Armature> potAnimation(const std::string& armature, platform::Vec2 at);

    platform::PhysicsWorld& world_;
    PotScoreLogic& potScore_;
    const GameData& gameData_;
    int potsBuilt_ = 0;
    // Pot tops, in the bullet layer, where the score labels rise from.
    std::array<platform::Vec2, kPotCount> potTops_{};
};
