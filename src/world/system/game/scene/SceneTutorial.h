#pragma once
// What the battle scenes ask of the tutorial: whether a stage's lesson is still to come, the lesson the
// first bullets start, the stage's gift, and the endless tutorial's two steps inside a battle. Declared
// here and defined by the tutorial (guide/), which sits above the scenes, so the scenes need no header of
// it.
#include <memory>

class BattleScene;
class EndlessModeScene;

// A lesson running over a scene; the scene keeps it until the scene goes.
class SceneLesson {
  public:
    virtual ~SceneLesson() = default;
};

namespace sceneTutorial {

// The stage has a lesson not yet run on this save.
bool lessonDue(int stage);
// Marks the stage's lesson as run, saves that, and starts it over the scene.
std::unique_ptr<SceneLesson> startLesson(int stage, BattleScene& scene);
// The stage's gift on the first entry to the player's newest stage; false when none was due.
bool giveStageGift(BattleScene& scene);
// The endless battle reached its first stop warning: the rebound prop's step.
void endlessStopWarning(EndlessModeScene& scene);
// A bonus stage's opening has ended: its explanation; false when nothing was shown.
bool endlessBonusStage(EndlessModeScene& scene);

}  // namespace sceneTutorial
