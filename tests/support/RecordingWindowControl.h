#pragma once

#include "WindowControl.h"

// Records what was asked of the window; for tests. It has a desktop window unless told not.
class RecordingWindowControl : public WindowControl
{
public:
    bool hasDesktopWindow() const override { return desktop; }
    void bringToFront() override;
    void releaseFront() override;
    void sendToBack() override;
    void reset();

    bool desktop = true;
    bool keptInFront = false;
    bool minimised = false;
    int fronts = 0;
    int releases = 0;
    int backs = 0;
};
