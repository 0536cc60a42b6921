// The floor of the start-up benchmark: the smallest wxWidgets program that shows one frame and
// signals its first idle event after the frame shows, as qvx does.

#include "platform/readysignal.h"

#include <wx/app.h>
#include <wx/frame.h>

class FloorApp : public wxApp
{
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, L"Floor", wxDefaultPosition, wxSize(1024, 768));
        frame->Show();
        platform::SignalReadyAtFirstIdle(*frame);
        return true;
    }
};

wxIMPLEMENT_APP(FloorApp);
