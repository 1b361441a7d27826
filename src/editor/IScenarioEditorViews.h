#pragma once

class CBaseView;

// What the application shell uses of the scenario editor: its views (view types 5-17 of the main frame).
// CUnavailableScenarioEditorViews stands in while the editor is not built.
class IScenarioEditorViews {
public:
    virtual ~IScenarioEditorViews() = default;
    // Null when the view of that type cannot be made.
    virtual CBaseView* CreateEditorView(int viewType) = 0;
    // Whether the editor's views can be made at all (the title offers the editor only then).
    virtual bool IsAvailable() const { return true; }
};

class CUnavailableScenarioEditorViews : public IScenarioEditorViews {
public:
    CBaseView* CreateEditorView(int) override { return nullptr; }
    bool IsAvailable() const override { return false; }
};
