/*
 * Carries out script statements: output files, checks, the information mode, resetting the result
 * macros, sleeping and the clean-up at the end of a run. Each statement answers an RSRCMD code and
 * leaves its error text in m_strLastMsg. Open files live in m_files under their path from OpenFile
 * until CloseFile or CloseAll, and WriteFile finds them there. The checks record their outcome in
 * m_bLastCheckOutcome and pass it to OnCheckResult. Jumps, connections, messages and grid
 * statements have no effect of their own here beyond calling Init.
 */
#include "qvxslexecuter.h"

#include "velkit/core/vmakros.h"
#include "velkit/core/vrecordsetobserver.h"
#include "velkit/core/vreport.h"

#include "platform/clock.h"
#include "platform/keypoller.h"
#include "platform/messagebox.h"

#include <wx/defs.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr const wchar_t* CHECK_FAILED = L"CHECK-Anweisung war nicht erfolgreich.";
// SLEEP asks whether the person wants to stop at least this often.
constexpr std::int64_t SLEEP_SLICE_MS = 50;

// The file error numbers that scripts have always reported, for the system's error number:
// 2 not found, 3 bad path, 4 too many open files, 5 access denied, 13 disk full, else 1.
int FileErrorCause(int error)
{
    // An exhausted quota and a file grown past its size limit count as a full disk, since in both
    // cases no more data can be stored.
    switch (error)
    {
    case ENOENT:
        return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return 5;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return 13;
    default:
        return 1;
    }
}

// "EQ"/"=" … as the three-way outcome it accepts; false for an unknown operator.
bool CompareOperator(const CString& op, bool (*&test)(int))
{
    static const struct
    {
        const wchar_t* word;
        const wchar_t* sign;
        bool (*test)(int);
    } OPERATORS[] = {
        {L"EQ", L"=", [](int c) { return c == 0; }}, {L"NE", L"<>", [](int c) { return c != 0; }},
        {L"LT", L"<", [](int c) { return c < 0; }},  {L"LE", L"<=", [](int c) { return c <= 0; }},
        {L"GT", L">", [](int c) { return c > 0; }},  {L"GE", L">=", [](int c) { return c >= 0; }},
    };
    for (const auto& entry : OPERATORS)
    {
        // The words match in any case, the signs exactly. For "le" the test accepts -1 and 0; for
        // an unknown operator `test` stays as it was.
        if (platform::EqualsNoCase(op, entry.word) || op == entry.sign)
        {
            test = entry.test;
            return true;
        }
    }
    return false;
}
} // namespace

// A file opened for writing; the stream buffers, so a failure to store the data may first show
// when the file is closed.
class CQVXSLExecuter::ScriptFile
{
public:
    // Takes over the stream, which must not be closed elsewhere.
    explicit ScriptFile(std::FILE* stream) : m_stream(stream) {}
    ~ScriptFile()
    {
        // Reached with an open stream only when Close was not called; an error from this fclose is
        // lost, so callers that report errors call Close first.
        if (m_stream)
            std::fclose(m_stream);
    }
    // A copy would close the same stream a second time.
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;

    // 0, or the system's error number.
    static int Open(const wxString& path, bool append, std::unique_ptr<ScriptFile>& file)
    {
        // Append mode keeps the content but does not move to its end; OpenFile does that with
        // SeekToEnd. O_CLOEXEC keeps programs started meanwhile from inheriting the file.
        const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? 0 : O_TRUNC);
        const int descriptor = ::open(path.fn_str(), flags, 0666);
        if (descriptor < 0)
            return errno;
        // Unlike fopen, fdopen with "w" does not empty the file, so append mode keeps its content;
        // O_TRUNC above decides that.
        std::FILE* stream = ::fdopen(descriptor, "w");
        if (!stream)
        {
            // Saved first, because close may change errno.
            const int error = errno;
            ::close(descriptor);
            return error;
        }
        file = std::make_unique<ScriptFile>(stream);
        return 0;
    }
    int SeekToEnd() { return std::fseek(m_stream, 0, SEEK_END) == 0 ? 0 : errno; }
    int Write(const wxString& text)
    {
        const wxScopedCharBuffer bytes = text.utf8_str();
        // A short write need not set errno. Clearing it keeps an old error from being reported,
        // and EIO stands in when none was set.
        errno = 0;
        if (std::fwrite(bytes.data(), 1, bytes.length(), m_stream) == bytes.length())
            return 0;
        return errno ? errno : EIO;
    }
    // The stream is gone afterwards, whatever the answer.
    int Close()
    {
        // Taken out before closing, because fclose ends the stream even when it fails; the
        // destructor then finds null. Close may be called only once for each file.
        std::FILE* stream = std::exchange(m_stream, nullptr);
        return std::fclose(stream) == 0 ? 0 : errno;
    }

