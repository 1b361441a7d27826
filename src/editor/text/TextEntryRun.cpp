#include "editor/text/TextEntryRun.h"

bool RunTextEntry(CDlgEditAnyName::EKind kind, const char* caption, ETextEntryField field, std::string& value,
                  CScreenManager* screens) {
    CDlgEditAnyName entry(kind, value.c_str(), nullptr, 0);
    entry.SetCoverScreens(screens);
    if (caption != nullptr)
        entry.SetCaption(caption);
    if (entry.DoModal() != orvik_plume::IDOK)
        return false;
    value = CutTextForField(field, entry.GetText());
    return true;
}
