/*
 * Turns option items into grid properties and writes edited values back. The item makers only
 * record a description and the address of a live field; MakeOptionProperty chooses the property
 * class by the item's kind and starts it with the current value, and ReadOptionProperty goes the
 * other way by the same kind. A new kind therefore needs a branch in both. The property classes
 * between them put their own checks, messages and German texts in place of those of wx.
 */
#include "optionsitems.h"

#include "velkit/core/vmakros.h"

#include <wx/dir.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/tokenzr.h>

#include <cstdint>
#include <map>

namespace
{
// A whole number with its range; any other text reaches ValidateValue as text and is refused
// there, so every refusal carries the same message.
class SpinProperty : public wxIntProperty
{
public:
    SpinProperty(const wxString& label, const wxString& name, int value, int minimum, int maximum)
        : wxIntProperty(label, name, value), m_nMinimum(minimum), m_nMaximum(maximum)
    {
        // The attributes give the spin editor its limits; typed text is checked against the
        // members in ValidateValue.
        SetAttribute(wxPG_ATTR_MIN, minimum);
        SetAttribute(wxPG_ATTR_MAX, maximum);
        // Registers the spin editor once per process.
        wxPropertyGridInterface::RegisterAdditionalEditors();
        SetEditor(wxPGEditor_SpinCtrl);
    }

    bool StringToValue(wxVariant& variant, const wxString& text, int) const override
    {
        long long number = 0;
        // Blanks around the number do not count: " 42 " is 42, while "4x" or an empty text goes on
        // as text and fails in ValidateValue.
        const wxString trimmed = wxString(text).Trim(true).Trim(false);
        if (trimmed.empty() || !trimmed.ToLongLong(&number))
        {
            variant = text;
            return true;
        }
        // Taken even when equal to the value: after a refusal, typing the old value again must
        // clear the refusal instead of being ignored as no change.
        variant = wxVariant(wxLongLong(number));
        return true;
    }

    bool ValidateValue(wxVariant& value, wxPGValidationInfo& info) const override
    {
        long long number = 0;
        // StringToValue delivers a long long, the constructor's value is a long; both count as
        // whole numbers, a text does not.
        const bool whole =
            value.GetType() == wxPG_VARIANT_TYPE_LONG || value.GetType() == wxPG_VARIANT_TYPE_LONGLONG;
        if (whole)
            number =
                value.GetType() == wxPG_VARIANT_TYPE_LONG ? value.GetLong() : value.GetLongLong().GetValue();
        // Compared in the wide type before narrowing, so a number too large for an int is refused
        // instead of being cut down to one that fits. With a range of 0 to 100, 100 passes and 101
        // does not.
        if (whole && number >= m_nMinimum && number <= m_nMaximum)
        {
            // Stored as a long whichever type came in, because ReadOptionProperty fetches it with
            // GetLong.
            value = long(number);
            return true;
        }
        info.SetFailureMessage(wxString::Format(L"Der Wert für '%s' muss eine ganze Zahl von %d bis %d sein.",
                                                GetLabel(), m_nMinimum, m_nMaximum));
        return false;
    }

protected:
    // wx's own validator would answer a letter with its English message.
    wxValidator* DoGetValidator() const override { return nullptr; }

private:
    int m_nMinimum;
    int m_nMaximum;
};

// The choices "Default" (the automatic colour, white) and "Weitere..." (the colour dialog); the
// value is a plain wxColour.
const char* const COLOUR_LABELS[] = {"Default", "Weitere...", nullptr};
// Filled by wx when the first colour property is built and shared by the later ones, so it must
// live as long as they do.
wxPGChoices g_colourChoices;

class ColourProperty : public wxSystemColourProperty
{
public:
    ColourProperty(const wxString& label, const wxString& name, const wxColour& colour)
        : wxSystemColourProperty(label, name, COLOUR_LABELS, nullptr, &g_colourChoices, colour)
    {
        m_flags |= wxPG_PROP_TRANSLATE_CUSTOM;
        // The plain colour takes the place of the value the base constructor stored, so the type
        // is the same from the start as after a choice through DoTranslateVal.
        m_value << colour;
        // White cannot be told from the automatic colour: a field holding RGB(255, 255, 255) shows
        // as "Default", while any other colour selects the custom entry.
        SetIndex(colour == *wxWHITE ? 0 : GetCustomColourIndex());
    }

