#pragma once
// The base of the option sets. Each set keeps its options as public fields that the rest of the
// program reads and writes directly, and moves them between the fields and the section "options"
// of the configuration file: Load reads, Save writes, SetDefaults puts the reset values back. Every
// Load and Save opens and closes a configuration of its own; a set that cannot be read keeps its
// values, and Save answers whether the file was written. UI thread only.

#include "platform/colour.h"
#include "platform/text.h"
#include "velkit/xml/xmlnode.h"

#include <cstdint>
#include <functional>
#include <vector>

class COptions
{
public:
    virtual ~COptions() = default;

    // The base reads and writes the elements that GetElements names; a set without any does
    // nothing. Save answers false when the file could not be opened or written (the fields keep
    // their values); a set without elements answers true.
    virtual void Load();
    virtual bool Save();
    virtual void SetDefaults() {}

protected:
    // One attribute of a set's element: how it is read from the element (with its read default)
    // and written into it.
    struct Attribute
    {
        std::function<void(const Domkit::CXmlNode&)> read;
        std::function<void(Domkit::CXmlNode&)> write;
    };
    // A set's element below "options" with its attributes in file order.
    struct Element
    {
        const wchar_t* name;
        std::vector<Attribute> attributes;
    };

    // An integer or switch: a missing or empty attribute gives the read default, a text that is no
    // number 0.
    static Attribute Number(const wchar_t* name, int& field, int readDefault);
    // One of the values 0 .. last; a value outside is moved to the nearer end, so a hand-edited
    // file cannot point past the list that offers the choice.
    static Attribute Choice(const wchar_t* name, int& field, int readDefault, int last);
    static Attribute Color(const wchar_t* name, COLORREF& field, COLORREF readDefault);

    // The set's elements, bound to this object's fields; valid while the object lives.
    virtual std::vector<Element> GetElements() { return {}; }
};
