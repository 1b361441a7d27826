#pragma once
#include "app/program/COrvikApp.h"

// The running program's sound service; null while no program runs (the screens' tests).
inline sonel::IGameSoundService* Sound() {
    COrvikApp* app = GetApp();
    return app != nullptr ? app->Services().sound : nullptr;
}
