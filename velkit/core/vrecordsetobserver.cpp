#include "vrecordsetobserver.h"

#include "vrecordsetreader.h"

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