private:
    std::FILE* m_stream;
};

CQVXSLExecuter::CQVXSLExecuter() = default;
CQVXSLExecuter::~CQVXSLExecuter() = default;

int CQVXSLExecuter::Exit(bool)
{
    // Like the statements that follow down to Label, this ignores its argument and answers what
    // Init gives.
    return Init();
}

int CQVXSLExecuter::GotoLabel(const CString&)
{
    return Init();
}

int CQVXSLExecuter::GotoLine(unsigned)
{
    return Init();
}

int CQVXSLExecuter::ConnectString(const CString&)
{
    return Init();
}

int CQVXSLExecuter::Connect(CVDSN)
{
    return Init();
}

int CQVXSLExecuter::Disconnect(CVDSN)
{
    return Init();
}

int CQVXSLExecuter::DisconnectCurrent()
{
    return Init();
}

int CQVXSLExecuter::Message(const CString&, const CString&)
{
    return Init();
}

int CQVXSLExecuter::MessageInfo(const CString&)
{
    return Init();
}

int CQVXSLExecuter::GridView(const CString&)
{
    return Init();
}

int CQVXSLExecuter::GridViewMaxRows(int)
{
    return Init();
}

int CQVXSLExecuter::BatchModeOff()
{
    return Init();
}

int CQVXSLExecuter::BatchModeOn(int, int)
{
    return Init();
}

int CQVXSLExecuter::ExtendedCheck(const CString&)
{
    return Init();
}

int CQVXSLExecuter::Label(const CString&)
{
    return Init();
}

// ---- script output files ----------------------------------------------------------------------

CQVXSLExecuter::ScriptFile* CQVXSLExecuter::FindFile(const wchar_t* path) const
{
    // A null path means the empty key, here as in OpenFile and CloseFile, so the three agree.
    const auto entry = m_files.find(path ? path : L"");
    return entry == m_files.end() ? nullptr : entry->second.get();
}

int CQVXSLExecuter::FileError(const wchar_t* format, int error)
{
    // Both numbers are shown, the script's and the system's: on Linux a denied access (EACCES, 13)
    // reads "Errorcode 5 (13)".
    m_strLastMsg = FormatString(format, FileErrorCause(error), error);
    return RSRCMD_ERROR;
}

int CQVXSLExecuter::OpenFile(const wchar_t* path, bool append)
{
    Init();
    const CString key = path ? path : L"";
    // Tested before opening, since opening without append would empty a file that is still being
    // written.
    if (FindFile(key.wc_str()))
    {
        m_strLastMsg = FormatString(L"OPEN FILE: Datei '%s' bereits geöffnet.", key);
        return RSRCMD_FAILED;
    }
    std::unique_ptr<ScriptFile> file;
    if (const int error = ScriptFile::Open(key, append, file))
        return FileError(L"OPEN FILE: Errorcode %d (%d).", error);
    int result = RSRCMD_DONE;
    if (append)
    {
        // A failed seek is reported, yet the file still joins m_files and remains open for WRITE
        // and CLOSE.
        if (const int error = file->SeekToEnd())
            result = FileError(L"OPEN FILE (APPEND): Errorcode %d (%d).", error);
    }
    m_files[key] = std::move(file);
    return result;
}