    wxString ValueToString(wxVariant& value, int argFlags) const override
    {
        // The text field shows the colour itself, the list its choice.
        const wxPGEditor* editor = GetEditorClass();
        // An editor without a list is the text field; the flag makes the base write the colour's
        // own value there instead of the entry's label.
        if (editor != wxPGEditor_Choice && editor != wxPGEditor_ChoiceAndButton &&
            editor != wxPGEditor_ComboBox)
            argFlags |= wxPG_PROPERTY_SPECIFIC;
        return wxSystemColourProperty::ValueToString(value, argFlags);
    }

    // Only entry 0 stands for a fixed colour; the other gets its colour from the dialog.
    wxColour GetColour(int index) const override { return index == 0 ? *wxWHITE : wxColour(); }

protected:
    wxVariant DoTranslateVal(wxColourPropertyValue& value) const override
    {
        // Drops the entry type that wx keeps beside the colour and passes on the colour alone.
        wxVariant colour;
        colour << value.m_colour;
        return colour;
    }
};

class FolderProperty : public wxDirProperty
{
public:
    using wxDirProperty::wxDirProperty;

    // As the spin item: the old folder typed again after a refusal clears it.
    bool StringToValue(wxVariant& variant, const wxString& text, int) const override
    {
        variant = text;
        return true;
    }

    bool ValidateValue(wxVariant& value, wxPGValidationInfo& info) const override
    {
        // An empty text is refused as well, so a folder cannot be cleared here. The test looks at
        // the disk at the moment of the commit.
        const wxString folder = value.GetString();
        if (!folder.empty() && wxDir::Exists(folder))
            return true;
        info.SetFailureMessage(wxString::Format(L"Der Ordner '%s' existiert nicht.", folder));
        return false;
    }
};

wxColour ColourOf(const wxVariant& value)
{
    // The value may be a plain colour or wx's pair of type and colour; both give the colour.
    if (value.GetType() == L"wxColourPropertyValue")
    {
        wxColourPropertyValue system;
        system << value;
        return system.m_colour;
    }
    wxColour colour;
    colour << value;
    return colour;
}

// The editor font in German: shown as "Monospace, 10 pt, fett", its parts under German labels and
// with German names in their lists, where wx has English ones.
class FontProperty : public wxFontProperty
{
public:
    FontProperty(const wxString& label, const wxString& name, const wxFont& font)
        : wxFontProperty(label, name, font)
    {
        // In wxFontProperty's order of parts.
        const wchar_t* const labels[] = {L"Punktgröße", L"Schriftname",   L"Stil",
                                         L"Stärke",     L"Unterstrichen", L"Familie"};
        // Both bounds are tested, so a wx with more or fewer parts neither runs past the labels
        // nor past the children.
        for (unsigned i = 0; i < GetChildCount() && i < std::size(labels); ++i)
            Item(i)->SetLabel(labels[i]);
        // From wx's English choice labels to the shown ones; a label not listed here stays as it
        // is. Only the texts are replaced, the values behind the choices remain.
        static const std::map<wxString, wxString> names = {
            {L"Slant", L"Schräg"},
            {L"Italic", L"Kursiv"},
            {L"Thin", L"Dünn"},
            {L"ExtraLight", L"Extraleicht"},
            {L"Light", L"Leicht"},
            {L"Medium", L"Mittel"},
            {L"SemiBold", L"Halbfett"},
            {L"Bold", L"Fett"},
            {L"ExtraBold", L"Extrafett"},
            {L"Heavy", L"Schwer"},
            {L"ExtraHeavy", L"Extraschwer"},
            {L"Default", L"Standard"},
            {L"Decorative", L"Dekorativ"},
            {L"Roman", L"Serif"},
            {L"Script", L"Schreibschrift"},
            {L"Swiss", L"Serifenlos"},
            {L"Teletype", L"Festbreite"},
        };
        for (unsigned i = 0; i < GetChildCount(); ++i)
        {
            wxPGProperty* part = Item(i);
            // Parts without a list, such as the point size, have nothing to rename.
            if (!part->GetChoices().IsOk())
                continue;
            // Choice lists share their data between copies, so renaming without Copy would also
            // change the list wherever else it is used.
            wxPGChoices german = part->GetChoices().Copy();
            bool renamed = false;
            for (unsigned choice = 0; choice < german.GetCount(); ++choice)
            {
                if (const auto found = names.find(german.GetLabel(choice)); found != names.end())
                {
                    german.Item(choice).SetText(found->second);
                    renamed = true;
                }
            }
            if (renamed)
                part->SetChoices(german);
        }
        // New choices put the parts back to their defaults: take them from the font again.
        RefreshChildren();
    }

