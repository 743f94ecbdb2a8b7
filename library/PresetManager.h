#pragma once

// Stand-in until the sound library lands.

class UlkaProcessor;

namespace ulka
{
class PresetManager
{
public:
    explicit PresetManager (UlkaProcessor& p) : processor (p) {}

private:
    UlkaProcessor& processor;
};
} // namespace ulka
