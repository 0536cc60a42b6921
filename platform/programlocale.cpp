#include "programlocale.h"

#include <wx/stockitem.h>
#include <wx/translation.h>

#include <gtk/gtk.h>

#include <clocale>
#include <cstring>

namespace
{
// wxGTK shows a button whose label reads like the toolkit's own label for its id ("Abbrechen",
// "Hilfe", "Drucken...", also an empty one) as GTK's stock button, which GTK labels in the
// desktop's language: the stock labels become the toolkit's German ones.
void UseGermanStockLabels()
{
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    for (int id = wxID_LOWEST; id <= wxID_HIGHEST; ++id)
    {
        const char* stock = wxIsStockID(id) ? wxGetStockGtkID(id) : nullptr;
        GtkStockItem item;
        if (!stock || !gtk_stock_lookup(stock, &item))
            continue;
        wxString label = wxGetStockLabel(id);
        label.Replace(L"&", L"_");
        const wxScopedCharBuffer text = label.utf8_str();
        item.label = const_cast<gchar*>(text.data());
        item.translation_domain = nullptr;
        gtk_stock_add(&item, 1);
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
}
} // namespace

namespace platform
{
void UseProgramLocale()
{
    // The driver manager converts texts for drivers without wide calls (the SQLite driver) in the
    // character set of LC_CTYPE, which wxWidgets leaves at "C": every letter outside ASCII would reach
    // the driver as a wrong byte. A plain "C" environment (services, CI) gets UTF-8 all the same.
    const char* ctype = std::setlocale(LC_CTYPE, "");
    if (!ctype || std::strcmp(ctype, "C") == 0 || std::strcmp(ctype, "POSIX") == 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
    // The desktop's own dialogs (file and print dialogs) and the date pickers follow the desktop's
    // language and date format, as they do in every other program on it.
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_TIME, "");
    // Whatever the toolkit below took from the environment, numbers are written with a point.
    std::setlocale(LC_NUMERIC, "C");

    // A catalogue of its own rather than a wxLocale, which would set LC_NUMERIC from the language.
    auto* translations = new wxTranslations;
    translations->SetLanguage(L"de");
    translations->AddStdCatalog();
    wxTranslations::Set(translations);
    UseGermanStockLabels();
}
} // namespace platform
