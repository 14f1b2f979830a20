#pragma once
// A machine's speech engines as the settings and the Speech panel see them, without speaking: engines 1..3 found
// or not, the best of them, and two voices each for engines 2 and 3 ("kal", "slt"; "Alpha", "Bravo").
namespace fx {

void SpeechMachine(bool ws, bool ms4, bool ms5);
// The engine in force with its default voices and values, standard mode (engine 3 is opened for its voices).
void UseEngine(int engine);

}  // namespace fx
