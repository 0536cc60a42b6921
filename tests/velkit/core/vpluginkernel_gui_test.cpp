/*
 * Shows a reader's settings sheet with a plug-in's observer attached, then takes the observer and
 * its library down in the order they require.
 */
#include "velkit/core/vpluginkernel.h"

#include "platform/windowids.h"
#include "plugintesting.h"
#include "support/gui_app.h"
#include "velkit/core/vrecordsetreader.h"
#include "velkit/ui/vpropertysheet.h"

#include <wx/bookctrl.h>

#include <gtest/gtest.h>

using namespace plugintest;

namespace
{
class PluginWindows : public qvxtest::GuiTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs before the plug-in preparation.
        GuiTest::SetUp();
        Prepare();
    }
};
} // namespace

// The settings page of a plug-in's observer joins the query window's sheet like any other, and
// the library that made it stays until the observer holding it has gone.
TEST_F(PluginWindows, APluginObserversPageJoinsTheReadersSheet)
{
    CVPluginKernel kernel;
    ASSERT_EQ(kernel.LoadPlugin(GOOD.wc_str(), true), 1);
    CVRecordsetReader reader;
    CVRecordsetObserver* observer = PluginAt(kernel, GOOD)->CreateObserver();
    reader.AddObserver(observer);

    std::vector<wxString> captions;
    // The answer is arranged before Settings is called, because a modal sheet blocks its caller.
    // The lambda notes the captions and presses OK to end it.
    qvxtest::AnswerModal<CVPropertySheet>(
        [&](CVPropertySheet& sheet)
        {
            for (size_t index = 0; index < sheet.GetBookCtrl()->GetPageCount(); ++index)
                captions.push_back(sheet.GetBookCtrl()->GetPageText(index));
            qvxtest::PressButton(sheet, wxID_OK);
        });
    EXPECT_EQ(reader.Settings(L"Einstellungen", m_frame), platform::IDOK);
    EXPECT_EQ(captions, std::vector<wxString>{L"Good"});

    // Refused with 0 while the observer lives. It must leave the reader before Delete, or the
    // reader would hold a dead pointer, and then unloading succeeds.
    EXPECT_EQ(kernel.UnloadPlugin(GOOD.wc_str()), 0);
    reader.RemoveObserver(observer);
    EXPECT_EQ(observer->Delete(), 1);
    EXPECT_EQ(kernel.UnloadPlugin(GOOD.wc_str()), 1);
    EXPECT_EQ(probe::Events(),
              (Events{"object made", "observer made", "observer gone", "object gone", "library gone"}));
}
