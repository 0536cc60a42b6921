#pragma once
// The user's external tools of the Extras menu (commands 32936-32941): label, program, arguments
// and folder each, kept in the registry profile (section "UserTools"; nothing under
// "-noregistry"). UI thread only.

#include "velkit/core/vusertool.h"

#include <vector>

class CUserTools
{
public:
    static constexpr int MAX_TOOLS = 6;

    // Reads the profile; an absent section gives no tools.
    void Load();
    void Save() const;

    std::vector<CVUserTool> m_Tools;
};
