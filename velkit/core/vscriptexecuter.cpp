/*
 * Resets only the message; the test mode set by an interpreter stays.
 */
#include "vscriptexecuter.h"

int CVScriptExecuter::Init()
{
    m_strLastMsg.clear();
    return 1;
}