int CQVXSLExecuter::WriteFile(const wchar_t* path, const wchar_t* text)
{
    Init();
    ScriptFile* file = FindFile(path);
    if (!file)
    {
        // No system call failed here, hence the fixed cause 1 with the system number 0.
        m_strLastMsg = FormatString(L"WRITE FILE: Errorcode %d (%d).", 1, 0);
        return RSRCMD_ERROR;
    }
    // A null text writes nothing and succeeds. No line end is added.
    if (const int error = file->Write(text ? text : L""))
        return FileError(L"WRITE FILE: Errorcode %d (%d).", error);
    return RSRCMD_DONE;
}

int CQVXSLExecuter::CloseFile(const wchar_t* path)
{
    Init();
    const auto entry = m_files.find(path ? path : L"");
    if (entry == m_files.end())
        return RSRCMD_FAILED;
    const int error = entry->second->Close();
    // Erased even after a failed close, because the stream is gone; the path can then be opened
    // again.
    m_files.erase(entry);
    if (error)
        return FileError(L"CLOSE FILE: Errorcode %d (%d).", error);
    return RSRCMD_DONE;
}

// ---- CHECK, EXTENDED INFORMATION, RESET, SLEEP ------------------------------------------------

int CQVXSLExecuter::ExtendedInformation(const CString& mode)
{
    Init();
    static const struct
    {
        const wchar_t* word;
        int mode;
    } MODES[] = {{L"ON_CHECK", INFO_ON_CHECK},
                 {L"ON_EXECUTION", INFO_ON_EXECUTION},
                 {L"ON", INFO_ON},
                 {L"OFF", INFO_OFF}};
    for (const auto& entry : MODES)
    {
        if (platform::EqualsNoCase(mode, entry.word))
        {
            m_nInformationMode = entry.mode;
            return RSRCMD_DONE;
        }
    }
    // An unknown word is an error but still switches the information fully on.
    m_nInformationMode = INFO_ON;
    return RSRCMD_ERROR;
}

bool CQVXSLExecuter::IsInfoVisible() const
{
    // ON_CHECK and ON_EXECUTION are opposites: with a test mode other than 0 only the first shows
    // information, with 0 only the second.
    switch (m_nInformationMode)
    {
    case INFO_ON:
        return true;
    case INFO_ON_CHECK:
        return m_nTestMode != 0;
    case INFO_ON_EXECUTION:
        return m_nTestMode == 0;
    default:
        return false;
    }
}

// Does nothing here; both checks call it with their outcome.
void CQVXSLExecuter::OnCheckResult(bool) {}

std::int64_t CQVXSLExecuter::ToNumber(const CString& word)
{
    long long number = 0;
    // A lone minus sign counts as 0. A word that does not convert is taken as too large for 64
    // bits: "99999999999999999999" gives INT64_MAX, with a minus in front INT64_MIN. Callers
    // should therefore pass only words that look like numbers.
    if (word == L"-" || word.ToLongLong(&number))
        return number;
    return word.StartsWith(L"-") ? INT64_MIN : INT64_MAX;
}

int CQVXSLExecuter::ToInt(const CString& word)
{
    // Clamped, since a plain cast would wrap: "3000000000" gives 2147483647.
    return int(std::clamp<std::int64_t>(ToNumber(word), INT_MIN, INT_MAX));
}

int CQVXSLExecuter::CheckCompare(const CString& a, const CString& op, const CString& b)
{
    Init();
    // Stays true for an unknown operator: that is an error of the statement, not a failed check,
    // and OnCheckResult hears true as well.
    m_bLastCheckOutcome = true;
    bool (*test)(int) = nullptr;
    if (!CompareOperator(op, test))
    {
        m_strLastMsg = FormatString(L"Fehler in CHECK-Anweisung: '%s' ist ein unbekannter Operator.", op);
        OnCheckResult(true);
        return RSRCMD_ERROR;
    }
    int comparison = 0;
    // Numbers are compared by value only when both sides are numbers, so "10" GT "9" holds.
    // Against "9a" the same "10" is compared as text and is the smaller one.
    if (IsNumber(a) && IsNumber(b))
    {
        const std::int64_t left = ToNumber(a);
        const std::int64_t right = ToNumber(b);
        comparison = left < right ? -1 : (left > right ? 1 : 0);
    }
    else
    {
        comparison = a.CmpNoCase(b);
    }
    m_bLastCheckOutcome = test(comparison);
    OnCheckResult(m_bLastCheckOutcome);
    if (m_bLastCheckOutcome)
        return RSRCMD_DONE;
    m_strLastMsg = CHECK_FAILED;
    // A failed comparison answers RSRCMD_EXIT, which keeps it apart from the RSRCMD_ERROR of an
    // unknown operator.
    return RSRCMD_EXIT;
}

