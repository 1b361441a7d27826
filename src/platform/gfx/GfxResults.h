/*
 * Holds the graphics result codes and the two tests that sort them by sign: a code with its top
 * bit set becomes negative in HResult and counts as a failure.
 */
#pragma once
#include <cstdint>

namespace platform::gfx {

// Result codes with the values the engine's graphics code compares against.
using HResult = int32_t;

inline constexpr HResult D3D_OK = 0;
inline constexpr HResult S_FALSE = 1;
inline constexpr HResult E_FAIL = static_cast<HResult>(0x80004005);
inline constexpr HResult E_OUTOFMEMORY = static_cast<HResult>(0x8007000E);
inline constexpr HResult D3DERR_WRONGTEXTUREFORMAT = static_cast<HResult>(0x88760818);
inline constexpr HResult D3DERR_OUTOFVIDEOMEMORY = static_cast<HResult>(0x8876017C);
inline constexpr HResult D3DERR_NOTAVAILABLE = static_cast<HResult>(0x8876086A);
inline constexpr HResult D3DERR_DEVICELOST = static_cast<HResult>(0x88760868);
inline constexpr HResult D3DERR_DEVICENOTRESET = static_cast<HResult>(0x88760869);
inline constexpr HResult D3DERR_INVALIDCALL = static_cast<HResult>(0x8876086C);
inline constexpr HResult D3DXERR_INVALIDDATA = static_cast<HResult>(0x88760B59);

// Zero or positive passes, so S_FALSE (1) succeeds although it differs from D3D_OK; comparing with
// D3D_OK is the stricter test.
inline constexpr bool Succeeded(HResult result) { return result >= 0; }
inline constexpr bool Failed(HResult result) { return result < 0; }

}  // namespace platform::gfx
