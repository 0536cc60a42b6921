#pragma once
// The update hint of the framework's views and panes: a number (0 refill, 10010 empty, 11200 show
// properties, ...) and an optional object. wxWidgets hands views one wxObject as their hint, so the
// number and the object travel together in this record; it lives for the duration of the update only.

#include <wx/object.h>

#include <cstdint>

enum : std::intptr_t
{
    HINT_REFILL = 0,
    HINT_CLEAR = 10010,
};

class CVUpdateHint : public wxObject
{
public:
    CVUpdateHint(std::intptr_t hint, wxObject* object) : m_lHint(hint), m_pObject(object) {}

    std::intptr_t m_lHint;
    wxObject* m_pObject; // borrowed
};
