#include "xml.h"

#include "platform/atomicfile.h"
#include "platform/text.h"
#include "xmltext.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iconv.h>
#include <sstream>
#include <unistd.h>

namespace Domkit
{
using detail::ToDom;

namespace
{
// Comments, processing instructions and the declaration of a hand-edited file survive a save;
// white space between elements does not (the save indents anew).
constexpr unsigned PARSE_OPTIONS = pugi::parse_default | pugi::parse_comments | pugi::parse_pi |
                                   pugi::parse_declaration | pugi::parse_doctype;

// Exactly one declaration, at the start, naming the encoding the file is written in.
void SetDeclaration(pugi::xml_document& document, const wxString& encoding)
{
    pugi::xml_node declaration = document.first_child();
    if (declaration.type() != pugi::node_declaration)
        declaration = document.prepend_child(pugi::node_declaration);
    if (!declaration.attribute("version"))
        declaration.prepend_attribute("version").set_value("1.0");
    pugi::xml_attribute encodingAttribute = declaration.attribute("encoding");
    if (!encodingAttribute)
        encodingAttribute = declaration.insert_attribute_after("encoding", declaration.attribute("version"));
    encodingAttribute.set_value(ToDom(encoding).c_str());
}
// The parser is lenient where XML is not: a document holds one element and no text beside it.
bool IsWellFormed(const pugi::xml_document& document)
{
    int elements = 0;
    for (pugi::xml_node child : document.children())
    {
        if (child.type() == pugi::node_element)
            ++elements;
        else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            return false;
    }
    return elements == 1;
}

// Converts the bytes from one encoding into another and appends the result to output when one is
// given. False when the system does not know an encoding or the bytes are not valid in theirs.
bool Convert(const std::string& bytes, const char* from, const char* to, std::string* output)
{
    const iconv_t converter = ::iconv_open(to, from);
    if (converter == iconv_t(-1))
        return false;
    char* input = const_cast<char*>(bytes.data());
    std::size_t inputLeft = bytes.size();
    bool valid = true;
    while (valid && inputLeft > 0)
    {
        char buffer[4096];
        char* end = buffer;
        std::size_t outputLeft = sizeof buffer;
        valid = ::iconv(converter, &input, &inputLeft, &end, &outputLeft) != std::size_t(-1) || errno == E2BIG;
        if (output)
            output->append(buffer, end);
    }
    ::iconv_close(converter);
    return valid;
}

// The parser drops what it cannot decode, so a file in another encoding than it declares (a
// Latin-1 file without a declaration is read as UTF-8) would lose letters unseen and be saved
// without them. Only text valid in the encoding the parser read is taken.
bool IsValidText(const std::string& bytes, pugi::xml_encoding encoding)
{
    const char* name = nullptr;
    switch (encoding)
    {
    case pugi::encoding_latin1:
        return true; // every byte is a character
    case pugi::encoding_utf8:
        name = "UTF-8";
        break;
    case pugi::encoding_utf16_le:
        name = "UTF-16LE";
        break;
    case pugi::encoding_utf16_be:
        name = "UTF-16BE";
        break;
    case pugi::encoding_utf32_le:
        name = "UTF-32LE";
        break;
    case pugi::encoding_utf32_be:
        name = "UTF-32BE";
        break;
    default:
        return false;
    }
    // The conversion into UTF-32 refuses overlong forms, surrogates and code points past U+10FFFF.
    return Convert(bytes, name, "UTF-32LE", nullptr);
}

// The encoding the file's declaration names when the parser read the file as UTF-8 in spite of it:
// the parser knows no 8-bit encoding but Latin-1 and takes every other one for UTF-8. Empty when
// the parser read the file as the file says (a byte-order mark outweighs the declaration).
std::string UnreadDeclaredEncoding(const pugi::xml_document& document, pugi::xml_encoding read,
                                   const std::string& bytes)
{
    const pugi::xml_node declaration = document.first_child();
    if (read != pugi::encoding_utf8 || bytes.rfind("\xEF\xBB\xBF", 0) == 0 ||
        declaration.type() != pugi::node_declaration)
        return std::string();
    const std::string declared = declaration.attribute("encoding").value();
    return platform::EqualsNoCase(wxString::FromUTF8(declared), L"UTF-8") ? std::string() : declared;
}

// Each level indents its lines by one more tab, so without a limit the save of a deeply nested
// document would grow with the square of its depth.
constexpr unsigned MAX_INDENT_DEPTH = 32;

// Whether an element lies more than `levels` levels below the node.
bool HasElementsBelow(const pugi::xml_node& node, unsigned levels)
{
    for (const pugi::xml_node child : node.children())
    {
        if (child.type() == pugi::node_element && (levels == 0 || HasElementsBelow(child, levels - 1)))
            return true;
    }
    return false;
}

bool HasText(const pugi::xml_node& node)
{
    for (const pugi::xml_node child : node.children())
    {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            return true;
    }
    return false;
}

// The element's start tag as the DOM writes it: the tag of a copy without children, "<name .../>",
// with its "/>" closed as ">".
std::string StartTag(const pugi::xml_node& element)
{
    pugi::xml_document scratch;
    pugi::xml_node copy = scratch.append_child(element.name());
    for (const pugi::xml_attribute attribute : element.attributes())
        copy.append_copy(attribute);
    std::ostringstream tag;
    copy.print(tag, PUGIXML_TEXT(""), pugi::format_raw, pugi::encoding_utf8);
    std::string text = tag.str();
    text.replace(text.size() - 2, 2, ">");
    return text;
}

// Writes the node indented as the DOM does, one tab a level, up to MAX_INDENT_DEPTH; an element at
// that depth, or one holding text beside other children (where added white space would become part
// of the text), is written with all it holds on one line.
void PrintIndented(std::ostream& out, const pugi::xml_node& node, unsigned depth)
{
    if (node.type() != pugi::node_element || !HasElementsBelow(node, MAX_INDENT_DEPTH - depth))
    {
        node.print(out, PUGIXML_TEXT("\t"), pugi::format_indent, pugi::encoding_utf8, depth);
        return;
    }
    const std::string indent(depth, '\t');
    out << indent;
    if (depth == MAX_INDENT_DEPTH || HasText(node))
    {
        node.print(out, PUGIXML_TEXT(""), pugi::format_raw, pugi::encoding_utf8);
        out << '\n';
        return;
    }
    out << StartTag(node) << '\n';
    for (const pugi::xml_node child : node.children())
        PrintIndented(out, child, depth + 1);
    out << indent << "</" << node.name() << ">\n";
}

bool ReadBytes(const wxString& path, std::string& bytes)
{
    std::ifstream file(path.utf8_string(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), {});
    return !file.bad();
}
} // namespace

// An encoding the system does not know is refused: read as UTF-8, the letters would change unseen
// and be saved so.
bool LoadXmlText(pugi::xml_document& document, const std::string& bytes)
{
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size(), PARSE_OPTIONS);
    if (!parsed)
        return false;
    const std::string declared = UnreadDeclaredEncoding(document, parsed.encoding, bytes);
    if (declared.empty())
        return IsValidText(bytes, parsed.encoding) && IsWellFormed(document);
    std::string text;
    return Convert(bytes, declared.c_str(), "UTF-8", &text) && IsValidText(text, pugi::encoding_utf8) &&
           document.load_buffer(text.data(), text.size(), PARSE_OPTIONS, pugi::encoding_utf8) &&
           IsWellFormed(document);
}

