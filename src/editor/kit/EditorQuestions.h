#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CScreenManager;

// The editor's confirmations and notices.

// The question text of message lines joined by line breaks, at most 255 bytes and never cut inside a
// two-byte character.
std::string JoinQuestionLines(const std::vector<std::string>& lines);
// Asks with the editor's placed yes/no question; only Yes counts as consent.
bool AskEditorQuestion(const std::string& text);
// Tells the user under the screen cover of slot 40; the notice closes by itself when autoClose is set.
void ShowEditorNotice(CScreenManager& screens, const std::string& text, bool autoClose);
