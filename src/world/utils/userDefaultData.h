#pragma once
// The local save (g_gi._ud). Start-up shape: it exists; the record accessors arrive with the save.
class userDefaultData {
  public:
    userDefaultData() = default;
};
