#pragma once

// The settings names of the music and effect volumes (tenths) the player last chose in the settings dialog:
// the title starts with them again, in this run and the next.
inline constexpr const char* kPlayerBgmVolumeName = "BgmVolume";
inline constexpr const char* kPlayerSeVolumeName = "SeVolume";
