/*
 * Reads a decoration file and puts its nodes into two layers, a batch at a time, so the work is
 * spread over time. parse() makes a DecorationFileParser and gives it to feed(), which draws nodes
 * from next() and schedules itself until none are left. If a list is passed, each placed node is
 * also recorded there as a StageChapterElement, whose show() and hide() switch it later. The list
 * goes on growing after parse() returns, so a caller must not take it as complete at that point.
 */
#include "world/system/login/StageSy/StageAnimationParser.h"

#include <nlohmann/json.hpp>

#include "platform/anim/Armature.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Actions.h"

void StageChapterElement::show() const {
    if (!node) {
        return;
    }
    // The movement starts again only when the node was hidden; calling show() on a visible one
    // does not make its animation jump back to the start.
    const bool wasHidden = !node->isVisible();
    node->setVisible(true);
    if (auto* armature = dynamic_cast<platform::Armature*>(node.get());
        armature && wasHidden && !movement.empty()) {
        armature->getAnimation()->play(movement);
    }
}

void StageChapterElement::hide() const {
    if (!node) {
        return;
    }
    // The animation is stopped along with the node's visibility, and show() starts it again from
    // the stored movement name.
    node->setVisible(false);
    if (auto* armature = dynamic_cast<platform::Armature*>(node.get())) {
        armature->getAnimation()->stop();
    }
}

struct DecorationFileParser::Entry {
    int tag = -1;
    std::string armature;
    std::string movement;
    std::string particle;
    platform::Vec2 position;
    float scale = 1;
};

DecorationFileParser::DecorationFileParser(const std::string& file) {
    const std::string text = platform::FileUtils::instance().getStringFromFile(file).value_or("");
    // With exceptions turned off, bad JSON gives a discarded value. A file that cannot be read
    // becomes an empty text and ends up the same way: a warning, no entries, and next() returns
    // null at once.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("nodes") || !doc["nodes"].is_array()) {
        platform::logf(platform::LogLevel::Warning, "stage map: decoration file {} does not read", file);
        return;
    }
    for (const nlohmann::json& n : doc["nodes"]) {
        auto entry = std::make_shared<Entry>();
        entry->tag = n.value("tag", -1);
        entry->armature = n.value("armature", "");
        entry->movement = n.value("movement", "");
        entry->particle = n.value("particle", "");
        entry->scale = n.value("scale", 1.0f);
        // A position that is not an array of exactly two elements is passed over, and the entry
        // keeps its default.
        if (auto p = n.find("position"); p != n.end() && p->is_array() && p->size() == 2) {
            entry->position = {(*p)[0].get<float>(), (*p)[1].get<float>()};
        }
        entries_.push_back(std::move(entry));
    }
}

platform::RefPtr<platform::Node> DecorationFileParser::next() {
    while (at_ < entries_.size()) {
        // The index moves on before the node is made, so an entry that fails is skipped and not
        // tried again. If an entry names both a particle and an armature, the particle wins.
        const Entry& e = *entries_[at_++];
        platform::RefPtr<platform::Node> node;
        if (!e.particle.empty()) {
            node = platform::ParticleSystem::create(e.particle);
        } else if (!e.armature.empty()) {
            auto armature = platform::Armature::create(e.armature);
            if (armature && !e.movement.empty()) {
                armature->getAnimation()->play(e.movement);
            }
            node = armature;
        } else {
            // A plain node stands for an entry of another kind; the feed leaves it out by its tag.
            node = platform::Node::create();
        }
        if (!node) {
            platform::logf(platform::LogLevel::Warning, "stage map: decoration {} cannot be made",
                           e.armature.empty() ? e.particle : e.armature);
            continue;
        }
        node->setTag(e.tag);
        node->setPosition(e.position);
        node->setScale(e.scale);
        return node;
    }
    return nullptr;
}

namespace {

void feed(const std::shared_ptr<DecorationFileParser>& parser,
          const platform::RefPtr<platform::Node>& armatures,
          const platform::RefPtr<platform::Node>& particles, float height,
          const std::shared_ptr<StageChapterList>& list) {
    for (int i = 0; i < StageAnimationParser::kBatch; ++i) {
        platform::RefPtr<platform::Node> node = parser->next();
        // An empty parser ends the chain, since the return comes before the next round is
        // scheduled.
        if (!node) {
            return;
        }
        // Positions in the file are relative to the section being filled: y = 120 with a height of
        // 500 lands at 620.
        node->setPositionY(node->getPositionY() + height);
        // The layer is chosen by tag, not by the node's type. A node with neither tag is released
        // at the end of the pass but still uses up a place in the batch.
        if (node->getTag() == DecorationFileParser::kParticleTag) {
            particles->addChild(node);
            if (list) {
                // Particles are listed with an empty movement, so show() only makes them visible.
                list->push_back({node, {}});
            }
        } else if (node->getTag() == DecorationFileParser::kArmatureTag) {
            armatures->addChild(node);
            if (list) {
                auto* armature = dynamic_cast<platform::Armature*>(node.get());
                // The movement name is read back from the animation next() started, so show() can
                // replay it.
                list->push_back(
                    {node, armature ? armature->getAnimation()->getCurrentMovementID() : std::string()});
            }
        }
    }
    // The callback holds the parser, both layers and the list by counted references, so they stay
    // valid between rounds after the caller has let them go.
    armatures->runAction(
        platform::Sequence::create(platform::DelayTime::create(StageAnimationParser::kBatchDelay),
                                   platform::CallFunc::create([parser, armatures, particles, height, list] {
                                       feed(parser, armatures, particles, height, list);
                                   })));
}

}  // namespace

void StageAnimationParser::parse(const std::string& file, platform::Node* armatures,
                                 platform::Node* particles, float height,
                                 std::shared_ptr<StageChapterList> list) {
    if (armatures == nullptr || particles == nullptr) {
        return;
    }
    // The first batch is placed within this call; the delay applies only from the second one on.
    feed(std::make_shared<DecorationFileParser>(file), platform::RefPtr<platform::Node>(armatures),
         platform::RefPtr<platform::Node>(particles), height, list);
}
