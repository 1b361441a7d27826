#pragma once
#include "runtime/CAppHeapManager.h"
#include "game/SRulesSettings.h"

#include <cstdint>
#include <cstring>

// What the application shell uses of the campaign: the per-state work block, one step of the turn
// phases, two questions about the players and the scene music. CUnavailableCampaignServices stands in
// while the campaign is not wired to the program.
class ICampaignServices {
public:
    static constexpr uint32_t kStateWorkBlockSize = 15088;

    virtual ~ICampaignServices() = default;
    // Takes the per-state work block from the game heap; false when the heap has no room.
    virtual bool AllocStateWorkBlock() = 0;
    // Returns the block to the game heap (nothing when there is none).
    virtual void FreeStateWorkBlock() = 0;
    // One step of the running campaign; false when there is no campaign to step.
    virtual bool StepTurnPhase() = 0;
    // The program's settings as they stand, handed over before each step: the rules' waits follow them.
    virtual void TakeRulesSettings(const SRulesSettings&) {}
    // Whether the loaded player's influence has no country of its own.
    virtual bool IsPlayerWandering() = 0;
    virtual bool IsAllComputerGame() = 0;
    // The music number of an entry of the running scenario's scene-BGM table (SceneBgmNumber); -1 when
    // there is none.
    virtual int32_t GetSceneBgm(int32_t entry) = 0;
    // The music of the country whose turn it is while the rulers act; -1 when there is none.
    virtual int32_t GetCurrentCountryBgm() { return -1; }
};

// The work block is taken from the game heap as the campaign would take it (so start-up and shutdown
// use the heap as they will); the rest is not available.
class CUnavailableCampaignServices : public ICampaignServices {
public:
    bool AllocStateWorkBlock() override {
        if (m_block == nullptr)
            m_block = GetAppHeapManager()->GetGameHeap().Alloc(16, kStateWorkBlockSize, true);
        if (m_block == nullptr)
            return false;
        std::memset(m_block, 0, kStateWorkBlockSize);
        return true;
    }
    void FreeStateWorkBlock() override {
        FreeAppMemory(m_block);
        m_block = nullptr;
    }
    bool StepTurnPhase() override { return false; }
    bool IsPlayerWandering() override { return false; }
    bool IsAllComputerGame() override { return false; }
    int32_t GetSceneBgm(int32_t) override { return -1; }

private:
    void* m_block = nullptr;
};
