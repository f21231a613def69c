#pragma once
// The level guides: six stages teach one thing each on their first play, before the first shot. Stage 4
// makes the player swap the bullets by tapping the launcher; stages 9, 12 and 14 load a free lava,
// rainbow or fire ball and fire it at one exact cell when the player touches the square around it; stage
// 18 opens a free magic wand whose Use the player must press; stage 20 adds ten free shots. The battle
// scene marks the stage's entry of guideInBattle_level and saves it before it starts the guide, so a guide
// runs at most once per stage and save.
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/Armature.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "world/system/game/scene/SceneTutorial.h"

class BattleScene;
class BulletControllerModule;

class Guide : public SceneLesson {
  public:
    enum class Kind { Operate, Prop };
    // One stage's lesson: its entry (1 to 6) in guideInBattle_level, the prop it hands over (0 none), the
    // first-use flag sent with the prop (absent for the balls and the wand, which are loaded as played),
    // and the target cell of the aimed lessons (row 0: none).
    struct Lesson {
        int stage = 0;
        int entry = 0;
        Kind kind = Kind::Operate;
        int prop = 0;
        std::optional<bool> isFirst;
        int row = 0;
        int col = 0;
    };
    // The side of the square around a target cell.
    static constexpr float kTargetSide = 150;

    // The lesson of a stage, or null for a stage without one.
    static const Lesson* lessonOf(int stage);
    // Whether the stage's guide is due (it has a lesson whose entry reads 0).
    static bool isDue(int stage);
    // Marks the stage's entry as run and saves the flags.
    static void markRun(int stage);
    // The level guide running over the scene, or null.
    static Guide* of(const BattleScene& scene);

    Guide() = default;
    ~Guide() override;
    Guide(const Guide&) = delete;
    Guide& operator=(const Guide&) = delete;

    // Keeps the stage, the scene and its launcher, registers the two touch listeners, and steps to 1.
    void init(int stage, BattleScene& scene);
    // Hands the lesson's prop over and runs the lesson. Only for the six stages of the table.
    void runGuide();
    // Removes the listeners init registered.
    void removeEvent();
    // The world point `ratio` of the way from the loaded bullet to the cell (row, col); on a release
    // stage the cell is read through the rotating wheel, so the point follows its turn.
    platform::Vec2 transformate(int row, int col, float ratio) const;

    int step() const { return _step; }
    int currentLevel() const { return _currentLevel; }
    // The finger of the forced touch, while one was shown.
    platform::Armature* finger() const { return _ani.get(); }

  private:
    void changeBulletGuide();
    void propAimGuide(const Lesson& lesson);
    void magicGuide();
    void tenStepGuide();
    // The touch began in the launcher's square: the swap.
    void guideChange(const platform::Value& event);
    // The touch began in the target's square: the aimed shot at the square's centre.
    void guidePropAim(const platform::Value& event);
    // The dimming layer and the finger go.
    void endForcedTouch();
    BulletControllerModule* launcher() const;

    int _currentLevel = 0;
    platform::WeakRef<BattleScene> _scene;
    std::vector<std::string> _event_handler;
    int _step = 0;
    platform::WeakRef<platform::Armature> _ani;
};
