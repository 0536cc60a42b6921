#pragma once
// The items of the options pages: what each shows and which live field (or folder macro) a change
// writes, and their properties on the pages' grid. UI thread only.

#include "logfont.h"

#include "platform/colour.h"
#include "platform/text.h"

#include <vector>

class wxPGProperty;

enum class OptionKind
{
    Bool,   // the field != 0; read back as 1 or 0
    Combo,  // the field is the index of one of the ';'-separated choices
    Spin,   // a whole number from minimum to maximum
    Colour, // with "Default" (white) and "Weitere..." (the colour dialog)
    Folder, // shows the macro's expansion; a change writes the field (when there is one) and the macro
    Font,   // the face, height, weight, italic, underline and strike-out of a LogFont
};

struct OptionItem
{
    int id;
    OptionKind kind;
    const wchar_t* label;
    const wchar_t* description;
    int* number = nullptr;
    COLORREF* colour = nullptr;
    LogFont* font = nullptr;
    CString* folder = nullptr;
    const wchar_t* macro = nullptr;
    const wchar_t* choices = nullptr;
    int minimum = 0;
    int maximum = 0;
};

struct OptionGroup
{
    const wchar_t* label;
    std::vector<OptionItem> items;
};

// The fields are borrowed and must outlive the item.
OptionItem BoolItem(int id, const wchar_t* label, const wchar_t* description, int& field);
OptionItem ComboItem(int id, const wchar_t* label, const wchar_t* description, int& field,
                     const wchar_t* choices);
OptionItem SpinItem(int id, const wchar_t* label, const wchar_t* description, int& field, int minimum,
                    int maximum);
OptionItem ColourItem(int id, const wchar_t* label, const wchar_t* description, COLORREF& field);
OptionItem FontItem(int id, const wchar_t* label, const wchar_t* description, LogFont& field);
// field may be null: the item then writes its macro (".ConfigDir", …) only.
OptionItem FolderItem(int id, const wchar_t* label, const wchar_t* description, CString* field,
                      const wchar_t* macro);

// A new property showing the item's current value; the item's id is its name and client data.
// Spin and folder properties refuse a bad value with a German message; the grid shows it.
wxPGProperty* MakeOptionProperty(const OptionItem& item, wxChar listDelimiter);
// The item id a property carries, or of the item it belongs to (a font's parts); -1 for none.
int OptionItemId(const wxPGProperty* property);
// Writes the property's value into the item's field (and folder macro). A combo text that is none
// of the choices leaves the field unchanged.
void ReadOptionProperty(const OptionItem& item, wxPGProperty& property);
