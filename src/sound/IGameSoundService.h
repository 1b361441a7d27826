#pragma once

namespace sonel {

// What the game's screens call for sound: sound effects by id from the game's bank, background music by
// index from its stream sets, the two volumes, muting and suspending. Every call is safe from the main
// thread; Update is called once per frame (by the frame pump until a render thread exists). With no sound
// device every call answers "not done" and the game runs silent.
class IGameSoundService {
public:
    virtual ~IGameSoundService() = default;

    // Creates the device and the players and loads the bank and the music; false leaves the game silent.
    virtual bool InitSound() = 0;
    virtual void ShutdownSound() = 0;
    virtual void Update() = 0;
    virtual bool PlaySe(int id) = 0;
    // id -1: every sound effect. fadeMs 0: each cue's own release time.
    virtual bool StopSe(int id, int fadeMs) = 0;
    virtual bool IsSePlaying(int id) = 0;
    virtual int GetSeLength(int id) = 0;
    // immediately false: the music playing fades out over a second before the new one starts.
    virtual bool PlayBgm(int index, bool loop, bool immediately) = 0;
    virtual bool StopBgm(int fadeMs) = 0;
    virtual int GetCurrentBgm() = 0;
    virtual bool IsBgmPlaying() = 0;
    virtual bool SetBgmVolume(float volume) = 0;
    virtual bool SetSeVolume(float volume) = 0;
    virtual float GetBgmVolume() const = 0;
    virtual float GetSeVolume() const = 0;
    virtual bool MuteSe(bool mute) = 0;
    virtual void SuspendSound(bool suspend) = 0;
};

// Stands in while a program has no sound: every request answers "not done".
class CUnavailableGameSoundService : public IGameSoundService {
public:
    bool InitSound() override { return false; }
    void ShutdownSound() override {}
    void Update() override {}
    bool PlaySe(int) override { return false; }
    bool StopSe(int, int) override { return false; }
    bool IsSePlaying(int) override { return false; }
    int GetSeLength(int) override { return 0; }
    bool PlayBgm(int, bool, bool) override { return false; }
    bool StopBgm(int) override { return false; }
    int GetCurrentBgm() override { return -1; }
    bool IsBgmPlaying() override { return false; }
    bool SetBgmVolume(float) override { return false; }
    bool SetSeVolume(float) override { return false; }
    float GetBgmVolume() const override { return 0.0f; }
    float GetSeVolume() const override { return 0.0f; }
    bool MuteSe(bool) override { return false; }
    void SuspendSound(bool) override {}
};

}  // namespace sonel
