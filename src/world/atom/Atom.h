#pragma once
// The base of the battle's game objects: a name, a view and a pause flag. Start-up shape.
#include <string>

class Atom {
  public:
    virtual ~Atom() = default;
    std::string name;
    bool paused = false;
};
