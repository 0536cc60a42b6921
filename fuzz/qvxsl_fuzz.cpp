// Any script text, split into statements and words as a run splits it (each statement read as a
// command line, its line breaks blanks), must pass the QVX-SL interpreter in both passes without
// crashing and answer one of the command results.

#include "qvx/query/script/qvxslinterpreter.h"
#include "tests/qvx/query/script/recordingexecuter.h"

#include "velkit/core/vreport.h"
#include "velkit/core/vsql.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    const CVSQL script(text.wc_str());
    scripttest::RecordingExecuter executer;
    for (int pass : {1, 0})
    {
        for (std::int64_t i = 0; i < script.GetSize(); ++i)
        {
            CStringArray words;
            if (SplitArguments(CVSQL::ToCommandLine(script.GetAt(i)), words) != 0)
                continue;
            CQVXSLInterpreter interpreter(words, &executer, pass, 0);
            const int result = interpreter.Execute();
            if (result != 0 && result != 1 && result != 2 && result != -1 && result != 10)
                __builtin_trap();
        }
    }
    return 0;
}
