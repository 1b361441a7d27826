#include "orvik_plume/CEventDialog.h"

#include "orvik_plume/IMessageBoxServices.h"
#include "orvik_plume/MessageBoxLayout.h"
#include "orvik_plume/MessageBoxPanes.h"

CEventDialog::CEventDialog(int32_t pictureKind, const char* text, int32_t soundEffect, int32_t musicIndex,
                           bool autoClose, orvik_plume::CDialog* parent)
    : CAutoDeleteDialog(kDialogKey, parent), m_flow(pictureKind, soundEffect, musicIndex, autoClose), m_text(text) {
    SetAutoClose(autoClose);
}

CEventDialogFlow::SEnvironment CEventDialog::Environment() const {
    CEventDialogFlow::SEnvironment env;
    if (orvik_plume::IMessageBoxServices* services = orvik_plume::GetMessageBoxServices()) {
        env.sound = services->GetSound();
        env.musicOption = services->IsMusicOptionOn();
        env.fastMode = services->IsFastMode();
        env.messageWaitMs = services->GetMessageWaitMs();
    }
    env.ticksPerSecond = MessageBoxTicksPerSecond();
    return env;
}

bool CEventDialog::OnInitDialog() {
    if (!CAutoDeleteDialog::OnInitDialog())
        return false;
    ShowPane("ICON_BG_LINE", true);
    ShowPane("ST_MESSAGE", true);
    SMessageBoxSize size{};
    LayoutMessageBox(*this, "ST_MESSAGE", m_text.c_str(), EMessageBoxKind::EventCaption, &size);
    m_flow.OnInit(Environment(), m_startTicks);
    return true;
}

void CEventDialog::Apply(const CEventDialogFlow::SStep& step) {
    if (!step.end)
        return;
    EndDialog(step.result);
    if (step.stayWithCaption) {
        StopRunning(step.result);
        ShowCaption();
    }
}

void CEventDialog::OnFrame(SMouseSnapshot* /*mouse*/) {
    Apply(m_flow.OnFrame(Environment(), MessageBoxTicks(), true));
}

void CEventDialog::OnLButtonDown(uint32_t flags, orvik_plume::SPoint point) {
    CDialog::OnLButtonDown(flags, point);
    Apply(m_flow.OnClick());
}

void CEventDialog::OnRButtonDown(uint32_t flags, orvik_plume::SPoint point) {
    CDialog::OnRButtonDown(flags, point);
    Apply(m_flow.OnClick());
}

void CEventDialog::ShowCaption() {
    const bool shown = !m_caption.IsEmpty();
    ShowPane("ICON_BG_LINE", shown);
    ShowPane("ST_MESSAGE", shown);
    if (shown) {
        SMessageBoxSize size{};
        LayoutMessageBox(*this, "ST_MESSAGE", m_caption.c_str(), EMessageBoxKind::EventCaption, &size);
    }
}

void CEventDialog::OnDestroy() {
    CAutoDeleteDialog::OnDestroy();
    m_flow.OnDestroy(Environment());
}
