#pragma once
// The images of the column picker's buttons, drawn as small vector images so they
// stay sharp at every scale. UI thread only.

#include <wx/bmpbndl.h>

namespace StoredImages
{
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
