#include "platform/list_separator.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>

namespace {

// Printable ASCII that cannot be part of a field Harlune writes.
bool separates(wchar_t c)
{
    return c > 0x20 && c < 0x7F && !(c >= L'0' && c <= L'9') && !(c >= L'A' && c <= L'Z')
           && !(c >= L'a' && c <= L'z') && c != L'"' && c != L'.' && c != L'-' && c != L':';
}

}  // namespace
#endif

namespace list_separator {

std::optional<char> userChoice()
{
#ifdef Q_OS_WIN
    // LOCALE_SLIST holds up to three characters and the terminating zero; a
    // one-character separator is two with it.
    wchar_t text[4] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SLIST, text, 4) == 2 && separates(text[0]))
        return char(text[0]);
#endif
    return std::nullopt;
}

}  // namespace list_separator
