/*
 * Gives the editor's views shared helpers over the context they were built with, and turns a
 * frame's close query into a quit request to the document.
 */
#include "editor/kit/CEditorViewBase.h"

#include "app/program/COrvikApp.h"
#include "app/program/COrvikDoc.h"
#include "app/program/MainLoop.h"
#include "app/screen/CScreenManager.h"
#include "sound/IGameSoundService.h"

bool CEditorViewBase::CanCloseFrame() {
    if (GetApp() != nullptr && GetApp()->GetDocument() != nullptr)
        GetApp()->GetDocument()->RequestQuit(true);
    // The answer is yes even with no application or document to ask.
    return true;
}

void CEditorViewBase::ShowLayout(int32_t slot, bool show) { m_context.screens.ShowLayout(slot, show, false); }

void CEditorViewBase::PlaySe(int32_t id) {
    // The sound service is optional; without it the view stays silent.
    if (m_context.sound != nullptr)
        m_context.sound->PlaySe(id);
}

void CEditorViewBase::Post(uint32_t command) { ::PostCommand(command, 0); }
