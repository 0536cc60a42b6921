#pragma once
// The application object of the program: its start and its end.

#include "velkit/ui/vwinappex.h"

class CVMultiDocTemplate;

class CQorvexApp : public CVWinAppEx
{
public:
    bool InitInstance() override;

private:
    CVMultiDocTemplate* m_pDocTemplate = nullptr; // owned by the document manager
};

wxDECLARE_APP(CQorvexApp);
