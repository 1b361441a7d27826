#pragma once
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CFixedSizeString.h"
#include "orvik_plume/MessageBoxLayout.h"

// The notice: a framed text that grows upwards from the message line (or sits centred or anchored), closed
// by a left-button release or, with auto-close, by itself after the player's message wait. DoModal gives
// IDOK.
class CCommonNotifyMessageDialog : public orvik_plume::CDialog {
public:
    static constexpr int32_t kSlot = 40;
    static constexpr int32_t kTwitterSlot = 167;
    static constexpr int32_t kMessageLineSlot = 6;

    CCommonNotifyMessageDialog(const char* text, bool autoClose, bool centred, int32_t anchored, int32_t ignored,
                               bool twitterLayer);

    bool OnInitDialog() override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnLButtonUp(uint32_t flags, orvik_plume::SPoint point) override;

    bool IsBattleStyle() const { return m_battleStyle; }
    SMessageBoxSize GetBoxSize() const { return {m_width, m_height}; }
    int32_t GetExtraLines() const { return m_extraLines; }

private:
    orvik_plume::CFixedSizeString<256> m_text;
    orvik_plume::CFixedSizeString<256> m_textPane;
    uint64_t m_startTicks = 0;
    bool m_autoClose;
    bool m_centred;
    int32_t m_anchored;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_extraLines = 0;
    bool m_battleStyle = false;
    bool m_hidMessageLine = false;
};
