#pragma once
// The base of the battle's scene objects that are not board bubbles: bullets and the leaf bumpers above
// the pots. It gives them a kind name (which picks the layer the scene shows them on), a view node, a
// pause flag, a logical position and direction, and the step that puts them on the scene.
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

class Atom;

// The part of a battle scene that shows scene objects: it adds the object's view to the layer that the
// object's name (and kind) picks; the caller places the view afterwards.
class AtomDisplay {
  public:
    virtual ~AtomDisplay() = default;
    virtual void display(Atom& object, platform::Vec2 pos) = 0;
};

class Atom : public platform::Ref {
  public:
    // Stores the kind name ("bubble", "bullet" or "spider"), then clears the pause flag.
    explicit Atom(std::string name) : _name(std::move(name)) { _init(); }
    ~Atom() override;

    const std::string& getName() const { return _name; }
    Atom& setName(std::string name) {
        _name = std::move(name);
        return *this;
    }
    // Asks the scene to show the object, then places the view at pos. The name and the view must be set.
    Atom& born(AtomDisplay& scene, platform::Vec2 pos);
    // Takes the view off its parent.
    void leave();
    const platform::RefPtr<platform::Node>& getView() const { return _view; }
    Atom& setView(platform::RefPtr<platform::Node> view) {
        _view = std::move(view);
        return *this;
    }
    void pause() { _pause = true; }
    void resume() { _pause = false; }
    // Hooks for the kinds: muting their sounds, and the per-frame step (a bullet moves in it).
    virtual void mute(bool) {}
    virtual void step(float) {}
    void setPos(platform::Vec2 pos) { _position = pos; }
    platform::Vec2 getPos() const { return _position; }
    void setDir(platform::Vec2 dir) { _dir = dir; }

    std::string _name;
    platform::RefPtr<platform::Node> _view;
    bool _pause = false;
    platform::Vec2 _position;
    platform::Vec2 _dir;

  private:
    void _init() { _pause = false; }
};
