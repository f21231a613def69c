#pragma once
// The chapter decorations of the stage map. A decoration file lists a chapter's animated nodes:
// armatures playing a movement (tag 0) and particle systems (tag 100), at positions in the chapter's own
// coordinates. DecorationFileParser yields them one node at a time; StageAnimationParser places them on
// the map a few at a time so that building a chapter never stalls a frame. Format: docs/stage-map.md.
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

// One thing that shows and hides with its chapter. An armature keeps the movement it played when it
// was placed: showing it again (after it was hidden) restarts that movement; hiding stops it.
struct StageChapterElement {
    platform::RefPtr<platform::Node> node;
    std::string movement;  // empty for a node that is not an armature

    void show() const;
    void hide() const;
};
using StageChapterList = std::vector<StageChapterElement>;

// Reads a decoration file and makes its nodes in file order. A file that does not read yields nothing
// (logged once); an entry it cannot make is skipped with a warning.
class DecorationFileParser {
  public:
    static constexpr int kArmatureTag = 0;
    static constexpr int kParticleTag = 100;

    explicit DecorationFileParser(const std::string& file);
    // The next node, tagged, at its position; null at the end.
    platform::RefPtr<platform::Node> next();

  private:
    struct Entry;
    std::vector<std::shared_ptr<Entry>> entries_;
    std::size_t at_ = 0;
};

class StageAnimationParser {
  public:
    static constexpr int kBatch = 5;
    static constexpr float kBatchDelay = 0.04f;

    // Feeds the file's nodes onto the layers, raised by `height`: particle systems on `particles`,
    // armatures on `armatures`, each recorded in `list` (when given); nodes of other tags are left out.
    // The first batch is placed now, the next ones 0.04 s apart on the armature layer's actions.
    static void parse(const std::string& file, platform::Node* armatures, platform::Node* particles,
                      float height, std::shared_ptr<StageChapterList> list);
};
