#pragma once
// The login road and data sync (g_gi.dataMana). Start-up shape: nothing of it runs at start-up.
class LoginDataManager {
  public:
    LoginDataManager() = default;
};