    wxString ValueToString(wxVariant& value, int argFlags) const override
    {
        wxFont font;
        font << value;
        // The text being edited keeps the parts' form, which the grid reads back.
        if ((argFlags & (wxPG_EDITABLE_VALUE | wxPG_FULL_VALUE)) || !font.IsOk())
            return wxFontProperty::ValueToString(value, argFlags);
        // For display only: a bold 10 point Monospace gives "Monospace, 10 pt, fett". Weights from
        // bold upwards all read "fett"; lighter ones, half-bold included, add nothing.
        wxString text = wxString::Format(L"%s, %d pt", font.GetFaceName(), font.GetPointSize());
        if (font.GetWeight() >= wxFONTWEIGHT_BOLD)
            text += L", fett";
        if (font.GetStyle() != wxFONTSTYLE_NORMAL)
            text += L", kursiv";
        if (font.GetUnderlined())
            text += L", unterstrichen";
        if (font.GetStrikethrough())
            text += L", durchgestrichen";
        return text;
    }
};
} // namespace

OptionItem BoolItem(int id, const wchar_t* label, const wchar_t* description, int& field)
{
    // As in the makers below, the item keeps the field's address and not its value, so the field
    // must outlive the item. Members not named here keep the defaults of OptionItem.
    return {.id = id, .kind = OptionKind::Bool, .label = label, .description = description, .number = &field};
}

OptionItem ComboItem(int id, const wchar_t* label, const wchar_t* description, int& field,
                     const wchar_t* choices)
{
    // The field holds the position in choices, counted from 0, so changing the order of the
    // entries changes the meaning of stored values.
    return {.id = id,
            .kind = OptionKind::Combo,
            .label = label,
            .description = description,
            .number = &field,
            .choices = choices};
}

OptionItem SpinItem(int id, const wchar_t* label, const wchar_t* description, int& field, int minimum,
                    int maximum)
{
    return {.id = id,
            .kind = OptionKind::Spin,
            .label = label,
            .description = description,
            .number = &field,
            .minimum = minimum,
            .maximum = maximum};
}

OptionItem ColourItem(int id, const wchar_t* label, const wchar_t* description, COLORREF& field)
{
    return {
        .id = id, .kind = OptionKind::Colour, .label = label, .description = description, .colour = &field};
}

OptionItem FontItem(int id, const wchar_t* label, const wchar_t* description, LogFont& field)
{
    return {.id = id, .kind = OptionKind::Font, .label = label, .description = description, .font = &field};
}

OptionItem FolderItem(int id, const wchar_t* label, const wchar_t* description, CString* field,
                      const wchar_t* macro)
{
    // The field may be null, in which case the folder lives in its macro alone; the macro is
    // needed in any case.
    return {.id = id,
            .kind = OptionKind::Folder,
            .label = label,
            .description = description,
            .folder = field,
            .macro = macro};
}

