#pragma once

#include "ScreenInhibitor.h"

// Records whether the screen is held on, and answers nothing, as a desktop whose
// screensaver is slow would; for tests. `answer()` gives the screensaver's answer.
class RecordingScreenInhibitor : public ScreenInhibitor
{
    Q_OBJECT
public:
    void hold(const QString &) override
    {
        if (!held)
            ++holds;
        held = true;
    }
    void release() override { held = false; }
    void answer(bool inhibited) { emit screenSaverAnswered(inhibited); }

    bool held = false;
    int holds = 0;
};
