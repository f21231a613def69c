#pragma once
// An empty base for logic classes, kept with the framework's spare bases; nothing derives from it.
class logicBase {
  public:
    logicBase() = default;
    virtual ~logicBase() = default;
};
