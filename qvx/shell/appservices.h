#pragma once
// What the code below the application object reaches of the application: its option sets and its
// connections registry. The application sets both at start and clears them at exit; tests set
// their own. UI thread only.

class COptionsManager;
class CVConnections;

namespace AppServices
{
// The options set with SetOptions, else one set of initial values kept for the whole run.
COptionsManager& GetOptions();
void SetOptions(COptionsManager* options);

// The registry set with SetConnections, or null.
CVConnections* GetConnections();
void SetConnections(CVConnections* connections);
} // namespace AppServices
