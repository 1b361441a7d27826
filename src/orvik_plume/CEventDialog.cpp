/*
 * Connects the event message's window to CEventDialogFlow, which decides when it ends. Init hides
 * other panels, starts the effect of the picture kind, lays out the text and starts the flow;
 * frames and clicks then pass the flow's answer to Apply, which ends the dialog or leaves it
 * standing with its caption. OnDestroy undoes the panel and effect changes and lets the flow stop
 * its music. The message box services may be null, and the calls to them are skipped then.
 */
#include "orvik_plume/CEventDialog.h"

#include "orvik_plume/IMessageBoxServices.h"
#include "orvik_plume/MessageBoxLayout.h"
#include "orvik_plume/MessageBoxPanes.h"

CEventDialog::CEventDialog(int32_t pictureKind, const char* text, int32_t soundEffect, int32_t musicIndex,
                           bool autoClose, orvik_plume::CDialog* parent)
    : CAutoDeleteDialog(kDialogKey, parent), m_flow(pictureKind, soundEffect, musicIndex, autoClose), m_text(text) {
    SetAutoClose(autoClose);
}

// Built afresh for each flow call, so a changed option or wait time counts from the next frame.
// Without services the defaults stay: no sound, music option off and a wait of 0 ms.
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

void CEventDialog::StartEffects() {
    orvik_plume::IFrameworkHost& host = Host();
    orvik_plume::IMessageBoxServices* services = orvik_plume::GetMessageBoxServices();
    if (host.IsLayoutVisible(kWanderCitySlot)) {
        host.ShowLayout(kWanderGeneralSlot, false, false);
        host.ShowLayout(kWanderCitySlot, true, false);
        host.ShowLayout(kWanderCommandSlot, false, false);
        // Remembers which set of panels was hidden, so that StopEffects brings back the wandering
        // panels and not the main command panels.
        m_wanderPanelsNotShown = false;
    } else if (services != nullptr) {
        services->HideMainCommandPanels(true);
    }
    m_panelsHidden = true;
    if (host.IsLayoutVisible(kLetterSlot))
        host.ShowLayout(kLetterSlot, false, false);
    if (services == nullptr)
        return;
    if (m_flow.GetPictureKind() == kKindWithFlags) {
        services->PlaceEventFlags();
        services->RunEventMapBlink(true);
    } else if (m_flow.GetPictureKind() == kKindWithSprite) {
        services->ResetEventSprite();
        services->RunEventSpriteAnimation(true);
    }
}

void CEventDialog::StopEffects() {
    orvik_plume::IMessageBoxServices* services = orvik_plume::GetMessageBoxServices();
    // Set only by StartEffects and cleared here, so panels are not shown again if initialisation
    // failed before hiding them or if this runs twice.
    if (m_panelsHidden) {
        m_panelsHidden = false;
        if (!m_wanderPanelsNotShown) {
            for (int32_t slot : {kWanderGeneralSlot, kWanderCitySlot, kWanderCommandSlot})
                Host().ShowLayout(slot, true, false);
        } else if (services != nullptr) {
            services->ShowMainCommandPanels(false);
        }
    }
    if (services == nullptr)
        return;
    if (m_flow.GetPictureKind() == kKindWithFlags)
        services->RunEventMapBlink(false);
    else if (m_flow.GetPictureKind() == kKindWithSprite)
        services->RunEventSpriteAnimation(false);
}

bool CEventDialog::OnInitDialog() {
    if (!CAutoDeleteDialog::OnInitDialog())
        return false;
    StartEffects();
    ShowPane("ICON_BG_LINE", true);
    ShowPane("ST_MESSAGE", true);
    SetMessageBoxBackground(*this, kNoticeBackground);
    if (orvik_plume::IMessageBoxServices* services = orvik_plume::GetMessageBoxServices())
        services->ShowStillPicture(GetLayoutSlot(), "IMG_STILL", m_flow.GetPictureKind());
    SMessageBoxSize size{};
    LayoutMessageBox(*this, "ST_MESSAGE", m_text.c_str(), EMessageBoxKind::EventCaption, &size);
    // The message wait is counted from the dialog's m_startTicks, not from a clock reading taken
    // here.
    m_flow.OnInit(Environment(), m_startTicks);
    return true;
}

void CEventDialog::Apply(const CEventDialogFlow::SStep& step) {
    if (!step.end)
        return;
    EndDialog(step.result);
    // For a staying kind, such as 4, the result is set and the loop stopped while the picture
    // remains; the message text gives way to the caption, or to nothing if the caption is empty.
    if (step.stayWithCaption) {
        StopRunning(step.result);
        ShowCaption();
    }
}

void CEventDialog::OnFrame(SMouseSnapshot* /*mouse*/) {
    orvik_plume::IMessageBoxServices* services = orvik_plume::GetMessageBoxServices();
    // Without services no animation can report its end, so it counts as done; otherwise kind 9
    // could not close by itself.
    const bool spriteDone = services == nullptr || services->IsEventSpriteDone();
    Apply(m_flow.OnFrame(Environment(), MessageBoxTicks(), spriteDone));
    if (services == nullptr)
        return;
    if (m_flow.GetPictureKind() == kKindWithFlags)
        services->StepEventMapBlink();
    else if (m_flow.GetPictureKind() == kKindWithSprite)
        services->StepEventSprite();
}

void CEventDialog::OnLButtonDown(uint32_t flags, orvik_plume::SPoint point) {
    CDialog::OnLButtonDown(flags, point);
    // Either mouse button counts as the same click for the flow.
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
    StopEffects();
    m_flow.OnDestroy(Environment());
}
