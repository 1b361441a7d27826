#pragma once

namespace sonel {

// What the game's screens call for sound: sound effects by id from the game's bank, background music by
// index from its stream sets, the two volumes, muting and suspending. Every call is safe from the main
// thread; Update is called once per frame by the render thread.
class IGameSoundService {
public:
    virtual ~IGameSoundService() = default;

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

}  // namespace sonel
