#pragma once
// The aiming line shown while the player drags on the board: 30 dots in the bullet's colour streaming
// out of the launcher along the rebounding flight path, stopping where the shot would first meet a
// bubble (or 160 past the first wall rebound). It also owns the rule whether the current aim may fire.
// The extended aiming line derives from it.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/anim/ParticleSystem.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteBatchNode.h"
#include "world/system/game/logic/BoardHandle.h"
#include "world/system/game/logic/SublineLogic.h"

class BattleView;
class Bubble;
class MapData;

class Subline : public platform::Ref {
  public:
    static constexpr double kDotInterval = 0.6;
    static constexpr double kDotSpeed = 140;
    static constexpr int kDotCount = 30;
    static constexpr float kDotScale = 1.5f;
    static constexpr int kBatchCapacity = 400;
    static constexpr double kHitDistance = 60;
    static constexpr double kLookUpAge = 0.3;
    static constexpr int kParticleZ = 12;
    // The aiming band: a touch strictly inside it, an aim strictly between π/18 and 17π/18.
    static constexpr double kMinTouchY = 204;

    // A line over the board for a bullet colour 1..6 (0 is taken as 1) and a cut length (160, or 0 for
    // the fire ball), shown in the scene (the scene manager's running scene when none is given).
    static platform::RefPtr<Subline> create(MapData* mapdata, int color, double rlength,
                                            BattleView* scene = nullptr);
    Subline() = default;
    ~Subline() override;

    void init(MapData* mapdata, int color, double rlength, BattleView* scene);
    // The step the extended line replaces: the dot batch, the flight logic and its cut.
    virtual void _init(MapData* mapdata, double rlength);

    // Touch start: the raw angle from the launcher to the touch, and the touch in the board panel's
    // coordinates when known. Lays the dots out, turns the particle effect, shows the view when legal.
    void startDraw(double radian, std::optional<platform::Vec2> event = {});
    virtual void initNodes(double radian);
    void removeObj(const platform::Sprite* obj);
    // Hides the dots from that index (1-based) to the end.
    void hideObj(int index);
    // Hides the dots from the far end back to and including that dot.
    void hideObj(const platform::Sprite* obj);
    // A move: the new raw angle; a changed aim clears the results.
    void setRadian(double radian, std::optional<platform::Vec2> event = {});
    // The per-frame work; the scene calls it at the start of every frame, also while paused.
    virtual void updateDraw(float dt);
    // Removes every dot and closes the look-up.
    void stopDraw();
    virtual platform::RefPtr<platform::Sprite> getNewNode();
    const platform::RefPtr<platform::Node>& getView() const { return _view; }
    bool checkLegal() const;
    // The folded aim, the one the launcher fires with.
    double getRadian() const { return _radian; }
    // An angle folded into 0..π: π added while negative, subtracted while above π.
    static double caculateRadian(double radian);
    // The legality rule on its own: the touch-start and current raw angles on the same side of the
    // launcher, the folded aim strictly inside π/18..17π/18, and a known touch strictly inside x 20..1060,
    // y 204..1750.
    static bool isLegalAim(double initRadian, double touchRadian, double radian,
                           std::optional<platform::Vec2> touch);

    // The swept test of dot `index` (1-based) from the previous dot's position and direction; returns
    // whether it hit and the bubbles hit (all of them with isRetNodes, else the first).
    struct HitInfo {
        bool hit = false;
        std::vector<platform::RefPtr<Bubble>> bubbles;
    };
    HitInfo caculateHit(int index, int reverseTimes, int reverseTimesY, double movement, bool isJump,
                        bool isRetNodes);
    // The screen height at which the straight aim first comes within 60 of a bubble of the lowest row
    // that the aim band meets, or none.
    std::optional<double> caculateHitRowLimit() const;
    virtual void cleanResult();
    // "isMove" sets the moving flag and clears the results; "hitdex" and "isNotLegal" are kept only while
    // the board view is still.
    void setResult(std::string_view key, int value);

    // A dot's offset from the launcher and its screen position (1-based index).
    platform::Vec2 dotPosition(int index) const;
    platform::Vec2 dotWorldPosition(int index) const;
    // The launcher's screen position.
    platform::Vec2 launcherWorldPosition() const;

    platform::RefPtr<platform::Node> _view;
    int _color = 1;
    platform::RefPtr<platform::ParticleSystem> _backAni;
    platform::RefPtr<platform::SpriteBatchNode> _batchNode;
    std::vector<platform::RefPtr<platform::Sprite>> _usingNodes;
    std::vector<double> _usingTimer;
    double _totalTime = 0;
    bool _look_up = false;
    SublineLogic _logic;
    BoardHandle _mapdata;
    double _initRadian = 0;
    double _touchRadian = 0;
    double _radian = 0;
    std::optional<platform::Vec2> _event;
    std::optional<int> _hitdex;
    bool _isNotLegal = false;
    bool _isMove = false;
    platform::Vec2 _lastPos;
    double _lastRadian = 0;

  protected:
    // The frame's start, the same for every line: the look-up once the aim has been held long enough, the
    // age, and the line hidden while the aim is not legal. False when nothing is drawn this frame.
    bool startFrame(float dt);
    // The stage type of the scene (0 without one).
    int stageType() const;
    BattleView* scene() const { return _scene.get(); }
    // Places dot `index` at its time; returns the flight result there.
    SublineLogic::Result placeDot(int index);
    // The dots' times one frame on: the first by dt, each next one `interval` after the one before.
    void ageDots(float dt, double interval);
    // The line stops at dot `stop`, when it does: the result names it and the dots from there hide.
    void markStop(std::optional<int> stop);
    // The far dot moves to the launcher end of the line; returns it.
    platform::RefPtr<platform::Sprite> rotateFarDot();
    // `dot`, now first, takes the time one interval before the old first; it shows unless the line stops
    // at the first dot, and a known hit index comes one dot nearer.
    void recycleDot(const platform::RefPtr<platform::Sprite>& dot, double interval, std::optional<int> stop);
    // The launcher glow follows the aim.
    void turnGlow();

    platform::WeakRef<BattleView> _scene;
};
