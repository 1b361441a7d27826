#pragma once
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CFixedSizeString.h"

#include <cstdint>

// The messenger's report: the talker's face, name and words, closed by a left-button release or by itself
// after the player's message wait. DoModal gives IDOK.
// The face goes to the host's ShowFace.
class CMessengerNotifyMessageDialog : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 294;
    static constexpr int32_t kMessageLineSlot = 6;

    CMessengerNotifyMessageDialog(bool hideMessageLine, int32_t xOffset, int32_t yOffset);

    // Filled by the caller before DoModal.
    void SetFace(uint16_t faceId, uint16_t faceCacheSlot) {
        m_faceId = faceId;
        m_faceCacheSlot = faceCacheSlot;
    }
    void SetTalkerName(const char* name) { m_talkerName.Assign(name != nullptr ? name : ""); }
    void SetTalkContent(const char* content) { m_talkContent.Assign(content != nullptr ? content : ""); }

    bool OnInitDialog() override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnLButtonUp(uint32_t flags, orvik_plume::SPoint point) override;

private:
    void Close();

    orvik_plume::CFixedSizeString<256> m_talkerName;
    orvik_plume::CFixedSizeString<256> m_talkContent;
    uint16_t m_faceId = 0;
    uint16_t m_faceCacheSlot = 0;
    uint64_t m_startTicks = 0;
    int32_t m_xOffset;
    int32_t m_yOffset;
    bool m_hideMessageLine;
};
