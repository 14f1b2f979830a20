#pragma once
// A line said by espeak-ng, the library of engine 1, through the library's own program into a file and read back
// (a process of its own: the library keeps one set-up per process, and engine 1 holds this one's), with the English
// voice at its normal rate, pitch and volume, as engine 1 speaks at speed 128 and volume 255: what engine 1 would
// play, made faster than it plays.
#include <QString>

#include <vector>

struct MemorySpeech {
    int rate = 0;  // samples a second; 0 when the line could not be made (the test has failed then)
    std::vector<short> samples;
};
// The line said whole, its end pause included; its file is made in the folder.
MemorySpeech SayInMemory(const QString& line, const QString& folder);
