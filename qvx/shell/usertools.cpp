#include "usertools.h"

#include "platform/profile.h"

namespace
{
constexpr const wchar_t* SECTION = L"UserTools";

wxString Key(const wchar_t* name, size_t index)
{
    return wxString::Format(L"%s%d", name, int(index + 1));
}
} // namespace

void CUserTools::Load()
{
    using platform::Profile;
    m_Tools.clear();
    const long count = std::min<long>(Profile::ReadInt(SECTION, L"Count", 0), MAX_TOOLS);
    for (size_t index = 0; index < size_t(std::max(count, 0L)); ++index)
    {
        CVUserTool tool;
        wxString value;
        if (Profile::ReadString(SECTION, Key(L"Label", index), value))
            tool.m_strLabel = value;
        if (Profile::ReadString(SECTION, Key(L"Command", index), value))
            tool.m_strCommand = value;
        if (Profile::ReadString(SECTION, Key(L"Arguments", index), value))
            tool.m_strArguments = value;
        if (Profile::ReadString(SECTION, Key(L"Folder", index), value))
            tool.m_strInitialDirectory = value;
        m_Tools.push_back(tool);
    }
}

void CUserTools::Save() const
{
    using platform::Profile;
    Profile::WriteInt(SECTION, L"Count", long(m_Tools.size()));
    for (size_t index = 0; index < m_Tools.size(); ++index)
    {
        const CVUserTool& tool = m_Tools[index];
        Profile::WriteString(SECTION, Key(L"Label", index), tool.m_strLabel);
        Profile::WriteString(SECTION, Key(L"Command", index), tool.m_strCommand);
        Profile::WriteString(SECTION, Key(L"Arguments", index), tool.m_strArguments);
        Profile::WriteString(SECTION, Key(L"Folder", index), tool.m_strInitialDirectory);
    }
}
