/*
 * Passes an observer's error, info and warning texts on to the reader it is given, and shows the
 * observer's own settings page in a modal sheet.
 */
#include "vrecordsetobserver.h"

#include "vrecordsetreader.h"

#include "velkit/ui/vpropertysheet.h"

CVRecordsetObserver::~CVRecordsetObserver() = default;

void CVRecordsetObserver::Error(CVRecordsetReader* reader, const wchar_t* text, int keepDetail)
{
    if (reader)
        reader->Error(text, keepDetail);
}

void CVRecordsetObserver::Info(CVRecordsetReader* reader, const wchar_t* text, int keepDetail)
{
    if (reader)
        reader->Info(text, keepDetail);
}

void CVRecordsetObserver::Warn(CVRecordsetReader* reader, const wchar_t* text, int keepDetail)
{
    if (reader)
        reader->Warn(text, keepDetail);
}

int CVRecordsetObserver::DoSettingsDlg()
{
    // No reader is at hand here, so an override of GetPropertyPage must cope with null.
    CVPropertyPage* page = GetPropertyPage(nullptr);
    if (!page)
        return 2;
    CVPropertySheet sheet(L"Eigenschaften");
    sheet.AddPage(page);
    return sheet.DoModal();
}
