#pragma once
// Sleep and wake.

// Run by a second start: asks the running instance to restore its window; the caller then ends.
void WakeIfAsleep();
// The fixed request a second start sends.
inline constexpr const char* kWakeRequest = "restore your window";
