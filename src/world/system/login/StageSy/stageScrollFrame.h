#pragma once
// The slide-up frame that hosts a start panel: the stage start panel, or the endless one for stage
// 10001. It drops in from above; the panel chooses a follow-up and asks it to close; it then leaves
// upwards, runs that follow-up once (the energy or ticket offer, or the start) and closes.
#include "framwork/mvc/uiBase.h"

class MapHost;

class stageScrollFrame : public uiBase {
  public:
    enum StopEvent { kNone = 0, kNoEnergy = 1, kNoTicket = 2, kStart = 3 };

    static NodePtr<stageScrollFrame> create(MapHost* map, int stage, int starSum);

    void onEnter() override;
    void onExit() override;

    void setHasStopEvent(int event) { hasStopEvent_ = event; }
    int hasStopEvent() const { return hasStopEvent_; }
    // Moves out, runs the follow-up, closes; a second request while closing changes nothing.
    void stop() override;
    bool closing() const { return closing_; }

    int cpLevel() const { return cpLevel_; }
    // The hosted panel.
    uiBase* panel() const;

  private:
    void runStopEvent();

    platform::WeakRef<platform::ui::Widget> map_;
    platform::WeakRef<platform::ui::Widget> panel_;
    int cpLevel_ = 0;
    int starSum_ = 0;
    int hasStopEvent_ = kNone;
    bool closing_ = false;
    bool built_ = false;
};

// What a start that finds no energy or no ticket opens: the energy pop-up or the endless ticket pop-up over
// the map (`parent`), with the drop-in; without a map only a toast says why nothing started.
void openEnergyOffer(uiBase* parent);
void openTicketOffer(uiBase* parent);
