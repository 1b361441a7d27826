#pragma once
#include <cstdint>

// What the application shell uses of sound. CUnavailableSoundServices stands in while sound is not wired
// to the program: the game runs silent and every request answers "not done".
class ISoundServices {
public:
    virtual ~ISoundServices() = default;
    virtual bool InitSound() = 0;
    virtual void ShutdownSound() = 0;
    virtual bool PlayBgm(int32_t index, bool loop, bool immediately) = 0;
    virtual bool StopBgm(uint32_t fadeMs) = 0;
    // -1 for none.
    virtual int32_t GetCurrentBgm() = 0;
    virtual bool PlaySe(int32_t id) = 0;
    // id -1 stops every effect.
    virtual bool StopSe(int32_t id, uint32_t fadeMs) = 0;
    virtual float GetBgmVolume() = 0;
    virtual float GetSeVolume() = 0;
    virtual bool SetBgmVolume(float volume) = 0;
    virtual bool SetSeVolume(float volume) = 0;
    virtual bool MuteSe(bool mute) = 0;
    virtual void SuspendSound(bool suspend) = 0;
};

class CUnavailableSoundServices : public ISoundServices {
public:
    bool InitSound() override { return false; }
    void ShutdownSound() override {}
    bool PlayBgm(int32_t, bool, bool) override { return false; }
    bool StopBgm(uint32_t) override { return false; }
    int32_t GetCurrentBgm() override { return -1; }
    bool PlaySe(int32_t) override { return false; }
    bool StopSe(int32_t, uint32_t) override { return false; }
    float GetBgmVolume() override { return 0.0f; }
    float GetSeVolume() override { return 0.0f; }
    bool SetBgmVolume(float) override { return false; }
    bool SetSeVolume(float) override { return false; }
    bool MuteSe(bool) override { return false; }
    void SuspendSound(bool) override {}
};
