#pragma once
#include "data/CSaveDataManager.h"
#include "data/SFaceBlock.h"

#include <cstdint>
#include <vector>

class CRunningGame;

// The running game's side of saves: packs the running game into a game slot before a store (marking a save
// made during the wandering pass, option 0x80, for the image only), and takes a loaded game slot or a user
// scenario over into the running game. It also keeps what the running game carries beside its records: the
// custom faces its generals use and, for a game started from a user scenario, the title picture. Packing a
// game and taking one both put back what the save does not carry (ResetUnsavedState), so a game that goes
// on after its save and the save loaded later play the same.
class CRunningGameSaveSide : public IRunningGameSaveSide {
public:
    explicit CRunningGameSaveSide(CRunningGame& game) : m_game(game) {}

    void PackGame(SGameSaveData& data) override;
    // False, with the running game and its faces unchanged, for an image that fails its checks or for a
    // face count that does not match the face blocks carried.
    bool TakeGame(const SGameSaveData& data) override;
    // Unpacks the scenario into the running game with its lists rebuilt and takes its 41 battlefields, its
    // title picture and its faces; a refusal leaves everything as it was.
    bool TakeScenario(const SScenarioSaveData& data) override;

    uint16_t GetCustomFaceCount() const { return static_cast<uint16_t>(m_faces.size()); }
    const std::vector<SFaceBlock>& GetCustomFaces() const { return m_faces; }
    void SetCustomFaces(std::vector<SFaceBlock> faces);
    uint8_t GetTitleFlag() const { return m_titleFlag; }
    const std::vector<uint8_t>& GetTitlePicture() const { return m_title; }

private:
    CRunningGame& m_game;
    std::vector<SFaceBlock> m_faces;  // at most FACE_BLOCK_COUNT
    uint8_t m_titleFlag = 0;
    std::vector<uint8_t> m_title;     // TITLE_PICTURE_BYTES while the title flag is set
};
