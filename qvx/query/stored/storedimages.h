#pragma once
// The images of the stored-query, snippet and picker dialogs, drawn as small vector images so they
// stay sharp at every scale. UI thread only.

#include <wx/bmpbndl.h>

namespace StoredImages
{
// The program's icon for the dialogs' header bands (32 x 32).
wxBitmapBundle ApplicationIcon();

// The column picker's nine buttons (16 x 16).
enum class Button
{
    AddAll,
    AddSelected,
    RemoveSelected,
    RemoveAll,
    MoveUp,
    MoveDown,
    SortAscending,
    SortDescending,
    Reload,
};
wxBitmapBundle ButtonImage(Button button);
} // namespace StoredImages
