#pragma once
// Domkit: the small, exception-free DOM wrapper through which every part walks the configuration
// file. CXml is a document; nodes and node lists are handed out as single-owner pointers that are
// never null: a lookup that finds nothing, or an operation that fails, yields a null node (test it
// with CXmlNode::IsNull). A node keeps its document alive, so it may outlive the CXml it came from.
// UI thread only.

#include "platform/text.h"
#include "velkit/xml/xmlnode.h"
#include "velkit/xml/xmlnodes.h"

#include <memory>
#include <string>

namespace Domkit
{
class CXml
{
public:
    CXml() = default;
    ~CXml() { Close(); }
    // A copy shares the document.
    CXml(const CXml&) = default;
    CXml& operator=(const CXml&) = default;

    // Closes the current document and starts an empty one.
    bool CreateDocument();
    // A new document holding an XML declaration and the root element (in the namespace when one
    // is given); the path is emptied. False for a root name or prefix that is no XML name.
    bool Create(const wxString& rootName, const wxString& prefix = wxString(),
                const wxString& namespaceUri = wxString());
    // Reads the file in the encoding it declares (UTF-8 when it declares none; a byte-order mark
    // outweighs the declaration). False when the file cannot be read, declares an encoding the
    // system does not know, is not valid text in its encoding or does not parse; no document is
    // open then.
    bool Open(const wxString& path);
    // Writes the document indented, with an XML declaration naming the encoding, to the path, or to
    // the stored path when path is null. The old file is replaced in one step (it keeps its old
    // content on any failure); after writing to a given path that path is stored. Only "UTF-8" is
    // supported as encoding.
    bool SaveFormatted(const wchar_t* path, const wxString& encoding);
    void Close();

    bool IsOpen() const { return m_document != nullptr; }
    const CString& GetPath() const { return m_strPath; }
    std::unique_ptr<CXmlNode> GetRoot() const;

    // True when the file exists and can be opened for reading.
    static bool FileExists(const wxString& path);

private:
    std::shared_ptr<pugi::xml_document> m_document;
    CString m_strPath;
};

// Parses the bytes of an XML text into the document as CXml::Open reads a file: in the encoding
// they declare; false when that encoding is unknown, the text is not valid in it or not
// well-formed XML.
bool LoadXmlText(pugi::xml_document& document, const std::string& bytes);
} // namespace Domkit
