#pragma once

#include "SoundPlayer.h"

// Counts plays; for tests, which also say whether it has an output.
class CountingSoundPlayer : public SoundPlayer
{
public:
    void play() override { ++plays; }
    bool hasOutput() const override { return output; }
    int plays = 0;
    bool output = true;
};
