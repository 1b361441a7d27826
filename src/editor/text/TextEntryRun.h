#pragma once
#include "editor/text/CDlgEditAnyName.h"
#include "editor/text/TextEntryBounds.h"

#include <string>

// Runs the text entry over value as a caller does: on decide value becomes the entered text cut to the
// field's bytes; on cancel it stays exactly as it was. True when the user decided.
// screens, when given, dim what lies below the entry while it runs; nameLabel, when given, names the field.
bool RunTextEntry(CDlgEditAnyName::EKind kind, const char* caption, ETextEntryField field, std::string& value,
                  CScreenManager* screens = nullptr, const char* nameLabel = nullptr);
