#pragma once

// Message lines and sound cues that several battle steps share.
inline constexpr int MSG_DEFECTED = 393;
inline constexpr int MSG_DEFENDER_WORD = 2521;
inline constexpr int MSG_ATTACKER_WORD = 2522;
inline constexpr int SE_REFUSED = 6;
inline constexpr int SE_DEFECTION = 23;
inline constexpr int SE_UNIT_FALLS = 23;
inline constexpr int SE_ESCAPE = 54;
