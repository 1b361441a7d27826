#pragma once
#include <cstdint>

// Result codes of the audio layer, with the values that the sound code compares against: 0 success,
// negative failure, 1 "nothing was done".
namespace platform::audio {

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
// The requested format is not supported; a suggestion may have been handed back.
constexpr HRESULT XAPO_E_FORMAT_UNSUPPORTED = static_cast<HRESULT>(0x88970001u);
// The engine's own invalid-call result (also what a missing output device gives).
constexpr HRESULT XAUDIO2_E_INVALID_CALL = static_cast<HRESULT>(0x88960001u);

inline bool Failed(HRESULT result) { return result < 0; }
inline bool Succeeded(HRESULT result) { return result >= 0; }

}  // namespace platform::audio
