#pragma once
// Ready armatures kept by name, so effects that come and go every shot (bursts, idles, combo counters)
// reuse nodes instead of building them. An armature handed out is as a new one; one put back leaves its
// parent and waits, up to a cap per name.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/anim/Armature.h"

namespace platform {

class ArmaturePool {
  public:
    static constexpr std::size_t kDefaultCapacity = 256;

    // The game's pool.
    static ArmaturePool& instance();
    explicit ArmaturePool(std::size_t capacityPerName = kDefaultCapacity);

    // A waiting armature of that name (the one put back last), or a new one. Never attached to a parent.
    RefPtr<Armature> get(const std::string& name);
    // Takes the armature back: it leaves its parent without clean-up, its movement stops, its callbacks,
    // actions and schedules end, and its node state (position, scale, rotation, opacity, colour, visibility,
    // tag, z, pause) returns to that of a new armature. Beyond the cap it is simply let go. Putting back
    // an armature already waiting does nothing. An empty armature (unknown name) only leaves its parent.
    void put(Armature* armature);
    // Makes sure at least `count` armatures of the name wait (within the cap): the count is a target, not
    // an increment. A name no loaded file defines logs once and prepares nothing.
    void preload(const std::string& name, std::size_t count);

    std::size_t idleCount(const std::string& name) const;
    void setCapacity(std::size_t capacityPerName);
    std::size_t capacity() const { return capacity_; }
    void clear();

  private:
    std::size_t capacity_;
    std::map<std::string, std::vector<RefPtr<Armature>>> idle_;
};

}  // namespace platform
