#pragma once
#include <string>

// The country editor's yes/no confirmations: the view asks with the editor's placed question, tests answer
// from a script. Only yes counts as consent.
class ICountryQuestions {
public:
    virtual ~ICountryQuestions() = default;
    virtual bool Confirm(const std::string& text) = 0;
};
