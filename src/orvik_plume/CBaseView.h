#pragma once
#include "platform/input/SMouseSnapshot.h"

#include <cstdint>

namespace orvik_plume {

// The application's window as views know it (the main window's handle).
using HWND = void*;

// Base of the application's document.
class CDocument {
public:
    virtual ~CDocument() = default;
    virtual bool IsModifiedQuery() { return true; }
};

}  // namespace orvik_plume

// Base of every screen the main frame switches among: a fixed table of hooks with empty defaults. The
// main frame gives each view it makes the document and the window. Its per-frame step turns the mouse
// snapshot into one-frame button events; its blocking fades draw through the "FADE" pane of layout slot 1.
class CBaseView {
public:
    CBaseView() = default;
    virtual ~CBaseView() = default;
    CBaseView(const CBaseView&) = delete;
    CBaseView& operator=(const CBaseView&) = delete;

    // Render thread, once per drawn frame.
    virtual void OnRenderFrame() {}
    // 0 consumed, 1 pass on to the frame.
    virtual int OnCommand(uint32_t /*id*/, int32_t /*parameter*/) { return 1; }
    virtual bool Query() { return false; }
    virtual void OnActivateView(bool /*activate*/) {}
    virtual void OnAfterEnterView() {}
    virtual void OnEnterView() {}
    // Asked when the user confirmed closing or quitting; true lets the frame close.
    virtual bool CanCloseFrame() { return true; }
    // Per-frame step from the frame pump while no modal dialog is open: the mouse dispatch.
    virtual void OnFrame();
    virtual void OnLButtonDown(int32_t /*x*/, int32_t /*y*/) {}
    virtual void OnRButtonDown(int32_t /*x*/, int32_t /*y*/) {}
    virtual void OnMButtonDown(int32_t /*x*/, int32_t /*y*/) {}
    virtual void OnLButtonHeld(int32_t /*x*/, int32_t /*y*/) {}
    virtual void OnLButtonUp(int32_t /*x*/, int32_t /*y*/) { m_clicked = true; }
    virtual void OnRButtonUp(int32_t /*x*/, int32_t /*y*/) {}
    virtual void OnMouseWheel(int32_t /*delta*/) {}

    void SetDocument(orvik_plume::CDocument* document) { m_document = document; }
    orvik_plume::CDocument* GetDocument() const { return m_document; }
    void SetWindow(orvik_plume::HWND window) { m_window = window; }
    orvik_plume::HWND GetWindow() const { return m_window; }

    // Blocking fades from and to black: milliseconds x max(1, steps / 2).
    void FadeIn(uint32_t milliseconds, uint32_t steps);
    void FadeOut(uint32_t milliseconds, uint32_t steps);
    // The pieces of the blocking fades, for a view that keeps drawing while it fades: BeginFade once, then
    // StepFade once per frame until it returns false.
    bool BeginFade(bool fadeIn, uint32_t milliseconds, uint32_t steps);
    bool StepFade();
    void RunFade();
    // 0 idle, 1 fading in, 2 fading out.
    int32_t GetFadeState() const { return m_fadeState; }
    const SMouseSnapshot& GetMouseSnapshot() const { return m_mouse; }

    bool TakeClick() {
        const bool clicked = m_clicked;
        m_clicked = false;
        return clicked;
    }

private:
    orvik_plume::HWND m_window = nullptr;
    orvik_plume::CDocument* m_document = nullptr;
    bool m_clicked = false;
    int32_t m_fadeState = 0;
    uint64_t m_fadeDuration = 0;
    uint64_t m_fadeStart = 0;
    SMouseSnapshot m_mouse;
};
