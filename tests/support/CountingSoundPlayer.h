#pragma once

#include "SoundPlayer.h"

// Counts plays and keeps the volume they were given; for tests, which also say whether it
// has an output and may announce that it changed.
class CountingSoundPlayer : public SoundPlayer
{
public:
    void play() override { ++plays; }
    void setVolume(int percent) override { volume = percent; }
    bool hasOutput() const override { return output; }
    void setOutput(bool present)
    {
        output = present;
        announceOutputsChanged();
    }
    int plays = 0;
    int volume = 100;
    bool output = true;
};