bool CXml::CreateDocument()
{
    Close();
    m_document = std::make_shared<pugi::xml_document>();
    return true;
}

bool CXml::Create(const wxString& rootName, const wxString& prefix, const wxString& namespaceUri)
{
    if (!CXmlNode::IsName(rootName) || (!prefix.empty() && !CXmlNode::IsName(prefix)))
        return false;
    CreateDocument();
    pugi::xml_node declaration = m_document->append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    const wxString qualified = prefix.empty() ? rootName : prefix + L":" + rootName;
    pugi::xml_node root = m_document->append_child(ToDom(qualified).c_str());
    if (!namespaceUri.empty())
    {
        const wxString declarationName = prefix.empty() ? wxString(L"xmlns") : L"xmlns:" + prefix;
        root.append_attribute(ToDom(declarationName).c_str()).set_value(ToDom(namespaceUri).c_str());
    }
    return true;
}

bool CXml::Open(const wxString& path)
{
    if (!FileExists(path))
        return false;
    std::string bytes;
    if (!ReadBytes(path, bytes))
        return false;
    CreateDocument();
    m_strPath = path;
    if (!LoadXmlText(*m_document, bytes))
    {
        Close();
        return false;
    }
    return true;
}

bool CXml::SaveFormatted(const wchar_t* path, const wxString& encoding)
{
    const wxString target = path ? wxString(path) : m_strPath;
    if (!m_document || target.empty() || !platform::EqualsNoCase(encoding, L"UTF-8"))
        return false;
    SetDeclaration(*m_document, L"UTF-8");
    std::ostringstream text;
    for (const pugi::xml_node child : m_document->children())
        PrintIndented(text, child, 0);
    const std::string bytes = text.str();
    if (!platform::ReplaceFile(target, bytes.data(), bytes.size()))
        return false;
    if (path)
        m_strPath = path;
    return true;
}

void CXml::Close()
{
    m_document.reset();
    m_strPath.clear();
}

std::unique_ptr<CXmlNode> CXml::GetRoot() const
{
    if (!m_document)
        return std::make_unique<CXmlNode>();
    return std::make_unique<CXmlNode>(m_document, m_document->document_element());
}

bool CXml::FileExists(const wxString& path)
{
    const int fd = ::open(path.utf8_str().data(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}
} // namespace Domkit
