#pragma once
// Seat codes: whose turn, who started, who knocked, who won; the same numbers in files and packets.
inline constexpr int SeatNone = 0;
inline constexpr int SeatOpponent = 5;
inline constexpr int SeatPlayer = 100;
