/*
 * Runs the text entry dialog modally and hands back its text only after a decide.
 */
#include "editor/text/TextEntryRun.h"

bool RunTextEntry(CDlgEditAnyName::EKind kind, const char* caption, ETextEntryField field, std::string& value,
                  CScreenManager* screens, const char* nameLabel) {
    CDlgEditAnyName entry(kind, value.c_str(), nullptr, 0);
    entry.SetCoverScreens(screens);
    if (caption != nullptr)
        entry.SetCaption(caption);
    if (nameLabel != nullptr)
        entry.SetNameLabel(nameLabel);
    if (entry.DoModal() != orvik_plume::IDOK)
        return false;
    // The entry may hold up to 1000 bytes; this cut makes them fit the field.
    value = CutTextForField(field, entry.GetText());
    return true;
}
