#include "game/CRunningGameSaveSide.h"

#include "game/CRunningGame.h"
#include "game/GameImages.h"
#include "game/UnsavedState.h"
#include "game/TurnMachine.h"

#include <algorithm>
#include <cstring>
#include <utility>

void CRunningGameSaveSide::SetCustomFaces(std::vector<SFaceBlock> faces) {
    if (faces.size() > FACE_BLOCK_COUNT)
        faces.resize(FACE_BLOCK_COUNT);
    m_faces = std::move(faces);
}

void CRunningGameSaveSide::PackGame(SGameSaveData& data) {
    {
        // The wandering-pass mark goes into the image only; the running game's options lose it again here.
        CWanderingSaveMark mark(m_game);
        PackGameState(m_game, data.image);
    }
    ResetUnsavedState(m_game, data.image);
    data.faces = m_faces;
}

bool CRunningGameSaveSide::TakeGame(const SGameSaveData& data) {
    if (data.header.faceCount > FACE_BLOCK_COUNT || data.faces.size() != data.header.faceCount)
        return false;
    if (UnpackGameState(data.image, m_game) != EImageFault::None)
        return false;
    ResetUnsavedState(m_game, data.image);
    ++m_game.gameNumber;
    // The count is taken even when it is zero: a game without custom faces drops those of the last one.
    m_faces = data.faces;
    return true;
}

bool CRunningGameSaveSide::TakeScenario(const SScenarioSaveData& data) {
    const bool hasTitle = data.header.titleFlag != 0;
    if (data.header.faceCount > FACE_BLOCK_COUNT || data.faces.size() != data.header.faceCount ||
        (hasTitle && data.title.size() != TITLE_PICTURE_BYTES))
        return false;
    if (UnpackIntoRunningGame(data.image, m_game, true) != EImageFault::None)
        return false;
    std::copy(std::begin(data.battleFields), std::end(data.battleFields), m_game.BattleFields());
    m_titleFlag = hasTitle ? 1 : 0;
    if (hasTitle)
        m_title = data.title;
    else
        m_title.clear();
    m_faces = data.faces;
    return true;
}
