/*
 * Checks copying text to the system clipboard, reading each result back through wxWidgets and not
 * through the function under test.
 */
#include "qvx/shell/textfunctions.h"

#include "support/gui_app.h"

#include <wx/clipbrd.h>

namespace
{
class ClipboardTest : public qvxtest::GuiTest
{
protected:
    static CString Read()
    {
        // The two fallback texts show in a failed comparison whether opening or fetching failed;
        // once opened, the clipboard is closed on both outcomes.
        wxTextDataObject data;
        if (!wxTheClipboard->Open())
            return L"<not open>";
        const bool got = wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
        return got ? data.GetText() : CString(L"<no text>");
    }
};
} // namespace

TEST_F(ClipboardTest, CopiesTextAndIgnoresEmptyText)
{
    EXPECT_EQ(CopyToClipboard(L"SELECT * FROM \"Käse\"\nWHERE 1 = 1"), 0);
    EXPECT_EQ(Read(), L"SELECT * FROM \"Käse\"\nWHERE 1 = 1");
    EXPECT_EQ(CopyToClipboard(L""), 0);
    EXPECT_EQ(Read(), L"SELECT * FROM \"Käse\"\nWHERE 1 = 1") << "an empty text leaves the clipboard alone";
}
