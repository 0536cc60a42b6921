#pragma once
// The whole-section rewrite that stored queries and snippets share. UI thread only.

#include "velkit/xml/xmlnode.h"

#include <functional>

// Opens the program's configuration file for writing, empties the root's section of that name
// (created when missing), lets fill append the new children and saves. False when the file
// cannot be opened or saved; a file that does not parse is never written over.
bool RewriteConfigSection(const wchar_t* section, const std::function<void(Domkit::CXmlNode&)>& fill);