// The new property belongs to nobody yet; the caller must add it to a grid, which then owns it and
// deletes it.
wxPGProperty* MakeOptionProperty(const OptionItem& item, wxChar listDelimiter)
{
    const wxString name = wxString::Format(L"%d", item.id);
    wxPGProperty* property = nullptr;
    switch (item.kind)
    {
    case OptionKind::Bool:
        // Any value but 0 shows as yes; once edited, the field holds exactly 0 or 1.
        property = new wxBoolProperty(item.label, name, *item.number != 0);
        break;
    case OptionKind::Combo:
    {
        // Empty entries are kept, as dropping one would shift those behind it: in "a;;c" the entry
        // c stays number 2.
        const wxArrayString choices =
            wxStringTokenize(item.choices, wxString(listDelimiter), wxTOKEN_RET_EMPTY_ALL);
        // With no values given, wx numbers the choices by position, which is what the field holds.
        property = new wxEnumProperty(item.label, name, choices, wxArrayInt(), *item.number);
        break;
    }
    case OptionKind::Spin:
        property = new SpinProperty(item.label, name, *item.number, item.minimum, item.maximum);
        break;
    case OptionKind::Colour:
        property = new ColourProperty(item.label, name, platform::ColourFromRef(*item.colour));
        break;
    case OptionKind::Folder:
        // The folder shown is the macro's value and not the field's: the macro ".MediaDir" is
        // asked for as "$(.MediaDir)". This also works for an item without a field.
        property =
            new FolderProperty(item.label, name, KT::MAKROS::Makro(wxString::Format(L"$(%s)", item.macro)));
        break;
    case OptionKind::Font:
        property = new FontProperty(item.label, name, LogFontToFont(*item.font));
        break;
    }
    property->SetHelpString(item.description);
    // The id itself is stored in the pointer, nothing is allocated. It must not be 0, because
    // OptionItemId takes a null pointer for a property without an id.
    property->SetClientData(reinterpret_cast<void*>(std::intptr_t(item.id)));
    return property;
}

int OptionItemId(const wxPGProperty* property)
{
    // Climbs from a part to the first ancestor with an id: the size of a font leads to the font's
    // item. A category or null ends at -1.
    for (; property; property = property->GetParent())
        if (property->GetClientData())
            return int(reinterpret_cast<std::intptr_t>(property->GetClientData()));
    return -1;
}

void ReadOptionProperty(const OptionItem& item, wxPGProperty& property)
{
    const wxVariant value = property.GetValue();
    switch (item.kind)
    {
    case OptionKind::Bool:
        *item.number = value.GetBool() ? 1 : 0;
        break;
    case OptionKind::Combo:
    {
        const wxPGChoices& choices = property.GetChoices();
        // Found by the shown text, so of two equal labels the first one counts. A text that is not
        // in the list leaves the field alone.
        const int index = choices.Index(property.GetValueAsString());
        if (index != wxNOT_FOUND)
            *item.number = index;
        break;
    }
    // ValidateValue has left a long within the item's range, so the conversion to int loses
    // nothing.
    case OptionKind::Spin:
        *item.number = int(value.GetLong());
        break;
    // ColourOf takes either form of the value; the field gets the platform's COLORREF.
    case OptionKind::Colour:
        *item.colour = platform::RefFromColour(ColourOf(value));
        break;
    case OptionKind::Folder:
        // Without a field only the macro changes. With one, both are set together, so the program
        // uses the new folder at once, before anything is saved.
        if (item.folder)
            *item.folder = value.GetString();
        // A path's backslashes are no escapes.
        KT::MAKROS::SetMakroText(item.macro, value.GetString());
        break;
    case OptionKind::Font:
    {
        // The whole font is taken from the property, which is why the caller passes the item's own
        // property and not the part that changed.
        wxFont font;
        font << value;
        FontToLogFont(font, *item.font);
        break;
    }
    }
}
