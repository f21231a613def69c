#pragma once
// The GM console pop-up for testers, shared by the title and the map: a one-line field with close and
// confirm buttons. Confirm hands the line to the screen's own commands and closes the pop-up.
#include <string>
#include <string_view>

#include "framwork/mvc/uiBase.h"
#include "platform/base/Ref.h"

class GmConsoleUI : public uiBase {
  public:
    // The characters the line takes.
    static constexpr int kMaxLength = 30;
    static constexpr std::string_view kLayout = "Login/00_MingLing.json";

    void onEnter() override;

  protected:
    // backCloses: the back key closes the pop-up as its close button does.
    explicit GmConsoleUI(bool backCloses = false) : backCloses_(backCloses) {}

    // The screen the console was opened over.
    void setOpener(platform::Node* opener);
    // Runs one confirmed line.
    virtual void runLine(const std::string& text) = 0;

  private:
    void confirm();

    bool backCloses_;
    platform::WeakRef<platform::Node> parUI;
};