int CQVXSLExecuter::CheckValue(const CString& value)
{
    // Only the empty text and exactly "0" fail; "00" passes.
    m_bLastCheckOutcome = !(value.empty() || value == L"0");
    OnCheckResult(m_bLastCheckOutcome);
    if (m_bLastCheckOutcome)
        return RSRCMD_DONE;
    m_strLastMsg = CHECK_FAILED;
    return RSRCMD_ERROR;
}

int CQVXSLExecuter::Reset()
{
    Init();
    for (const wchar_t* name : {L".AffectedRows", L".AffectedRowsTotal", L".ErrorCode"})
        KT::MAKROS::SetMakroValueByInt(name, 0);
    KT::MAKROS::SetMakroText(L".ErrorText", L"");
    KT::MAKROS::SetMakroText(L".LastMessage", L"");
    return RSRCMD_DONE;
}

int CQVXSLExecuter::Sleep(int milliseconds)
{
    Init();
    const platform::Clock& clock = platform::GetClock();
    // A negative time counts as 0: the loop is skipped and nobody is asked.
    const std::int64_t end = clock.TickMilliseconds() + std::max(milliseconds, 0);
    for (std::int64_t now = clock.TickMilliseconds(); now < end; now = clock.TickMilliseconds())
    {
        // The last slice is cut to what is left, so 120 ms are slept as 50, 50 and 20. The end is
        // a fixed moment, so time spent in the question box counts as slept.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(end - now, SLEEP_SLICE_MS)));
        if (UserStopsScript())
            return RSRCMD_ERROR;
    }
    return RSRCMD_DONE;
}

bool CQVXSLExecuter::UserStopsScript()
{
    // The key's state is polled, so a short press between two polls can go unnoticed.
    if (!platform::GetKeyPoller().IsEscapeDown())
        return false;
    // Any answer but yes lets the script go on; the question returns if Escape is still down at
    // the next poll.
    if (platform::GetMessageBox().Show(L"Möchten Sie die laufende Skript-Ausführung abbrechen?",
                                       wxYES_NO | wxICON_QUESTION) != wxYES)
        return false;
    m_strLastMsg = L"Die Skript-Ausführung wurde vom Benutzer abgebrochen.";
    return true;
}

// ---- labels and the run's end -----------------------------------------------------------------

bool CQVXSLExecuter::FindLabel(const CString& name, int& index) const
{
    const auto entry = m_labels.find(name);
    // For an unknown name `index` keeps its value.
    if (entry == m_labels.end())
        return false;
    index = entry->second;
    return true;
}

int CQVXSLExecuter::BeginScript()
{
    return RSRCMD_DONE;
}

int CQVXSLExecuter::CloseAll()
{
    Init();
    m_labels.clear();
    int result = RSRCMD_DONE;
    // A failure does not end the loop, so every file gets closed and one error is enough to make
    // the result RSRCMD_ERROR.
    for (auto& [path, file] : m_files)
    {
        if (const int error = file->Close())
        {
            // FileError overwrites the message, so the earlier one is kept and put in front. A
            // full disk (28 on Linux) followed by an I/O error (5) reads "CLOSE FILE: Errorcode 13
            // (28). CLOSE FILE: Errorcode 1 (5)."
            const CString previous = m_strLastMsg;
            result = FileError(L"CLOSE FILE: Errorcode %d (%d).", error);
            if (!previous.empty())
                m_strLastMsg = previous + L" " + m_strLastMsg;
        }
    }
    // Emptied only after the loop, as erasing inside it would invalidate the iteration.
    m_files.clear();
    KT::MAKROS::SetMakroValue(L".AutoStart", L"Off");
    return result;
}

int CQVXSLExecuter::ShutdownIfRequested()
{
    if (m_bShutdownRequested)
        ShutdownProgram();
    return RSRCMD_DONE;
}
